/*
 * Carries a downloaded picture from a finished request to an image on screen. StartReceiving gives
 * a decode job, Received turns the finished job into a PomvexPicture, and Set or Copy hands that
 * to the component on the image's object. That component holds at most one picture store key,
 * art_, and gives it back when the picture changes or the component is destroyed.
 */
#include "ads/pomvex_image.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/picture_job.h"
#include "platform/core/picture_store.h"
#include "platform/services/web_request.h"
#include "platform/ui/image.h"

namespace {

PomvexImage& Holder(platform::Image& image) {
    if (auto* holder = image.gameObject().GetComponent<PomvexImage>()) {
        return *holder;
    }
    return image.gameObject().AddComponent<PomvexImage>();
}

}  // namespace

PomvexImage::~PomvexImage() {
    if (store_ != nullptr && !art_.empty()) {
        store_->Release(art_);
    }
}

void PomvexImage::Hold(const PomvexPicture& picture) {
    store_ = &engine().pictures();
    // Pictures compare by the address of their bytes, so the same file downloaded twice counts as
    // two. The same picture keeps its key only while the store still finds it; otherwise it is
    // added again below.
    if (picture == picture_ && (picture.empty() || store_->Find(art_) != nullptr)) {
        return;
    }
    if (!art_.empty()) {
        store_->Release(art_);
        art_.clear();
    }
    picture_ = picture;
    if (!picture.empty()) {
        art_ = store_->Add(*picture.bytes, picture.decoded);
    }
}

void PomvexImage::ShowOn(platform::Image& image) const {
    if (art_.empty()) {
        return;
    }
    image.SetSprite({art_, image.sprite().size});
}

std::shared_ptr<platform::PictureJob> PomvexImage::StartReceiving(
    const platform::WebRequest& request) {
    if (!request.error().empty()) {
        return platform::PictureJob::Ended(nullptr, request.error());
    }
    if (!request.LooksLikeImage()) {
        return platform::PictureJob::Ended(nullptr, "the answer is not an image");
    }
    // Static, so there is no component whose engine() could be asked.
    return platform::Engine::Current().pictures().DecodeInBackground(request.text());
}

std::optional<PomvexPicture> PomvexImage::Received(const platform::WebRequest& request,
                                                   platform::PictureJob& job, std::string& error) {
    std::shared_ptr<const platform::DecodedPicture> decoded = job.Take(error);
    if (decoded == nullptr) {
        return std::nullopt;
    }
    return PomvexPicture::FromBytes(request.text(), std::move(decoded));
}

void PomvexImage::Set(platform::Image& image, const PomvexPicture& picture) {
    // Cleared here because ShowOn does nothing once Hold has emptied art_.
    if (picture.empty()) {
        image.SetSprite({{}, image.sprite().size});
    }
    PomvexImage& holder = Holder(image);
    holder.Hold(picture);
    holder.ShowOn(image);
}

void PomvexImage::Copy(const platform::Image& from, platform::Image& to) {
    // Brings over the size and any authored art. A downloaded picture is then stored again under a
    // key of `to`'s own, so either image can release its key without touching the other's. With
    // nothing downloaded in `from`, an existing holder on `to` just gives its old picture back.
    to.SetSprite(from.sprite());
    const PomvexPicture picture = Of(from);
    if (!picture.empty() || to.gameObject().GetComponent<PomvexImage>() != nullptr) {
        PomvexImage& holder = Holder(to);
        holder.Hold(picture);
        holder.ShowOn(to);
    }
}

PomvexPicture PomvexImage::Of(const platform::Image& image) {
    const auto* holder = image.gameObject().GetComponent<PomvexImage>();
    return holder != nullptr ? holder->picture_ : PomvexPicture{};
}

void PomvexImage::Inspect(nlohmann::json& out) const {
    out["downloadedPictureBytes"] = picture_.empty() ? 0 : picture_.bytes->size();
}

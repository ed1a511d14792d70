#include "ads/pomvex_image.h"

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace {

PomvexImage& Holder(platform::Image& image) {
    if (auto* holder = image.gameObject().GetComponent<PomvexImage>()) {
        return *holder;
    }
    return image.gameObject().AddComponent<PomvexImage>();
}

}  // namespace

void PomvexImage::Set(platform::Image& image, const PomvexPicture& picture) {
    if (picture.empty()) {
        image.SetSprite({});
    }
    Holder(image).picture_ = picture;
}

void PomvexImage::Copy(const platform::Image& from, platform::Image& to) {
    to.SetSprite(from.sprite());
    const PomvexPicture picture = Of(from);
    if (!picture.empty() || to.gameObject().GetComponent<PomvexImage>() != nullptr) {
        Holder(to).picture_ = picture;
    }
}

PomvexPicture PomvexImage::Of(const platform::Image& image) {
    const auto* holder = image.gameObject().GetComponent<PomvexImage>();
    return holder != nullptr ? holder->picture_ : PomvexPicture{};
}

void PomvexImage::Inspect(nlohmann::json& out) const {
    out["downloadedPictureBytes"] = picture_.empty() ? 0 : picture_.bytes->size();
}

#include "ads/pomvex_ads_scheduler.h"

#include "ads/pomvex_ad.h"
#include "ads/pomvex_ads.h"
#include "ads/pomvex_image.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace {

constexpr const char* kRussianGoLabel = "Скачать";

template <class T>
T* Find(const platform::Object& root, std::string_view path) {
    const platform::Object* child = root.FindChild(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

}  // namespace

const platform::HandlerTable& PomvexAdsScheduler::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PomvexAdsScheduler", {Handler("onClose", &PomvexAdsScheduler::onClose),
                               Handler("onDownload", &PomvexAdsScheduler::onDownload)});
    return table;
}

void PomvexAdsScheduler::Start() {
    // A template without one of the parts stops filling there.
    auto* image = Find<platform::Image>(gameObject(), "Panel/BodyPanel/Image");
    if (image == nullptr) {
        return;
    }
    PomvexImage::Set(*image, PomvexAd::sprite());
    auto* header = Find<platform::Label>(gameObject(), "Panel/BodyPanel/Header/headerText");
    if (header == nullptr) {
        return;
    }
    header->SetText(PomvexAd::Name());
    if (engine().device().IsRussian()) {
        if (auto* go = Find<platform::Label>(gameObject(), "Panel/BodyPanel/GoBtn/Text")) {
            go->SetText(kRussianGoLabel);
        }
    }
}

void PomvexAdsScheduler::onClose() {
    engine().Destroy(gameObject());
    if (PomvexAds::Listener() != nullptr) {
        PomvexAds::Listener()->onClose();
    }
}

void PomvexAdsScheduler::onDownload() {
    if (PomvexAds::Listener() != nullptr) {
        PomvexAds::Listener()->onClose();
    }
    // The report goes out now; the web client finishes it after the copy is gone.
    StartCoroutine(sendClick());
    if (!PomvexAd::GameURL().empty()) {
        engine().device().OpenURL(PomvexAd::GameURL());
    }
    engine().Destroy(gameObject());
}

platform::Routine PomvexAdsScheduler::sendClick() {
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(PomvexService::GamesClickUrl(PomvexAd::Key()));
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        platform::Log::Write("WWW Error: " + request->error());
    }
}

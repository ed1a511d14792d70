#include "ads/pomvex_ads_scheduler_icon.h"

#include "ads/ads.h"
#include "ads/pomvex_ad_icon.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_image.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr const char* kRussianGoLabel = "Скачать";
constexpr platform::Vector2 kIconPosition{50.0f, -50.0f};
constexpr platform::Vector2 kIconSize{40.0f, 40.0f};

template <class T>
T* Find(const platform::Object& root, std::string_view path) {
    const platform::Object* child = root.FindChild(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

}  // namespace

const platform::HandlerTable& PomvexAdsSchedulerIcon::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PomvexAdsSchedulerIcon",
        {Handler("onClose", &PomvexAdsSchedulerIcon::onClose),
         Handler("onDownload", &PomvexAdsSchedulerIcon::onDownload),
         Handler("onCallIntersitial", &PomvexAdsSchedulerIcon::onCallIntersitial)});
    return table;
}

void PomvexAdsSchedulerIcon::Start() {
    const ADS* ads = engine().FindObjectOfType<ADS>();
    platform::Object* parent =
        ads != nullptr ? engine().FindIncludingInactive(ads->NameParentForIcon) : nullptr;
    if (parent == nullptr) {
        return;
    }
    // Keeps the local placement values, not the place on screen.
    gameObject().SetParent(parent);
    platform::RectTransform& rect = platform::RectTransform::Of(gameObject());
    rect.SetLocalPosition(kIconPosition);
    rect.SetSizeDelta(kIconSize);
    ShowPicture();

    if (!intersitial) {
        const platform::Template* loaded = engine().templates().Load(kIntersitialTemplatePath);
        if (loaded == nullptr) {
            return;
        }
        intersitial = *loaded;
    }
    intersitialObj = &engine().Instantiate(*intersitial);
    FillIntersitial();

    auto* go = Find<platform::Button>(*intersitialObj, "Panel/BodyPanel/GoBtn");
    auto* close = Find<platform::Button>(*intersitialObj, "Panel/BodyPanel/Header/closeBtn");
    if (go == nullptr || close == nullptr) {
        return;
    }
    goListener_ = go->onClick().AddListener([this] { onDownload(); });
    closeListener_ = close->onClick().AddListener([this] { onClose(); });
    intersitialObj->SetActive(false);
}

void PomvexAdsSchedulerIcon::Update() {
    if (waitingForPicture_ && !PomvexAdIcon::sprite().empty()) {
        ShowPicture();
    }
}

void PomvexAdsSchedulerIcon::ShowPicture() {
    auto* image = gameObject().GetComponent<platform::Image>();
    if (image == nullptr) {
        return;
    }
    // Without its picture the icon would be a plain square.
    const PomvexPicture& picture = PomvexAdIcon::sprite();
    PomvexImage::Set(*image, picture);
    waitingForPicture_ = picture.empty();
    image->SetEnabled(!waitingForPicture_);
}

void PomvexAdsSchedulerIcon::OnDestroy() {
    // The panel may outlive this icon; its buttons must not call a removed controller.
    if (intersitialObj == nullptr || intersitialObj->isDestroyed()) {
        return;
    }
    if (auto* go = Find<platform::Button>(*intersitialObj, "Panel/BodyPanel/GoBtn")) {
        go->onClick().RemoveListener(goListener_);
    }
    if (auto* close = Find<platform::Button>(*intersitialObj, "Panel/BodyPanel/Header/closeBtn")) {
        close->onClick().RemoveListener(closeListener_);
    }
}

void PomvexAdsSchedulerIcon::FillIntersitial() const {
    auto* image = Find<platform::Image>(*intersitialObj, "Panel/BodyPanel/Image");
    if (image == nullptr) {
        return;
    }
    PomvexImage::Set(*image, PomvexAdIcon::sprite());
    auto* header = Find<platform::Label>(*intersitialObj, "Panel/BodyPanel/Header/headerText");
    if (header == nullptr) {
        return;
    }
    header->SetText(PomvexAdIcon::Name());
    if (engine().device().IsRussian()) {
        if (auto* go = Find<platform::Label>(*intersitialObj, "Panel/BodyPanel/GoBtn/Text")) {
            go->SetText(kRussianGoLabel);
        }
    }
}

void PomvexAdsSchedulerIcon::onCallIntersitial() {
    if (intersitialObj == nullptr || intersitialObj->isDestroyed()) {
        return;
    }
    intersitialObj->SetActive(true);
    FillIntersitial();
}

void PomvexAdsSchedulerIcon::onClose() {
    if (intersitialObj != nullptr && !intersitialObj->isDestroyed()) {
        intersitialObj->SetActive(false);
    }
    if (PomvexAdsIcon::Listener() != nullptr) {
        PomvexAdsIcon::Listener()->onClose();
    }
}

void PomvexAdsSchedulerIcon::onDownload() {
    if (PomvexAdsIcon::Listener() != nullptr) {
        PomvexAdsIcon::Listener()->onClose();
    }
    StartCoroutine(sendClick());
    if (!PomvexAdIcon::GameURL().empty()) {
        engine().device().OpenURL(PomvexAdIcon::GameURL());
    }
    if (intersitialObj != nullptr && !intersitialObj->isDestroyed()) {
        intersitialObj->SetActive(false);
    }
}

platform::Routine PomvexAdsSchedulerIcon::sendClick() {
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(PomvexService::StartScreenClickUrl(PomvexAdIcon::Key()));
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        platform::Log::Write("WWW Error: " + request->error());
    }
}

/*
 * Drives the icon and the panel that belongs to it. Start hangs the icon under the object named by
 * ADS, shows its picture, then creates the panel from its own template, binds its two buttons and
 * hides it. Update keeps looking for a picture that was not there yet. onCallIntersitial opens the
 * panel, and either panel button hides it again instead of destroying it, so the same copy can be
 * opened repeatedly.
 */
#include "ads/pomvex_ads_scheduler_icon.h"

#include "ads/ads.h"
#include "ads/pomvex_ad_icon.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_image.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr platform::Vector2 kIconPosition{50.0f, -50.0f};
constexpr platform::Vector2 kIconSize{40.0f, 40.0f};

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
    // The search covers inactive objects, so a parent that is hidden at this moment is still
    // found.
    platform::Object* parent =
        ads != nullptr ? engine().FindIncludingInactive(ads->NameParentForIcon) : nullptr;
    // With no ADS object, or no object of the name it gives, the icon stays where it was created
    // and no panel is made. intersitialObj then stays unset, and the methods that use the panel do
    // nothing.
    if (parent == nullptr) {
        return;
    }
    // Keeps the local placement values, not the place on screen.
    gameObject().SetParent(parent);
    platform::RectTransform& rect = platform::RectTransform::Of(gameObject());
    // Placed after SetParent because these values are relative to the new parent.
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
    platform::Object& panel = engine().Instantiate(*intersitial);
    intersitialObj = panel;
    FillIntersitial();

    auto* go = Find<platform::Button>(panel, "Panel/BodyPanel/GoBtn");
    auto* close = Find<platform::Button>(panel, "Panel/BodyPanel/Header/closeBtn");
    if (go == nullptr || close == nullptr) {
        return;
    }
    // The panel may outlive this icon; its buttons drop these with it.
    go->onClick().AddListener(*this, [this] { onDownload(); });
    close->onClick().AddListener(*this, [this] { onClose(); });
    panel.SetActive(false);
}

void PomvexAdsSchedulerIcon::Update() {
    // The flag is set only when ShowPicture found no picture, and the call made here clears it, so
    // the image isn't set again every frame. A picture that replaces an earlier one is therefore
    // not picked up by this check.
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

void PomvexAdsSchedulerIcon::FillIntersitial() const {
    // The reference is looked up at each use because the panel can be gone before the icon; a null
    // result skips the work here, in HideIntersitial and in onCallIntersitial.
    if (const platform::Object* panel = intersitialObj.Get()) {
        Fill(*panel, PomvexAdIcon::sprite(), PomvexAdIcon::Name());
    }
}

void PomvexAdsSchedulerIcon::HideIntersitial() const {
    if (platform::Object* panel = intersitialObj.Get()) {
        panel->SetActive(false);
    }
}

void PomvexAdsSchedulerIcon::onCallIntersitial() {
    if (platform::Object* panel = intersitialObj.Get()) {
        panel->SetActive(true);
        // The record may have changed since Start filled the panel, for example when the picture
        // finished loading after the icon appeared.
        FillIntersitial();
    }
}

void PomvexAdsSchedulerIcon::onClose() {
    HideIntersitial();
    PomvexAdsIcon::Listener().onClose();
}

void PomvexAdsSchedulerIcon::onDownload() {
    PomvexAdsIcon::Listener().onClose();
    // The routine runs on the icon, not on the panel, so hiding the panel below doesn't end it and
    // a failed report can still be logged.
    StartCoroutine(sendClick());
    OpenGame(PomvexAdIcon::GameURL());
    HideIntersitial();
}

platform::Routine PomvexAdsSchedulerIcon::sendClick() const {
    return ReportClick(PomvexService::StartScreenClickUrl(PomvexAdIcon::Key()));
}

/*
 * Simulates full-screen ads that are loaded, shown once and then closed. Callers own the handles
 * and the service holds them weakly, except for the ad on screen, which it owns until it closes.
 * Showing an ad holds the game clock and opens the overlay, and closing undoes both before the
 * closed event is raised. A hook run after late update completes due loads and polls the back key.
 */
#include "platform/services/interstitial_ad_service.h"

#include <algorithm>
#include <utility>

#include "platform/services/ad_overlay.h"
#include "platform/services/ad_settings.h"

namespace platform {

InterstitialAdService::Interstitial::Interstitial(std::string unitId,
                                                  ServiceToken<InterstitialAdService>::Link service)
    : unitId_(std::move(unitId)), service_(std::move(service)) {}

void InterstitialAdService::Interstitial::LoadAd(const AdRequest& request) {
    // An ad that has been shown is spent, so another showing needs a new handle.
    if (used_) {
        return;
    }
    request_ = request;
    if (InterstitialAdService* service = service_.Get()) {
        service->StartLoad(*this);
    }
}

bool InterstitialAdService::Interstitial::Show() {
    InterstitialAdService* service = service_.Get();
    // Passing shared ownership lets the ad stay on screen even if the caller drops its handle.
    return service != nullptr && service->Show(shared_from_this());
}

InterstitialAdService::InterstitialAdService(Engine& engine) : engine_(engine), self_(*this) {
    engine_.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Tick(); });
}

// Handles left behind see the service gone through their weak link.
InterstitialAdService::~InterstitialAdService() = default;

std::shared_ptr<InterstitialAdService::Interstitial> InterstitialAdService::CreateInterstitial(
    std::string unitId) {
    std::shared_ptr<Interstitial> ad(new Interstitial(std::move(unitId), self_.link()));
    ads_.push_back(ad);
    return ad;
}

void InterstitialAdService::Close() {
    if (showing_ == nullptr) {
        return;
    }
    engine_.Module<AdOverlay>().HideInterstitial();
    engine_.clock().Release();
    // Kept alive through its closed event, whose handlers may start the next screen.
    const std::shared_ptr<Interstitial> closed = std::move(showing_);
    // Cleared before the event so that a closed handler can show another ad; Show refuses while
    // this is set.
    showing_ = nullptr;
    closed->onClosed_.Raise();
}

void InterstitialAdService::ForceFill(bool loaded) {
    for (const auto& weak : ads_) {
        // Ads that never asked for a load are changed too; only those already shown are left
        // alone.
        if (const std::shared_ptr<Interstitial> ad = weak.lock(); ad && !ad->used_) {
            ad->loading_ = false;
            ad->loaded_ = loaded;
        }
    }
    nextFill_ = loaded;
}

void InterstitialAdService::StartLoad(Interstitial& ad) {
    // A forced outcome serves a single load, ends it without latency and takes precedence over the
    // fill setting.
    if (nextFill_) {
        ad.loading_ = false;
        ad.loaded_ = *nextFill_;
        nextFill_.reset();
        return;
    }
    const AppSettings& settings = engine_.appSettings();
    ad.loading_ = true;
    // Loading again gives up an earlier fill, so the ad cannot be shown until the new load is
    // done.
    ad.loaded_ = false;
    ad.fill_ = AdSettings::InterstitialFill(settings);
    ad.loadDoneAt_ = engine_.clock().realtimeSinceStartup() + AdSettings::LoadSeconds(settings);
}

bool InterstitialAdService::Show(const std::shared_ptr<Interstitial>& ad) {
    // A refusal changes nothing: an ad turned away because another is on screen stays loaded and
    // can be shown later.
    if (!ad->loaded_ || showing_ != nullptr) {
        return false;
    }
    ad->loaded_ = false;
    ad->used_ = true;
    // Set before the overlay opens and the event is raised, so that Close already works from an
    // opening handler. Each successful Show takes one clock hold, which Close gives back.
    showing_ = ad;
    // No game time passes under the ad; whatever scale is set meanwhile applies once it closes.
    engine_.clock().Hold();
    engine_.Module<AdOverlay>().ShowInterstitial([this] { Close(); }, [this] { Pressed(); });
    ad->onOpening_.Raise();
    return true;
}

void InterstitialAdService::Tick() {
    std::erase_if(ads_, [](const std::weak_ptr<Interstitial>& ad) { return ad.expired(); });
    const double now = engine_.clock().realtimeSinceStartup();
    // No event is raised in this loop, so no handler can alter the list during the walk; callers
    // learn of a finished load by asking IsLoaded.
    for (const auto& weak : ads_) {
        if (const std::shared_ptr<Interstitial> ad = weak.lock();
            ad && ad->loading_ && now >= ad->loadDoneAt_) {
            ad->loading_ = false;
            ad->loaded_ = ad->fill_;
        }
    }
    if (showing_ != nullptr && engine_.device().backKeyPressed()) {
        Close();
    }
}

// A press on the creative would open the advertiser's page, leaving the app.
void InterstitialAdService::Pressed() const {
    // Kept alive through its handlers, which may close it.
    if (const std::shared_ptr<Interstitial> shown = showing_) {
        shown->onLeaving_.Raise();
    }
}

}  // namespace platform

/*
 * Simulates banner loading and decides which banner the shared overlay draws. Callers own the
 * banner handles, while the service keeps weak references and each handle reaches the service
 * through a link that can come up empty. Loading only sets a due time; a hook run after late
 * update completes due loads, refreshes the overlay and then raises the loaded events. Showing,
 * hiding and destroying refresh the overlay at once.
 */
#include "platform/services/banner_ad_service.h"

#include <algorithm>
#include <utility>

#include "platform/services/ad_overlay.h"
#include "platform/services/ad_settings.h"

namespace platform {

BannerAdService::Banner::Banner(std::string unitId, Vector2 size, Position position,
                                ServiceToken<BannerAdService>::Link service)
    : unitId_(std::move(unitId)), size_(size), position_(position), service_(std::move(service)) {}

void BannerAdService::Banner::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        return;
    }
    request_ = request;
    if (BannerAdService* service = service_.Get()) {
        service->StartLoad(*this);
    }
}

void BannerAdService::Banner::Show() {
    if (destroyed_) {
        return;
    }
    shown_ = true;
    if (BannerAdService* service = service_.Get()) {
        // Each call takes a fresh number, so showing a banner that is already shown brings it
        // ahead of the others.
        shownOrder_ = service->nextShownOrder_++;
    }
    Changed();
}

void BannerAdService::Banner::Hide() {
    // The loaded state stays, so a later Show can draw the banner without a new load.
    shown_ = false;
    Changed();
}

void BannerAdService::Banner::Destroy() {
    destroyed_ = true;
    shown_ = false;
    loaded_ = false;
    loading_ = false;
    // Disconnecting here also silences a banner destroyed by another banner's loaded handler while
    // its own event is still waiting in CompleteDueLoads.
    onLoaded_.DisconnectAll();
    onLeaving_.DisconnectAll();
    Changed();
}

void BannerAdService::Banner::Changed() const {
    if (BannerAdService* service = service_.Get()) {
        service->Refresh();
    }
}

BannerAdService::BannerAdService(Engine& engine) : engine_(engine), self_(*this) {
    engine_.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { CompleteDueLoads(); });
}

// Handles left behind see the service gone through their weak link.
BannerAdService::~BannerAdService() = default;

std::shared_ptr<BannerAdService::Banner> BannerAdService::CreateBanner(std::string unitId,
                                                                       Vector2 size,
                                                                       Position position) {
    std::shared_ptr<Banner> banner(new Banner(std::move(unitId), size, position, self_.link()));
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<const BannerAdService::Banner> BannerAdService::drawnBanner() const {
    return Drawn();
}

void BannerAdService::StartLoad(Banner& banner) {
    const AppSettings& settings = engine_.appSettings();
    banner.loading_ = true;
    // The outcome is fixed when the load starts; changing the setting meanwhile affects later
    // loads only. A load begun at 12.0 s with the default 0.5 s completes in the first hook run at
    // or after 12.5 s.
    banner.fill_ = AdSettings::BannerFill(settings);
    banner.loadDoneAt_ = engine_.clock().realtimeSinceStartup() + AdSettings::LoadSeconds(settings);
}

void BannerAdService::CompleteDueLoads() {
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& banner) { return banner.expired(); });
    const double now = engine_.clock().realtimeSinceStartup();
    // Events wait until the loop is over, because a handler may create a banner and so grow the
    // list being walked. The strong references keep the banners alive until their events are
    // raised.
    std::vector<std::shared_ptr<Banner>> filled;
    for (const auto& weak : banners_) {
        const std::shared_ptr<Banner> banner = weak.lock();
        if (banner && banner->loading_ && now >= banner->loadDoneAt_) {
            banner->loading_ = false;
            banner->loaded_ = banner->fill_;
            if (banner->loaded_) {
                filled.push_back(banner);
            }
        }
    }
    if (filled.empty()) {
        return;
    }
    // Comes before the events so that handlers find the overlay already up to date.
    Refresh();
    for (const auto& banner : filled) {
        banner->onLoaded_.Raise();
    }
}

void BannerAdService::Refresh() {
    AdOverlay& overlay = engine_.Module<AdOverlay>();
    const std::shared_ptr<Banner> drawn = Drawn();
    if (drawn == nullptr) {
        overlay.HideBanner();
        return;
    }
    // The standard 320 by 50 points become 960 by 150 canvas units. The press handler captures no
    // banner; it looks up the drawn one when the press happens.
    overlay.ShowBanner(drawn->size() * kCanvasUnitsPerPoint, [this] { Pressed(); });
}

std::shared_ptr<BannerAdService::Banner> BannerAdService::Drawn() const {
    std::shared_ptr<Banner> drawn;
    for (const auto& weak : banners_) {
        const std::shared_ptr<Banner> banner = weak.lock();
        // The highest show number wins: with A shown as 1 and B as 2, B is drawn; hiding B brings
        // A back, if A is still shown and loaded.
        if (banner && banner->shown_ && banner->loaded_ &&
            (drawn == nullptr || banner->shownOrder_ > drawn->shownOrder_)) {
            drawn = banner;
        }
    }
    return drawn;
}

// A press on the creative would open the advertiser's page, leaving the app.
void BannerAdService::Pressed() const {
    if (const std::shared_ptr<Banner> drawn = Drawn()) {
        drawn->onLeaving_.Raise();
    }
}

}  // namespace platform

#pragma once
// The simulated banner network: banners for an ad unit that load after a latency with the
// configured fill and, once shown, are drawn docked at the bottom centre of the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "platform/services/ad_request.h"
#include "platform/services/service_token.h"

namespace platform {

class BannerAdService final : public EngineModule {
public:
    // The network's standard banner, in device-independent points.
    static constexpr Vector2 kStandardSize{320.0f, 50.0f};
    // A landscape phone is about 360 points high; the reference canvas is 1080 units.
    static constexpr float kCanvasUnitsPerPoint = 3.0f;

    enum class Position { Bottom };  // docked at the bottom centre

    // A banner handle. It may outlive the engine; it then does nothing.
    class Banner {
    public:
        const std::string& unitId() const { return unitId_; }
        Vector2 size() const { return size_; }
        Position position() const { return position_; }

        // Raised when a load completes filled.
        Signal<>& onAdLoaded() { return onLoaded_; }
        // Raised when a press on the shown banner leaves the app.
        Signal<>& onAdLeavingApplication() { return onLeaving_; }

        // Completes after "ads.loadSeconds" of real time, filled as "ads.bannerFill" says.
        void LoadAd(const AdRequest& request);
        // Drawn while shown and loaded; a banner shown before its load appears once loaded.
        void Show();
        void Hide();
        // Gone for good: hidden, never loaded, no more events.
        void Destroy();

        bool isLoaded() const { return loaded_; }
        bool isShown() const { return shown_; }
        bool isDestroyed() const { return destroyed_; }
        bool isLoading() const { return loading_; }
        const AdRequest& request() const { return request_; }

    private:
        friend class BannerAdService;
        Banner(std::string unitId, Vector2 size, Position position,
               ServiceToken<BannerAdService>::Link service);
        void Changed() const;

        std::string unitId_;
        Vector2 size_;
        Position position_;
        ServiceToken<BannerAdService>::Link service_;
        AdRequest request_;
        Signal<> onLoaded_;
        Signal<> onLeaving_;
        bool loading_ = false;
        bool fill_ = false;
        double loadDoneAt_ = 0.0;  // real clock
        bool loaded_ = false;
        bool shown_ = false;
        bool destroyed_ = false;
        std::uint64_t shownOrder_ = 0;
    };

    explicit BannerAdService(Engine& engine);
    ~BannerAdService() override;

    std::shared_ptr<Banner> CreateBanner(std::string unitId, Vector2 size = kStandardSize,
                                         Position position = Position::Bottom);

    // The banner on screen now (the last one shown of those loaded), or nullptr.
    std::shared_ptr<const Banner> drawnBanner() const;

private:
    void StartLoad(Banner& banner);
    void CompleteDueLoads();
    // The overlay follows the banner that should be drawn.
    void Refresh();
    std::shared_ptr<Banner> Drawn() const;
    void Pressed() const;

    Engine& engine_;
    ServiceToken<BannerAdService> self_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::uint64_t nextShownOrder_ = 1;
};

}  // namespace platform

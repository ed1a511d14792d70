#pragma once
// The simulated interstitial network: full-screen ads for an ad unit that load after a latency
// with the configured fill and, when shown, cover the screen until their close button (or the
// back key) closes them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/signal.h"
#include "platform/services/ad_request.h"
#include "platform/services/service_token.h"

namespace platform {

class InterstitialAdService final : public EngineModule {
public:
    // An interstitial handle; each one is shown at most once. It may outlive the engine; it
    // then does nothing.
    class Interstitial : public std::enable_shared_from_this<Interstitial> {
    public:
        const std::string& unitId() const { return unitId_; }

        Signal<>& onAdOpening() { return onOpening_; }
        // Its handlers may start the next screen; the service keeps the ad alive through it.
        Signal<>& onAdClosed() { return onClosed_; }
        // Raised when a press on the shown ad leaves the app.
        Signal<>& onAdLeavingApplication() { return onLeaving_; }

        // Completes after "ads.loadSeconds" of real time, filled as "ads.interstitialFill"
        // says, unless automation has set the outcome.
        void LoadAd(const AdRequest& request);
        bool IsLoaded() const { return loaded_; }
        // Opens the ad when it is loaded and no other one is on screen; false otherwise.
        bool Show();

        bool isLoading() const { return loading_; }
        const AdRequest& request() const { return request_; }

    private:
        friend class InterstitialAdService;
        Interstitial(std::string unitId, ServiceToken<InterstitialAdService>::Link service);

        std::string unitId_;
        ServiceToken<InterstitialAdService>::Link service_;
        AdRequest request_;
        Signal<> onOpening_;
        Signal<> onClosed_;
        Signal<> onLeaving_;
        bool loading_ = false;
        bool fill_ = false;
        double loadDoneAt_ = 0.0;  // real clock
        bool loaded_ = false;
        bool used_ = false;
    };

    explicit InterstitialAdService(Engine& engine);
    ~InterstitialAdService() override;

    std::shared_ptr<Interstitial> CreateInterstitial(std::string unitId);

    // The ad on screen, or nullptr. The service keeps it alive until it is closed.
    std::shared_ptr<const Interstitial> showing() const { return showing_; }
    // Closes the ad on screen, as its close button does.
    void Close();

    // Automation: every interstitial waiting to be shown becomes loaded (or empty) now, and the
    // next load ends the same way at once.
    void ForceFill(bool loaded);

private:
    void StartLoad(Interstitial& ad);
    bool Show(const std::shared_ptr<Interstitial>& ad);
    // Due loads complete; the back key closes the ad on screen.
    void Tick();
    void Pressed() const;

    Engine& engine_;
    ServiceToken<InterstitialAdService> self_;
    std::vector<std::weak_ptr<Interstitial>> ads_;
    std::shared_ptr<Interstitial> showing_;
    std::optional<bool> nextFill_;
};

}  // namespace platform

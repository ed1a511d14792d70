#pragma once
// What the simulated ad networks draw: the banner docked at the bottom centre and the
// full-screen house ad and house video, each on a canvas of its own above every screen.

#include <functional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace platform {

class AdOverlay final : public EngineModule {
public:
    static constexpr int kBannerSortingOrder = 30000;
    // Above the banner and above anything a screen authors.
    static constexpr int kFullScreenSortingOrder = 32000;

    explicit AdOverlay(Engine& engine);

    // The banner creative, `size` canvas units; a press on it calls `onPressed`.
    void ShowBanner(Vector2 size, std::function<void()> onPressed);
    void HideBanner();
    bool bannerVisible() const;

    // The full-screen house ad: "AdClose" calls `onClose`, a press on the creative `onPressed`.
    void ShowInterstitial(std::function<void()> onClose, std::function<void()> onPressed);
    void HideInterstitial();
    bool interstitialVisible() const;

    // The full-screen house video with its countdown "AdCountdown" and skip button "AdSkip",
    // which appears once kVideoSkipAfterSeconds of the countdown have run.
    static constexpr int kVideoSkipAfterSeconds = 3;
    void ShowVideo(int secondsLeft, std::function<void()> onSkip);
    void SetCountdown(int secondsLeft);
    void HideVideo();
    bool videoVisible() const;

private:
    struct Layer {
        std::string_view name;
        int sortingOrder;
        void (AdOverlay::*build)(Object& canvas);
        ObjectRef root;
    };

    // The layer's persistent canvas, built again if something removed it.
    Object& Open(Layer& layer);
    void Close(Layer& layer);
    bool Visible(const Layer& layer) const;
    bool Alive(const Layer& layer) const;

    void BuildBanner(Object& canvas);
    void BuildInterstitial(Object& canvas);
    void BuildVideo(Object& canvas);

    // Calls the current handler, from a copy: it may replace itself.
    static void Call(const std::function<void()>& handler);

    Engine& engine_;
    Layer banner_{"AdBannerCanvas", kBannerSortingOrder, &AdOverlay::BuildBanner, {}};
    Layer interstitial_{
        "AdInterstitialCanvas", kFullScreenSortingOrder, &AdOverlay::BuildInterstitial, {}};
    Layer video_{"AdVideoCanvas", kFullScreenSortingOrder, &AdOverlay::BuildVideo, {}};
    std::function<void()> bannerPressed_;
    std::function<void()> interstitialClosed_;
    std::function<void()> interstitialPressed_;
    std::function<void()> videoSkipped_;
    int videoSeconds_ = 0;  // the countdown's start
};

}  // namespace platform

#pragma once
// The simulated rewarded-video network: started with a game id, ready after a latency with the
// configured fill, and showing a full-screen house video that ends as watched when its
// countdown runs out or as skipped when the player skips it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class RewardedVideoService final : public EngineModule {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    using ResultCallback = std::function<void(ShowResult)>;

    explicit RewardedVideoService(Engine& engine);

    // False when "ads.rewardedSupported" is false.
    bool IsSupported() const;
    bool IsInitialized() const { return initialized_; }
    // Does nothing on a device without support or when already started.
    void Initialize(std::string gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // The default placement has a video: started, "ads.loadSeconds" of real time since the
    // start or the last video, "ads.rewardedFill", and not playing one. Automation's
    // "unavailable" answers false once.
    bool IsReady();
    // Plays the video of `placementId`; `callback` gets the result once. Without a ready video,
    // while another plays, or with "ads.rewardedResult" = failed, the result is a failure,
    // reported on the next frame.
    void Show(std::string placementId, ResultCallback callback);
    bool isShowing() const { return playing_.has_value(); }
    const std::string& lastPlacement() const { return lastPlacement_; }

    // Ends the video on screen as skipped, as its skip button does.
    void Skip();

    // Automation: the next shown video ends with `result` on the next frame, without playing.
    void ForceNextResult(ShowResult result) { forcedResult_ = result; }
    // Automation: the next readiness query answers false.
    void ForceNextUnavailable() { forcedUnavailable_ = true; }

private:
    struct Playing {
        ResultCallback callback;
        double endsAt;  // real clock
    };
    struct Pending {
        ResultCallback callback;
        ShowResult result;
        int shownInFrame;
    };

    bool HasVideo() const;
    void Report(ResultCallback callback, ShowResult result);
    void End(ShowResult result);
    // Pending results from earlier frames are reported; the countdown runs on the real clock.
    void Tick();
    double now() const;

    Engine& engine_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    double readyAt_ = 0.0;  // real clock
    std::string lastPlacement_;
    std::optional<Playing> playing_;
    std::vector<Pending> pending_;
    std::optional<ShowResult> forcedResult_;
    bool forcedUnavailable_ = false;
};

}  // namespace platform

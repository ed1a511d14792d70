#pragma once
// What the ad manager calls on the active screen's controller when a rewarded video ends. The
// controllers answer with their own handlers (ADS_CallBack on the menu screens, ADSCallBack on
// the play screen); these names are the ad manager's, so that it never names a screen's code.

// Start screen, level map and character screen.
class RewardedVideoCallbacks {
public:
    virtual ~RewardedVideoCallbacks() = default;

    // The video was watched to the end.
    virtual void OnVideoFinished() = 0;
    // The video failed or none could be shown (on the character screen also: skipped).
    virtual void OnVideoFailed() = 0;
};

// The play screen.
class GameRewardedVideoCallbacks {
public:
    virtual ~GameRewardedVideoCallbacks() = default;

    virtual void OnVideoFinished() = 0;
    virtual void OnVideoFailed() = 0;
    // The player skipped the video. The play screen sits frozen behind a hidden offer window
    // by then, so it needs to hear of it; a skipped video pays nothing, as a failed one.
    virtual void OnVideoSkipped() { OnVideoFailed(); }
};

#pragma once
// What the ad manager calls on the active screen's controller when a rewarded video ends: the
// menu screens' controllers take ADS_CallBack, the play screen's controller ADSCallBack.

// Start screen, level map and character screen.
class RewardedVideoCallbacks {
public:
    virtual ~RewardedVideoCallbacks() = default;

    // The video was watched to the end.
    virtual void ADS_CallBack() = 0;
    // The video failed or none could be shown (on the character screen also: skipped); only
    // the character screen reacts.
    virtual void ADS_CallBack_False() {}
};

// The play screen.
class GameRewardedVideoCallbacks {
public:
    virtual ~GameRewardedVideoCallbacks() = default;

    virtual void ADSCallBack() = 0;
    virtual void ADSCallBack_False() = 0;
    // The player skipped the video. The play screen sits frozen behind a hidden offer window
    // by then, so it needs to hear of it.
    virtual void ADSCallBack_Skipped() = 0;
};

#pragma once
// Told by the cross-promotion icon when its promotion loads or fails and when its panel closes.

class IPomvexAdsListenerIcon {
public:
    // Leaves PomvexAdsIcon when it is still the listener there.
    virtual ~IPomvexAdsListenerIcon();

    virtual void onLoad() = 0;
    virtual void onFail() = 0;
    virtual void onClose() = 0;
};

#pragma once
// Told by the full-screen cross-promotion ad when its picture loads or fails and when it closes.

class IPomvexAdsListener {
public:
    // Leaves PomvexAds when it is still the listener there, so no call reaches a gone object.
    virtual ~IPomvexAdsListener();

    virtual void onLoad() = 0;
    virtual void onFail() = 0;
    virtual void onClose() = 0;
};

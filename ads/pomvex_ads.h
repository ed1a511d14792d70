#pragma once
// The full-screen cross-promotion ad: its packaged template, its loaded flag and its listener.

#include <string>

#include "ads/i_pomvex_ads_listener.h"
#include "ads/pomvex_ad.h"
#include "ads/pomvex_ad_format.h"

class PomvexAds : public PomvexAdFormat<PomvexAds, PomvexAd, IPomvexAdsListener> {
public:
    static constexpr const char* kTemplatePath = "PomvexAdsPrefabs/PomvexAdsCanvas";
    static constexpr bool kLogsPictureSize = true;

    // Waits one frame: the full-screen ad has no request of its own.
    static platform::Routine _LoadAd(std::string key, platform::Component& context);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    // No game code starts the picture load; a filler of PomvexAd would, and the tests do.
    friend class PomvexAdsImageProbe;
};

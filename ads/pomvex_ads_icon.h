#pragma once
// The cross-promotion icon: asks the service for the start-screen promotion, keeps the icon
// template, its loaded flag and its listener.

#include <optional>
#include <string>

#include "ads/i_pomvex_ads_listener_icon.h"
#include "ads/pomvex_ad_format.h"
#include "ads/pomvex_ad_icon.h"

class PomvexAdsIcon : public PomvexAdFormat<PomvexAdsIcon, PomvexAdIcon, IPomvexAdsListenerIcon> {
public:
    static constexpr const char* kTemplatePath = "PomvexAdsPrefabs/PomvexAdsIcon";
    static constexpr bool kLogsPictureSize = false;

    // Further templates an authored screen may set; the game does not use them.
    static std::optional<platform::Template> prefab1;
    static std::optional<platform::Template> prefab2;
    static std::optional<platform::Template> prefab3;

    // Requests the start-screen promotion in the device language and keeps its answer.
    static platform::Routine _LoadAd(std::string key, platform::Component& context);
    using PomvexAdFormat::LoadImage;

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
};

#pragma once
// The cross-promotion icon: asks the service for the start-screen promotion, keeps the icon
// template, its loaded flag and its listener.

#include <optional>
#include <string>

#include "ads/i_pomvex_ads_listener_icon.h"
#include "platform/core/component.h"
#include "platform/core/templates.h"

class PomvexAdsIcon : public platform::Component {
public:
    static constexpr const char* kTemplatePath = "PomvexAdsPrefabs/PomvexAdsIcon";

    // A copy of the loaded template; kept for the rest of the run.
    static std::optional<platform::Template> prefab;
    // Further templates an authored screen may set; the game does not use them.
    static std::optional<platform::Template> prefab1;
    static std::optional<platform::Template> prefab2;
    static std::optional<platform::Template> prefab3;
    static bool isLoaded;
    static IPomvexAdsListenerIcon* listener;

    static bool IsLoaded() { return isLoaded; }
    static IPomvexAdsListenerIcon* Listener() { return listener; }
    static void SetListener(IPomvexAdsListenerIcon* newListener) { listener = newListener; }

    // Starts _LoadAd on `context` (the ad manager, so the request outlives screen changes).
    static void LoadAd(const std::string& key, platform::Component& context);
    // A copy of the template at the root of the current screen; its controller takes over.
    static void Show();

    // Requests the start-screen promotion in the device language and keeps its answer.
    static platform::Routine _LoadAd(std::string key, platform::Component& context);
    // Fetches PomvexAdIcon's picture and reports to the listener.
    static platform::Routine LoadImage();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
};

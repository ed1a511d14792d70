#pragma once
// The full-screen cross-promotion ad: its packaged template, its loaded flag and its listener.

#include <optional>
#include <string>

#include "ads/i_pomvex_ads_listener.h"
#include "platform/core/component.h"
#include "platform/core/templates.h"

class PomvexAds : public platform::Component {
public:
    static constexpr const char* kTemplatePath = "PomvexAdsPrefabs/PomvexAdsCanvas";

    // A copy of the loaded template; kept for the rest of the run.
    static std::optional<platform::Template> prefab;
    static bool isLoaded;
    static IPomvexAdsListener* listener;

    static bool IsLoaded() { return isLoaded; }
    static IPomvexAdsListener* Listener() { return listener; }
    static void SetListener(IPomvexAdsListener* newListener) { listener = newListener; }

    // Starts _LoadAd on `context`, so the routine lives as long as that component.
    static void LoadAd(const std::string& key, platform::Component& context);
    // A copy of the template at the root of the current screen; its controller takes over.
    static void Show();

    // Waits one frame: the full-screen ad has no request of its own.
    static platform::Routine _LoadAd(std::string key, platform::Component& context);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    // No game code starts the picture load; a filler of PomvexAd would, and the tests do.
    friend class PomvexAdsImageProbe;

    // Fetches PomvexAd's picture and reports to the listener.
    static platform::Routine LoadImage();
    static void LoadPrefab();
};

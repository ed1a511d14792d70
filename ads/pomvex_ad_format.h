#pragma once
// What the full-screen and the icon cross-promotion formats share: a packaged template kept for
// the run, the loaded flag and the listener of the promoted game's picture, each format with its
// own (`Derived` gives each its own statics) on its own record.

#include <optional>
#include <string>

#include "ads/pomvex_listener.h"
#include "platform/core/component.h"
#include "platform/core/templates.h"

template <class Derived, class Record, class Interface>
class PomvexAdFormat : public platform::Component {
public:
    // A copy of the loaded template; kept for the rest of the run.
    inline static std::optional<platform::Template> prefab;
    inline static bool isLoaded = false;
    inline static PomvexListener<Interface> listener;

    static bool IsLoaded() { return isLoaded; }
    static PomvexListener<Interface>& Listener() { return listener; }
    static void SetListener(Interface* newListener) { listener.Set(newListener); }

    // Starts _LoadAd on `context`, so the routine lives as long as that component.
    static void LoadAd(const std::string& key, platform::Component& context) {
        context.StartCoroutine(Derived::_LoadAd(key, context));
    }
    // A copy of the template at the root of the current screen; its controller takes over.
    static void Show();

protected:
    static const platform::Template* LoadTemplate();
    // Fetches the record's picture and reports to the listener.
    static platform::Routine LoadImage();
    static void Fail(const std::string& error);
};

/*
 * Switches two lists of scene objects off and on in one handler call, skipping null entries.
 */
#include "frontend/ios_preferences.h"

#include "platform/core/object.h"

const platform::HandlerTable& IOSPreferences::Handlers() const {
    static const platform::HandlerTable table(
        "IOSPreferences", {platform::Handler("Preferences", &IOSPreferences::Preferences)});
    return table;
}

// The order matters for an object in both lists: it ends up shown, because enabling runs second.
void IOSPreferences::Preferences() {
    for (platform::Object* object : DisableObjects) {
        if (object != nullptr) {
            object->SetActive(false);
        }
    }
    for (platform::Object* object : EnableObjects) {
        if (object != nullptr) {
            object->SetActive(true);
        }
    }
}

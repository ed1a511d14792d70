#pragma once
// Two lists of objects to hide and show on the other mobile platform; on this one nothing calls
// it, so it changes nothing.

#include <vector>

#include "platform/core/component.h"

namespace platform {
class Object;
}

class IOSPreferences : public platform::Component {
public:
    std::vector<platform::Object*> DisableObjects;
    std::vector<platform::Object*> EnableObjects;

    const platform::HandlerTable& Handlers() const override;

private:
    // Hides every object of DisableObjects, then shows every one of EnableObjects.
    void Preferences();
};

#pragma once
// Replaces the current screen by another without blocking: starts an asynchronous load, checks
// it once per frame and removes its own host object when the load is done.

#include <string>

#include "platform/core/component.h"

class LoadSceneAsinc : public platform::Component {
public:
    // Starts LoadAsync with `sceneName` and returns at once. Each call starts its own load.
    void LoadScene(const std::string& sceneName);

    const platform::HandlerTable& Handlers() const override;

private:
    platform::Routine LoadAsync(std::string sceneName);
};

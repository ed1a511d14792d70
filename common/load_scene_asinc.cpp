/*
 * The wait runs as a coroutine that polls a shared load handle and ends by destroying its own host
 * object.
 */
#include "common/load_scene_asinc.h"

#include <memory>

#include "platform/core/engine.h"

void LoadSceneAsinc::LoadScene(const std::string& sceneName) {
    StartCoroutine(LoadAsync(sceneName));
}

// The name is taken by value because the coroutine can outlive the caller's string.
platform::Routine LoadSceneAsinc::LoadAsync(std::string sceneName) {
    const std::shared_ptr<platform::AsyncLoad> load = engine().screens().LoadAsync(sceneName);
    // The current screen keeps running and drawing while the next one loads.
    while (!load->isDone()) {
        co_await platform::WaitForFrame();
    }
    engine().Destroy(gameObject());
}

// Built on the first call, then shared by all instances.
const platform::HandlerTable& LoadSceneAsinc::Handlers() const {
    static const platform::HandlerTable table(
        "LoadSceneAsinc", {platform::Handler("LoadScene", &LoadSceneAsinc::LoadScene)});
    return table;
}

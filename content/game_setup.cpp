#include "content/game_setup.h"

#include "platform/core/engine.h"
#include "state/shared_statics.h"

namespace {

// A screen that has only its canvas, standing in until the screen itself is built.
void BuildPlaceholderScreen(platform::Engine& engine) {
    engine.CreateObject("Canvas");
}

}  // namespace

void RegisterGame(platform::Engine& engine) {
    platform::ScreenManager& screens = engine.screens();
    screens.Register("StartScreen", 0, BuildPlaceholderScreen);
    screens.Register("Levels", 1, BuildPlaceholderScreen);
    screens.Register("Choose", 2, BuildPlaceholderScreen);
    screens.Register("Game", 3, BuildPlaceholderScreen);
    RegisterSharedStatics(engine.variables());
}

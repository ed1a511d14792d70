#include "content/game_setup.h"

#include "content/screens/game_screen.h"
#include "content/templates/hero_templates.h"
#include "content/templates/pomvex_templates.h"
#include "content/templates/rate_template.h"
#include "platform/core/engine.h"
#include "play/play_statics.h"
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
    screens.Register("Game", 3, BuildGameScreen);
    RegisterHeroTemplates(engine);
    RegisterPomvexTemplates(engine.templates());
    RegisterRateTemplate(engine.templates());
    RegisterSharedStatics(engine.variables());
    RegisterPlayStatics(engine.variables());
}

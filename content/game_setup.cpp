/*
 * Fills an engine with the game's content: four numbered screens, then templates, then variables.
 * The screen builders are handed over as functions and not called here. The Choose screen looks
 * its heroes up in engine.templates() while it is built, so registration has to come before a
 * screen is loaded.
 */
#include "content/game_setup.h"

#include "ads/ads.h"
#include "content/screens/choose_screen.h"
#include "content/screens/game_screen.h"
#include "content/screens/levels_screen.h"
#include "content/screens/start_screen.h"
#include "content/templates/hero_templates.h"
#include "content/templates/pomvex_templates.h"
#include "content/templates/rate_template.h"
#include "platform/core/engine.h"
#include "play/play_statics.h"
#include "state/shared_statics.h"

void RegisterGame(platform::Engine& engine) {
    platform::ScreenManager& screens = engine.screens();
    screens.Register("StartScreen", 0, BuildStartScreen);
    screens.Register("Levels", 1, BuildLevelsScreen);
    screens.Register("Choose", 2, BuildChooseScreen);
    screens.Register("Game", 3, BuildGameScreen);
    RegisterHeroTemplates(engine);
    RegisterPomvexTemplates(engine.templates());
    RegisterRateTemplate(engine.templates());
    RegisterSharedStatics(engine.variables());
    RegisterPlayStatics(engine.variables());
    RegisterAdsStatics(engine.variables());
}

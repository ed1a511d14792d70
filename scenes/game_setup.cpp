/*
 * Names the screen builders and the hero, Pomvex and rating templates, and hands the statics to
 * the engine's variables, all through one call on a fresh engine.
 */
#include "scenes/game_setup.h"

#include "ads/ads.h"
#include "platform/core/engine.h"
#include "play/play_statics.h"
#include "scenes/choose_screen.h"
#include "scenes/game_screen.h"
#include "scenes/hero_templates.h"
#include "scenes/levels_screen.h"
#include "scenes/pomvex_templates.h"
#include "scenes/rate_template.h"
#include "scenes/start_screen.h"
#include "state/shared_statics.h"

void RegisterGame(platform::Engine& engine) {
    platform::ScreenManager& screens = engine.screens();
    screens.Register("StartScreen", 0, BuildStartScreen);
    screens.Register("Levels", 1, BuildLevelsScreen);
    screens.Register("Choose", 2, BuildChooseScreen);
    screens.Register("Game", 3, BuildGameScreen);
    // Takes the whole engine, not just its templates, because it also reads the hero data asset
    // and logs entries it leaves out.
    RegisterHeroTemplates(engine);
    RegisterPomvexTemplates(engine.templates());
    RegisterRateTemplate(engine.templates());
    RegisterSharedStatics(engine.variables());
    RegisterPlayStatics(engine.variables());
    RegisterAdsStatics(engine.variables());
}

// The play screen and the hero templates as the game registers them: every authored reference
// of every controller is wired, and a reference left unset is named in the log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/sound_manager.h"
#include "enemies/enemy_ctrl.h"
#include "enemies/level_content_manager.h"
#include "platform/core/engine.h"
#include "play/character_ctrl.h"
#include "play/game_controller.h"
#include "scenes/game_screen.h"
#include "scenes/game_setup.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;

// The first component of type T under the screen's roots, made or not yet live.
template <class T>
T* FindBuilt(Engine& engine) {
    for (const auto& root : engine.roots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

class PlayScreenWiringTest : public ::testing::Test {
protected:
    PlayScreenWiringTest() {
        RegisterGame(engine);
        Variables::CurrentLevel = 0;
        Variables::InfinityLvl = false;
    }
    // Variables are static and outlive the test, so the last hero chosen is set back to 0 for
    // tests that follow in the same process.
    ~PlayScreenWiringTest() override { Variables::CurrentCharacter = 0; }

    // Made before the constructor body runs, so RegisterGame has an engine to work on.
    Engine engine{QuietOptions()};
};

// Each hero is copied by the screen's controller when it wakes, so each load checks the screen
// and one hero template.
TEST_F(PlayScreenWiringTest, TheGameScreenWithEveryHeroLeavesNoReferenceUnset) {
    for (int hero = 0; hero < Variables::CharactersMax; ++hero) {
        SCOPED_TRACE(hero);
        Variables::CurrentCharacter = hero;
        ASSERT_TRUE(engine.LoadScreen("Game"));
        engine.Frame(1.0 / 60.0);
        // Shows that a hero was really made; without one, an empty list of missing lines would say
        // nothing about its template.
        const auto* character = FindBuilt<CharacterCtrl>(engine);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(MissingLines(engine), std::vector<std::string>{});
    }
}

struct UnwiredCase {
    const char* line;
    std::function<void(Engine&)> unwire;
};

TEST_F(PlayScreenWiringTest, AReferenceLeftUnsetIsNamedByClassAndField) {
    const UnwiredCase cases[] = {
        {"GameController.WinWindow missing",
         [](Engine& e) { FindBuilt<GameController>(e)->WinWindow.Reset(); }},
        {"GameController.Stars missing",
         [](Engine& e) { FindBuilt<GameController>(e)->Stars.clear(); }},
        {"GameController.RateWindow missing",
         [](Engine& e) { FindBuilt<GameController>(e)->RateWindow = nullptr; }},
        {"LevelContentManager.TextInfo missing",
         [](Engine& e) { FindBuilt<LevelContentManager>(e)->TextInfo.Reset(); }},
        {"SoundManager.Audio missing",
         [](Engine& e) { FindBuilt<SoundManager>(e)->Audio.Reset(); }},
        {"EnemyCtrl.Minion missing",
         [](Engine& e) {
             std::vector<EnemyCtrl*> enemies;
             for (const auto& root : e.roots()) {
                 root->GetComponentsInChildren(enemies, true);
             }
             // The screen may hold several enemies, and only those of type boss2 lose their Minion
             // here.
             for (EnemyCtrl* enemy : enemies) {
                 if (enemy->Type == EnemyType::boss2) {
                     enemy->Minion.Reset();
                 }
             }
         }},
    };
    int index = 0;
    for (const UnwiredCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case registers a screen under its own name and number: Unwired0 with 10, Unwired1
        // with 11 and so on.
        const std::string name = "Unwired" + std::to_string(index);
        engine.screens().Register(name, 10 + index++, [&c](Engine& e) {
            // Unwiring has to follow the build, which creates the objects it reaches into. The
            // missing line can only be logged after that, while LoadScreen is still running.
            BuildGameScreen(e);
            c.unwire(e);
        });
        // The log keeps the lines of earlier cases, so this count marks where the lines of the
        // coming load begin.
        const std::size_t before = MissingLines(engine).size();
        ASSERT_TRUE(engine.LoadScreen(name));
        const std::vector<std::string> missing = MissingLines(engine);
        // Compares the full list of new lines, so an extra missing reference fails the case just
        // as an unreported one does.
        EXPECT_EQ(
            std::vector<std::string>(missing.begin() + static_cast<long>(before), missing.end()),
            std::vector<std::string>{c.line});
    }
}

}  // namespace

// The built-in player: it follows the enemies' greys well enough to win with a quick hand, loses
// with a slow one, and reports every level it played.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/settings_store.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

constexpr double kFps = 30.0;

class AutoPlayerTest : public ::testing::Test {
protected:
    // The engine is declared before the host, so it is already built when the host takes it here.
    // Registering the game comes first, ahead of the settings the runs depend on.
    AutoPlayerTest() : engine(Options()), host(engine) {
        RegisterGame(engine);
        // The tutorial of level 0 is a separate flow; these runs play the level itself.
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        Variables::CurrentCharacter = 0;
    }

    static platform::EngineOptions Options() {
        platform::EngineOptions options = QuietOptions();
        // A fixed seed keeps the random choices the same from run to run, so a level won once
        // should not be lost by chance.
        options.seed = 7;
        return options;
    }

    // Runs levels `first` to `last`, both included, and reads the output back as one JSON document
    // per line. The exit code is checked with EXPECT, so a wrong code still leaves the lines to be
    // parsed and compared.
    std::vector<nlohmann::json> Play(int first, int last, int expectedCode = 0) {
        std::ostringstream out;
        EXPECT_EQ(RunAutoplay(engine, host, kFps, first, last, out), expectedCode);
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    platform::Engine engine;
    platform::HeadlessHost host;
};

TEST_F(AutoPlayerTest, WinsEveryLevelInTurnWithTheDefaultHand) {
    const std::vector<nlohmann::json> lines = Play(0, Variables::LevelsMax - 1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Variables::LevelsMax));
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        const nlohmann::json& line = lines[static_cast<std::size_t>(level)];
        EXPECT_EQ(line["level"], level);
        EXPECT_TRUE(line["won"]) << line.dump();
        EXPECT_GE(line["stars"].get<int>(), 1) << line.dump();
        EXPECT_GT(line["runes"].get<int>(), 0) << line.dump();
        EXPECT_GT(line["seconds"].get<double>(), 0.0);
        // The stars must also have reached the settings store under the level's own key, not just
        // the printed report.
        EXPECT_GE(engine.settings().GetInt(SaveKey::LevelStars(level), 0), 1);
    }
}
TEST_F(AutoPlayerTest, ASlowHandLosesSomeAndStillPlaysEveryLevel) {
    // Six times the default reaction of 0.25 seconds.
    engine.appSettings().Set("autoplay.reactionSeconds", "1.5");
    const std::vector<nlohmann::json> lines = Play(0, Variables::LevelsMax - 1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Variables::LevelsMax));
    int lost = 0;
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        const nlohmann::json& line = lines[static_cast<std::size_t>(level)];
        EXPECT_EQ(line["level"], level);
        if (!line["won"].get<bool>()) {
            ++lost;
            EXPECT_EQ(line["stars"], 0) << line.dump();
        }
    }
    // At least one loss is enough; which levels are lost is left open, so tuning a level does not
    // break this.
    EXPECT_GT(lost, 0);
}

TEST_F(AutoPlayerTest, SettingsFallBackToTheDefaultsAndRefuseNegatives) {
    const AutoPlayer::Settings defaults = AutoPlayer::Settings::From(engine.appSettings());
    EXPECT_FLOAT_EQ(defaults.reactionSeconds, 0.25f);
    EXPECT_FLOAT_EQ(defaults.dragSpeed, 2.5f);
    // A negative value is raised to 0 and does not bring back the default of 0.25.
    engine.appSettings().Set("autoplay.reactionSeconds", "-1");
    engine.appSettings().Set("autoplay.dragSpeed", "4");
    const AutoPlayer::Settings set = AutoPlayer::Settings::From(engine.appSettings());
    EXPECT_FLOAT_EQ(set.reactionSeconds, 0.0f);
    EXPECT_FLOAT_EQ(set.dragSpeed, 4.0f);
}

}  // namespace

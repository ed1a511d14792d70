#pragma once
// A real play screen for the level-flow and offer tests: the registered game, one level opened
// with its tutorial done, and helpers to run frames, real seconds and the end of a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "common/sound_manager.h"
#include "enemies/level_content_manager.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world/audio_source.h"
#include "play/game_controller.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

class PlayScreenTest : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    PlayScreenTest() : engine(Options()) {
        RegisterGame(engine);
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        Variables::CurrentCharacter = 0;
        Variables::InfinityLvl = false;
        ADS::countADS = 0;
        ADS::Only5Video = 0;
    }

    static platform::EngineOptions Options() {
        platform::EngineOptions options = QuietOptions();
        options.seed = 11;
        return options;
    }

    // Loads "Game" for `level` and runs its first frame.
    void Open(int level) {
        Variables::CurrentLevel = level;
        ASSERT_TRUE(engine.LoadScreen("Game"));
        controller = engine.FindObjectOfType<GameController>();
        ASSERT_NE(controller, nullptr);
        Frames(1);
    }
    // No enemy spawns: the reports the tests make are the only ones.
    void StillField() {
        engine.FindObjectOfType<LevelContentManager>()->gameObject().SetActive(false);
    }
    void OpenStill(int level) {
        Open(level);
        StillField();
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    void PastCountdown() { RealSeconds(4.1); }
    // Past the slow-down and the second the end sequences wait.
    void PastEndSequence() { RealSeconds(1.3); }

    void Pass(int times, EnemyType type = EnemyType::type1) const {
        for (int i = 0; i < times; ++i) {
            controller->AvoidEnemy(type);
        }
    }
    void WinLevel() const { Pass(controller->avoidEnemyTarget[Variables::CurrentLevel]); }

    static bool Shown(const platform::ObjectRef& object) {
        const platform::Object* target = object.Get();
        return target != nullptr && target->activeInHierarchy();
    }
    float TimeScale() { return engine.clock().timeScale(); }
    int Stored(std::string_view key, int fallback = 0) {
        return engine.settings().GetInt(key, fallback);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& event : engine.analytics().events()) {
            names.push_back(event.name);
        }
        return names;
    }
    bool Sent(const std::string& name) {
        const std::vector<std::string> names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // How many of `pictures` show `sprite`, and whether they lead the row.
    std::vector<std::string> Pictures(
        const std::vector<platform::ComponentRef<platform::Image>>& pictures) const {
        std::vector<std::string> arts;
        for (const platform::ComponentRef<platform::Image>& image : pictures) {
            arts.push_back(image->sprite() == controller->StarOn ? "on" : "off");
        }
        return arts;
    }
    const std::string& LastEffect() {
        return engine.FindObjectOfType<SoundManager>()->Audio->clip();
    }

    platform::Engine engine;
    GameController* controller = nullptr;
};

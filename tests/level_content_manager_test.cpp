// Level content: the spawn order and shared counter, boss levels, the tutorial of level 0 and
// the speed-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/localizator.h"
#include "common/localized_text.h"
#include "common/sound_manager.h"
#include "enemies/enemy_ctrl.h"
#include "enemies/level_content_manager.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/label.h"
#include "platform/ui/scrollbar.h"
#include "platform/world/audio_source.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/game_controller.h"
#include "play/sprite_tiling_helper.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;
using platform::Time;
using platform::Transform;
using Type = EnemyCtrl::EnemyType;

constexpr double kFrame = 1.0 / 50.0;

// Turns the pack's references into raw pointers in list order, so a test can compare the manager's
// picks by address. The pointers hold no ownership and are good only while the enemies exist.
std::vector<EnemyCtrl*> Members(const EnemiesPack& pack) {
    std::vector<EnemyCtrl*> members;
    for (const platform::ComponentRef<EnemyCtrl>& enemy : pack.EnemyCtrl) {
        members.push_back(enemy.Get());
    }
    return members;
}

class LevelContentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are static, so a value left by an earlier test in the same process would
        // carry over if it were not reset here.
        GameController::gradientValue = 0.5f;
        GameController::CanSpawnBoss = false;
        // Differs on purpose from the 2.0 that the speed-up test expects as soon as a manager
        // exists, so that check cannot pass on the starting value.
        SpriteTilingHelper::TilingSpeedCoefficient = 1.0f;
        // Level 1 is neither the tutorial's level 0 nor one of the boss levels 3, 7 and 11, so a
        // plain test gets the ordinary schedule.
        Variables::CurrentLevel = 1;
        Marker("RightPoint", Variables::RightPoint_Tag, 10.0f);
        // On the right point too: every run ends inside the call that starts it.
        left = &Marker("LeftPoint", Variables::LeftPoint_Tag, 10.0f);
    }

    Object& Marker(std::string name, std::string_view tag, float x) {
        Object& marker = engine.CreateObject(std::move(name));
        marker.SetTag(std::string(tag));
        Transform::Of(marker).SetLocalPosition({x, 0.0f});
        return marker;
    }

    // Builds one enemy through a template and returns it by reference. The builder writes `made`
    // while Instantiate runs, and it captures locals by reference, so the template must not
    // outlive this call.
    EnemyCtrl& MakeEnemy(Type type, bool active = true) {
        EnemyCtrl* made = nullptr;
        const platform::Template tmpl{
            "Enemy",
            [&](Object& root) {
                root.AddComponent<platform::ContactArea2D>();
                EnemyCtrl& enemy = root.AddComponent<EnemyCtrl>();
                enemy.Type = type;
                // The half-width of the hiding range: with the tutorial's target of 0.2, the enemy
                // hides from 0.2 - 0.1 = 0.1 to 0.2 + 0.1 = 0.3.
                enemy.offsetGradientValue = 0.1f;
                enemy.EnemyRenderer =
                    &root.CreateChild("Body").AddComponent<platform::SpriteRenderer>();
                // One renderer serves both as the enemy's body and as the boss picture, so the
                // same builder makes ordinary enemies and bosses.
                enemy.BossSprite = enemy.EnemyRenderer;
                enemy.BossForms = {{"form.svg", {1.0f, 1.0f}}};
                enemy.gradientValues_Bosses = {0.5f};
                made = &enemy;
            },
            active};
        engine.Instantiate(tmpl);
        return *made;
    }

    // The enemies of a pack are alike in type and settings; tests tell them apart by address, and
    // their index is the order in which they were made.
    EnemiesPack MakePack(int size) {
        EnemiesPack pack;
        for (int i = 0; i < size; ++i) {
            pack.EnemyCtrl.push_back(&MakeEnemy(Type::type1));
        }
        return pack;
    }

    // Every level draws from `levelPack`; `packSizes` lists the packs.
    LevelContentManager& MakeManager(const std::vector<int>& packSizes, int levelPack = 0) {
        std::vector<EnemiesPack> packs;
        for (const int size : packSizes) {
            packs.push_back(MakePack(size));
        }
        LevelContentManager* made = nullptr;
        const platform::Template tmpl{"LevelContentManager", [&](Object& root) {
                                          made = &root.AddComponent<LevelContentManager>();
                                          // The packs are moved into the component, so this
                                          // template is good for one Instantiate; a second one
                                          // would not get the enemies.
                                          made->_EnemiesPack = std::move(packs);
                                          // Fills an entry for each level index from 0 to
                                          // LevelsMax - 1, so a test may change CurrentLevel while
                                          // the manager is running. A test that needs another pack
                                          // for a level replaces that entry afterwards.
                                          made->_LevelsEnemiesI.assign(Variables::LevelsMax,
                                                                       LevelsEnemiesI{{levelPack}});
                                      }};
        engine.Instantiate(tmpl);
        return *made;
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Rounds instead of truncating, because a quotient such as 2.9 / 0.02 can land just under 145
    // and a plain cast would then lose a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // The enemies chosen, one entry per change of the choice, over `seconds`.
    std::vector<const EnemyCtrl*> Choices(const LevelContentManager& manager, double seconds) {
        // Looks at the choice after each frame and records it when it differs from the last entry.
        // The first frame's choice is recorded whatever it is, and picking the same enemy twice
        // running leaves a single entry, so this list cannot show repeats.
        std::vector<const EnemyCtrl*> choices;
        for (int frame = 0; frame < std::lround(seconds / kFrame); ++frame) {
            Frames(1);
            if (choices.empty() || choices.back() != manager.Enemy.Get()) {
                choices.push_back(manager.Enemy.Get());
            }
        }
        return choices;
    }

    Engine engine{QuietOptions()};
    // Kept so that a test can move the left point away. At -10 it lies 20 units from the right
    // point, and a run then takes time and can be seen in progress.
    Object* left = nullptr;
};

// ---- Choosing the next enemy --------------------------------------------------------------

TEST_F(LevelContentManagerTest, APackOfThreeRunsInTheOrderTwoZeroOne) {
    LevelContentManager& manager = MakeManager({3});
    const std::vector<EnemyCtrl*> pack = Members(manager._EnemiesPack[0]);
    const std::vector<const EnemyCtrl*> choices = Choices(manager, 8.0);
    ASSERT_GE(choices.size(), 7u);
    // The first choice, number 1, is not started.
    const std::vector<const EnemyCtrl*> expected = {pack[1], pack[2], pack[0], pack[1],
                                                    pack[2], pack[0], pack[1]};
    // Eight seconds may bring more picks than seven, so just the first seven are compared.
    EXPECT_EQ(std::vector<const EnemyCtrl*>(choices.begin(), choices.begin() + 7), expected);
}

TEST_F(LevelContentManagerTest, APackOfOneAlwaysRunsItsOnlyEnemy) {
    LevelContentManager& manager = MakeManager({1});
    const EnemyCtrl* only = manager._EnemiesPack[0].EnemyCtrl[0].Get();
    Transform::Of(*left).SetLocalPosition({-10.0f, 0.0f});
    // Long enough to get past the first choice, which is not started, and into a real run. With a
    // single enemy the choice does not change, so movement is the sign that the schedule went on.
    Seconds(1.2);
    EXPECT_EQ(manager.Enemy.Get(), only);
    EXPECT_TRUE(manager.Enemy->_EnemyIsMove());
}

TEST_F(LevelContentManagerTest, PacksShareOnePositionCounter) {
    LevelContentManager& manager = MakeManager({3, 2});
    manager._LevelsEnemiesI[2] = {{1}};
    const std::vector<EnemyCtrl*> three = Members(manager._EnemiesPack[0]);
    // Steps one frame at a time to stop right at the pick of number 2, before the next one is
    // made. The limit of 200 frames, 4 seconds, turns a wrong order into a failure instead of an
    // endless loop.
    for (int frame = 0; frame < 200 && manager.Enemy.Get() != three[2]; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(manager.Enemy.Get(), three[2]);
    // The next pick comes from the pack of two: the shared position 3 wraps to 0.
    Variables::CurrentLevel = 2;
    for (int frame = 0; frame < 200 && manager.Enemy.Get() == three[2]; ++frame) {
        Frames(1);
    }
    EXPECT_EQ(manager.Enemy.Get(), manager._EnemiesPack[1].EnemyCtrl[0].Get());
}

struct BossCase {
    int level;
    int boss;  // -1: the pack's enemy
};

TEST_F(LevelContentManagerTest, BossLevelsChooseTheirBossOnceItMaySpawn) {
    Object& sound = engine.CreateObject("SoundManager");
    auto& soundManager = sound.AddComponent<SoundManager>();
    soundManager.MusicAudio = &sound.AddComponent<platform::AudioSource>();
    soundManager.BossMusic = "boss_music";

    const BossCase cases[] = {{3, 0}, {7, 1}, {11, 2}, {5, -1}, {0, -1}};
    for (const BossCase& c : cases) {
        Variables::CurrentLevel = c.level;
        // With the flag at 1, level 0 skips its tutorial, so the last case goes straight to the
        // pack's enemy.
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        // Put back in every round, since a boss round leaves "boss_music" playing and the ordinary
        // levels after it expect "main_music".
        soundManager.MusicAudio->SetClip("main_music");
        // Raised for levels 5 and 0 as well, which shows that the flag alone brings no boss: the
        // level has to match too.
        GameController::CanSpawnBoss = true;
        LevelContentManager& manager = MakeManager({3});
        // The bosses start inactive, so finding one active after the first frame proves that the
        // choice switched it on. They are assigned before that frame because the first pick is
        // made in it.
        manager.Boss = {&MakeEnemy(Type::boss1, false), &MakeEnemy(Type::boss2, false),
                        &MakeEnemy(Type::boss3, false)};
        Frames(1);
        if (c.boss < 0) {
            EXPECT_EQ(manager.Enemy.Get(), manager._EnemiesPack[0].EnemyCtrl[1].Get()) << c.level;
            EXPECT_EQ(soundManager.MusicAudio->clip(), "main_music") << c.level;
        } else {
            EnemyCtrl* boss = manager.Boss[c.boss].Get();
            EXPECT_EQ(manager.Enemy.Get(), boss) << c.level;
            EXPECT_TRUE(boss->gameObject().activeSelf()) << c.level;
            EXPECT_EQ(soundManager.MusicAudio->clip(), "boss_music") << c.level;
            // Every later choice is the boss again; the pack's position still moves.
            const std::vector<const EnemyCtrl*> later = Choices(manager, 4.0);
            // Choices merges repeats, so one entry over 4 seconds means that no frame showed a
            // different enemy.
            EXPECT_EQ(later, std::vector<const EnemyCtrl*>{boss}) << c.level;
        }
        // The bosses go first, because the list being walked belongs to the manager and would
        // vanish with it.
        for (const auto& boss : manager.Boss) {
            engine.DestroyImmediate(boss->gameObject());
        }
        engine.DestroyImmediate(manager.gameObject());
    }
}

TEST_F(LevelContentManagerTest, TheBossFlagChangesNothingWhileItIsDown) {
    // Level 3 has a boss, as the cases above show, but SetUp left CanSpawnBoss down, so the boss
    // must stay unchosen and inactive.
    Variables::CurrentLevel = 3;
    LevelContentManager& manager = MakeManager({3});
    manager.Boss = {&MakeEnemy(Type::boss1, false)};
    const std::vector<const EnemyCtrl*> choices = Choices(manager, 3.0);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), manager.Boss[0].Get()), 0);
    EXPECT_FALSE(manager.Boss[0]->gameObject().activeSelf());
}

// ---- The tutorial of level 0 --------------------------------------------------------------

class TutorialTest : public LevelContentManagerTest {
protected:
    void SetUp() override {
        // Must run first: it sets level 1 and creates the left marker, both of which are changed
        // below.
        LevelContentManagerTest::SetUp();
        Variables::CurrentLevel = 0;
        Transform::Of(*left).SetLocalPosition({-10.0f, 0.0f});
        scrollbar = &engine.CreateObject("GradientScrollbar").AddComponent<platform::Scrollbar>();
        line = &engine.CreateObject("TextLine");
        arrow = &engine.CreateObject("TutorArrow");
        // Hidden at the start, so that seeing them active later proves the tutorial showed them.
        line->SetActive(false);
        arrow->SetActive(false);
        info = &engine.CreateObject("TextInfo").AddComponent<platform::Label>();
    }

    // Connects the controls after the manager is made, so call it before running any frame: the
    // tutorial starts in the first one.
    LevelContentManager& MakeTutorManager() {
        LevelContentManager& manager = MakeManager({2});
        manager.GradientScrollbar = scrollbar;
        manager.TextLine = line;
        manager.TutorArrow = arrow;
        manager.TextInfo = info;
        manager.targetColorValueTutor = 0.2f;
        return manager;
    }

    // Checks the condition before each frame, so one that already holds runs none. The limit of
    // 2000 frames is 40 seconds. A failed ASSERT here leaves only this helper, and the calling
    // test carries on.
    void FramesUntil(const std::function<bool()>& condition, int limit = 2000) {
        for (int frame = 0; frame < limit && !condition(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(condition());
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : engine.analytics().events()) {
            names.push_back(event.name);
        }
        return names;
    }

    platform::Scrollbar* scrollbar = nullptr;
    Object* line = nullptr;
    Object* arrow = nullptr;
    platform::Label* info = nullptr;
};

TEST_F(TutorialTest, TeachesLevelZeroOnceAndRemembersIt) {
    LevelContentManager& manager = MakeTutorManager();
    EnemyCtrl* tutor = manager._EnemiesPack[0].EnemyCtrl[1].Get();
    Frames(1);
    EXPECT_EQ(manager.Enemy.Get(), tutor);
    EXPECT_TRUE(tutor->_EnemyIsMove());
    EXPECT_FLOAT_EQ(tutor->hideGradientValueMin, 0.1f);
    EXPECT_FLOAT_EQ(tutor->hideGradientValueMax, 0.3f);
    EXPECT_FALSE(scrollbar->interactable());

    // The game slows to a stop about 2 s into the run and waits for the player.
    Seconds(1.9);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    FramesUntil([] { return Time::timeScale() == 0.0f; });
    EXPECT_TRUE(scrollbar->interactable());
    EXPECT_TRUE(line->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    // Frames still run while the time scale is 0, and the stop must hold until the player moves
    // the value.
    Frames(20);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // 0.25 lies inside the hiding range of 0.1 to 0.3. The next frame reacts to it and sets the
    // scrollbar to the target 0.2, not to the value the player reached.
    GameController::_GradientValue(0.25f);
    ASSERT_TRUE(tutor->isHideByGradient_());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.2f);
    EXPECT_FALSE(scrollbar->interactable());
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());

    FramesUntil([&] { return !tutor->_EnemyIsMove(); });
    Frames(1);
    EXPECT_TRUE(scrollbar->interactable());
    EXPECT_EQ(info->text(), LocalizedText::UpperCase(Localizator::GetTextValue("tutor0")));
    EXPECT_FALSE(info->text().empty());
    EXPECT_EQ(engine.settings().GetInt(SaveKey::TutorialIsDone(), 0), 0);

    // 2.9 and then 3.1 seconds bracket the closing text's display time of about 3 seconds; the
    // flag is saved by the time the text is gone.
    Seconds(2.9);
    EXPECT_FALSE(info->text().empty());
    Seconds(0.2);
    EXPECT_EQ(info->text(), "");
    // Reads the flag by its literal name, so a change in the key under which it is stored is
    // caught here.
    EXPECT_EQ(engine.settings().GetInt("TutorialIsDone_SaveKey0", 0), 1);
    const std::vector<std::string> names = EventNames();
    const auto sent = std::find(names.begin(), names.end(), "Тутор завершен 0");
    ASSERT_NE(sent, names.end());
    // Checked before `sent + 1` is read, since the first event could be the last in the list. The
    // two events must directly follow one another.
    ASSERT_NE(sent + 1, names.end());
    EXPECT_EQ(*(sent + 1), "TUTOR_COMPLETE_0");

    // The schedule goes on with a first choice, not started, then the runs.
    const std::vector<EnemyCtrl*> pack = Members(manager._EnemiesPack[0]);
    const std::vector<const EnemyCtrl*> choices = Choices(manager, 2.5);
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0], pack[1]);
    EXPECT_EQ(choices[1], pack[0]);
}

struct NoTutorialCase {
    const char* what;
    int level;
    int flag;
};

TEST_F(TutorialTest, OtherwiseTheScheduleStartsAtOnce) {
    const NoTutorialCase cases[] = {{"level 0 taught", 0, 1}, {"level 1", 1, 0}};
    for (const NoTutorialCase& c : cases) {
        Variables::CurrentLevel = c.level;
        engine.settings().SetInt(SaveKey::TutorialIsDone(), c.flag);
        LevelContentManager& manager = MakeTutorManager();
        Frames(1);
        EXPECT_EQ(manager.Enemy.Get(), manager._EnemiesPack[0].EnemyCtrl[1].Get()) << c.what;
        EXPECT_FALSE(manager.Enemy->_EnemyIsMove()) << c.what;
        // Runs past the point about 2 seconds in where the tutorial would have stopped the game.
        Seconds(3.0);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.what;
        EXPECT_TRUE(scrollbar->interactable()) << c.what;
        EXPECT_EQ(engine.settings().GetInt(SaveKey::TutorialIsDone(), 0), c.flag) << c.what;
        engine.DestroyImmediate(manager.gameObject());
    }
}

// ---- The speed-up -------------------------------------------------------------------------

TEST_F(LevelContentManagerTest, TheSpeedFactorRisesFromTwoToFiveAndAHalf) {
    LevelContentManager& manager = MakeManager({1});
    EXPECT_FLOAT_EQ(SpriteTilingHelper::TilingSpeedCoefficient, 2.0f);
    // The factor gains 0.1 a second: 2.0 + 10 * 0.1 = 3.0. A frame adds 0.002, so the tolerance of
    // 0.02 allows for ten frames.
    Seconds(10.0);
    EXPECT_NEAR(SpriteTilingHelper::TilingSpeedCoefficient, 3.0f, 0.02f);
    // Five seconds of frames at time scale 0 add nothing, so the rise follows game time and a
    // paused game does not speed up.
    Time::SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_NEAR(SpriteTilingHelper::TilingSpeedCoefficient, 3.0f, 0.02f);
    Time::SetTimeScale(1.0f);
    Seconds(25.0);
    EXPECT_NEAR(SpriteTilingHelper::TilingSpeedCoefficient, 5.5f, 0.02f);
    // After 65 seconds of game time the uncapped value is near 2.0 + 6.5 = 8.5, while the global
    // factor stays at the 5.5 it reached after 35.
    Seconds(30.0);
    EXPECT_FLOAT_EQ(SpriteTilingHelper::TilingSpeedCoefficient, 5.5f);
    EXPECT_GT(manager.SpeedCoefficient, 7.0f);  // only the global factor is capped

    // Puts both factors back to 2.0, and the rise starts over from there: 5 more seconds give 2.5.
    manager.ADSHandlerFinished();
    EXPECT_FLOAT_EQ(SpriteTilingHelper::TilingSpeedCoefficient, 2.0f);
    EXPECT_FLOAT_EQ(manager.SpeedCoefficient, 2.0f);
    Seconds(5.0);
    EXPECT_NEAR(SpriteTilingHelper::TilingSpeedCoefficient, 2.5f, 0.02f);
}

}  // namespace

// Enemies: the hide test and its windows, type2's switch, type3's stages, boss forms, the
// type4 sweep, runs and arrival, contacts with the hero, the rune fade and boss2's minions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "enemies/enemy_ctrl.h"
#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/character_ctrl.h"
#include "play/game_controller.h"
#include "play/sprite_tiling_helper.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::SpriteRenderer;
using platform::Transform;
using platform::Vector2;
using Type = EnemyCtrl::EnemyType;

// Drives enemies through a real engine at a fixed 50 frames a second and reads the outcome from
// their public fields. A test builds an enemy from a template, starts a run with EnemyMove, sets
// the grey level with Drag and lets time pass with Frames or Seconds. An enemy is hidden while
// that level lies in the window around its own grey. The level and the speed factor are statics
// shared by the whole program, so the fixture sets them before each test. The contact tests add a
// game controller and a hero, and call the enemy's trigger handler directly.
constexpr double kFrame = 1.0 / 50.0;

// The defaults let a test write {} for a type1 enemy with a window reaching 0.1 to either side, or
// name just the first few values.
struct EnemySetup {
    EnemySetup(Type kind = Type::type1, float window = 0.1f, int stageCount = 0,
               std::vector<float> greys = {})
        : type(kind), offset(window), stages(stageCount), bossGreys(std::move(greys)) {}

    Type type;
    float offset;
    int stages;
    std::vector<float> bossGreys;  // one form per grey
};

class EnemyCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics keep their value from one test to the next, so each test starts from these two.
        // The expected speeds further down hold for a factor of 2.
        GameController::gradientValue = 0.5f;
        SpriteTilingHelper::TilingSpeedCoefficient = 2.0f;
        // The two markers stand 20 units apart, and runs go from the right one to the left one.
        // Tests that need a run to end at once move the left marker onto the right.
        right = &Marker("RightPoint", Variables::RightPoint_Tag, {10.0f, 0.0f});
        left = &Marker("LeftPoint", Variables::LeftPoint_Tag, {-10.0f, 0.0f});
    }

    Object& Marker(std::string name, std::string_view tag, Vector2 at) {
        Object& marker = engine.CreateObject(std::move(name));
        marker.SetTag(std::string(tag));
        Transform::Of(marker).SetLocalPosition(at);
        return marker;
    }

    // Built from a template, so the fields are set before the creation step reads them.
    EnemyCtrl& MakeEnemy(const EnemySetup& setup, bool active = true) {
        // Filled in by the build function while Instantiate runs, which is why the pointer can be
        // followed right after that call.
        EnemyCtrl* made = nullptr;
        const platform::Template tmpl{
            "Enemy",
            [&](Object& root) {
                // Well to the right of the right marker, so a run that failed to place the enemy
                // at its start would show in the positions.
                Transform::Of(root).SetLocalPosition({20.0f, 0.0f});
                root.AddComponent<platform::ContactArea2D>();
                EnemyCtrl& enemy = root.AddComponent<EnemyCtrl>();
                enemy.Type = setup.type;
                enemy.offsetGradientValue = setup.offset;
                enemy.EnemyRenderer = &root.CreateChild("Body").AddComponent<SpriteRenderer>();
                enemy.RuneSprt = &root.CreateChild("Rune").AddComponent<SpriteRenderer>();
                for (int i = 0; i < setup.stages; ++i) {
                    enemy.EnemyStagesRenders.push_back(
                        &root.CreateChild("Stage" + std::to_string(i))
                             .AddComponent<SpriteRenderer>());
                }
                for (std::size_t i = 0; i < setup.bossGreys.size(); ++i) {
                    // Form i and grey i belong together: bossStage indexes both lists, so they are
                    // built to the same length.
                    enemy.BossForms.push_back({"form" + std::to_string(i) + ".svg", {1, 1}});
                }
                enemy.gradientValues_Bosses = setup.bossGreys;
                // Form pictures and greys land on one renderer, so a test can read either from
                // EnemyRenderer or BossSprite.
                enemy.BossSprite = enemy.EnemyRenderer;
                made = &enemy;
            },
            active};
        engine.Instantiate(tmpl);
        return *made;
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Rounds to whole frames instead of cutting off: 0.96 s is 48 frames even if the division
    // gives a hair less than 48. A span that is no multiple of 0.02 s goes to the nearest frame,
    // so 7.243 s becomes 362 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    static Vector2 PositionOf(const EnemyCtrl& enemy) {
        return Transform::Of(enemy.gameObject()).position();
    }

    // The offset is half the window's width: a grey of 0.5 with an offset of 0.1 gives 0.4 to 0.6.
    // The comparison allows for float rounding.
    static void ExpectWindowAround(const EnemyCtrl& enemy, float grey) {
        EXPECT_FLOAT_EQ(enemy.hideGradientValueMin, grey - enemy.offsetGradientValue);
        EXPECT_FLOAT_EQ(enemy.hideGradientValueMax, grey + enemy.offsetGradientValue);
    }

    // The grey level the player would set, told to every subscriber.
    static void Drag(float value) { GameController::_GradientValue(value); }

    Engine engine{QuietOptions()};
    Object* right = nullptr;
    Object* left = nullptr;
};

// ---- Hide test and windows ----------------------------------------------------------------

struct HideCase {
    const char* what;
    Type type;
    // Half the window's width, on either side of grey.
    float offset;
    float grey;
    // The level the player drags to, tested against the window around grey.
    float gradient;
    bool hidden;
};

TEST_F(EnemyCtrlTest, HideTestIsInsideTheWindowBothEndsIncluded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const HideCase cases[] = {
        {"centre", Type::type1, 0.1f, 0.4f, 0.4f, true},
        {"lower end", Type::type1, 0.25f, 0.5f, 0.25f, true},
        {"upper end", Type::type0, 0.25f, 0.5f, 0.75f, true},
        {"just below", Type::type1, 0.1f, 0.4f, 0.29f, false},
        {"just above", Type::type2, 0.1f, 0.4f, 0.51f, false},
        {"zero width, exact", Type::type1, 0.0f, 0.3f, 0.3f, true},
        {"zero width, off", Type::type1, 0.0f, 0.3f, 0.31f, false},
        {"window below 0", Type::type4, 0.05f, 0.01f, 0.0f, true},
        {"window above 1", Type::boss2mini, 0.05f, 0.99f, 1.0f, true},
        {"not a number", Type::type1, 0.5f, 0.5f, nan, false},
        {"boss2 plain test", Type::boss2, 0.1f, 0.6f, 0.65f, true},
    };
    for (const HideCase& c : cases) {
        EnemyCtrl& enemy = MakeEnemy({c.type, c.offset});
        enemy.SetColor(c.grey);
        Drag(c.gradient);
        EXPECT_EQ(enemy.isHideByGradient_(), c.hidden) << c.what;
        EXPECT_EQ(enemy.alphaTarget(), c.hidden ? 1.0f : 0.0f) << c.what;
        engine.DestroyImmediate(enemy.gameObject());
    }
}

TEST_F(EnemyCtrlTest, SetColorKeepsTheWindowUnclippedAndPaintsTheGrey) {
    // With a grey of 0.01 and an offset of 0.05 the lower end is -0.04. Clipping it to 0 would
    // break the rule that the window is the grey plus and minus the offset.
    EnemyCtrl& enemy = MakeEnemy({Type::type1, 0.05f});
    enemy.SetColor(0.01f);
    EXPECT_FLOAT_EQ(enemy.hideGradientValueMin, -0.04f);
    EXPECT_FLOAT_EQ(enemy.hideGradientValueMax, 0.06f);
    EXPECT_EQ(enemy.EnemyRenderer->color(), Color::Grey(0.01f));
}

TEST_F(EnemyCtrlTest, Boss2ShowsItsStartColourWhileMinionsAreLeft) {
    // Left inactive, so the creation step has not run and the start colour assigned next is the
    // one SetColor finds.
    EnemyCtrl& boss = MakeEnemy({Type::boss2, 0.1f}, false);
    boss.boss2StartColor = {0.6f, 0.1f, 0.1f, 1.0f};
    boss.SetColor(0.3f);
    EXPECT_EQ(boss.EnemyRenderer->color(), boss.boss2StartColor);
    ExpectWindowAround(boss, 0.3f);
    // With no minions left the same call paints the grey. The window followed the grey in both
    // cases; just the paint was held back.
    boss.minionCount = 0;
    boss.SetColor(0.3f);
    EXPECT_EQ(boss.EnemyRenderer->color(), Color::Grey(0.3f));
}

TEST_F(EnemyCtrlTest, EnemiesLeaveTheGradientListWhenDestroyed) {
    // Compared with a count taken beforehand, since the list is static and need not be empty when
    // the test begins.
    const std::size_t before = GameController::GradientValueIsChangedDel.size();
    EnemyCtrl& enemy = MakeEnemy({});
    EXPECT_EQ(GameController::GradientValueIsChangedDel.size(), before + 1);
    // An enemy that stayed in the list would be called after it was freed, at the next change of
    // the grey level.
    engine.DestroyImmediate(enemy.gameObject());
    EXPECT_EQ(GameController::GradientValueIsChangedDel.size(), before);
}

// ---- Greys of a run -----------------------------------------------------------------------

TEST_F(EnemyCtrlTest, EveryRunDrawsGreysInTheirRanges) {
    // Marker on marker: each run ends inside its own EnemyMove call.
    Transform::Of(*left).SetLocalPosition({10.0f, 0.0f});
    EnemyCtrl& enemy = MakeEnemy({Type::type1, 0.1f});
    for (int run = 0; run < 200; ++run) {
        enemy.EnemyMove();
        // EnemyMove does nothing during a run, so if one were still going the next turn of the
        // loop would check the old greys again and prove nothing.
        ASSERT_FALSE(enemy._EnemyIsMove());
        EXPECT_GE(enemy.targetHideGradientValue, 0.01f);
        EXPECT_LE(enemy.targetHideGradientValue, 0.99f);
        // The second grey comes from the light half and the third from the dark half, while the
        // first may fall anywhere in 0.01 to 0.99.
        EXPECT_GE(enemy.targetHideGradientValue_second, 0.51f);
        EXPECT_LE(enemy.targetHideGradientValue_second, 0.99f);
        EXPECT_GE(enemy.targetHideGradientValue_third, 0.01f);
        EXPECT_LE(enemy.targetHideGradientValue_third, 0.49f);
        // For type1 the first grey is the one that sets the window; the other two are drawn all
        // the same.
        ExpectWindowAround(enemy, enemy.targetHideGradientValue);
    }
}

TEST_F(EnemyCtrlTest, Type2SwitchesFromItsThirdToItsSecondGreyAfterOneSecond) {
    EnemyCtrl& enemy = MakeEnemy({Type::type2, 0.05f});
    enemy.EnemyMove();
    ExpectWindowAround(enemy, enemy.targetHideGradientValue_third);
    Drag(enemy.targetHideGradientValue_third);
    EXPECT_TRUE(enemy.isHideByGradient_());
    // 48 frames bring the run to 0.96 s and the next five to 1.06 s. The switch at one second
    // falls between the two checks, whichever exact frame it lands on.
    Seconds(0.96);
    ExpectWindowAround(enemy, enemy.targetHideGradientValue_third);
    Seconds(0.1);
    ExpectWindowAround(enemy, enemy.targetHideGradientValue_second);
    EXPECT_EQ(enemy.EnemyRenderer->color(), Color::Grey(enemy.targetHideGradientValue_second));
    // Hidden by the darker grey, seen once the lighter one is its window.
    EXPECT_FALSE(enemy.isHideByGradient_());
}

// ---- Stages and forms ---------------------------------------------------------------------

TEST_F(EnemyCtrlTest, Type3IsHiddenOnlyAfterEveryStageIsMatched) {
    EnemyCtrl& enemy = MakeEnemy({Type::type3, 0.01f, 3});
    enemy.EnemyMove();
    const auto shown = [&] {
        std::vector<bool> flags;
        for (const auto& stage : enemy.EnemyStagesRenders) {
            flags.push_back(stage->enabled());
        }
        return flags;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    const float greys[] = {enemy.targetHideGradientValue, enemy.targetHideGradientValue_second,
                           enemy.targetHideGradientValue_third};
    const std::vector<bool> expectedShown[] = {
        {false, true, false}, {false, false, true}, {false, false, true}};
    for (int match = 0; match < 3; ++match) {
        enemy.SetAlphaTarget(1.0f);
        Drag(greys[match]);
        EXPECT_EQ(enemy.enemyStage, match + 1);
        EXPECT_FALSE(enemy.isHideByGradient_()) << "match " << match;
        EXPECT_EQ(enemy.alphaTarget(), 0.0f);
        EXPECT_EQ(shown(), expectedShown[match]) << "match " << match;
    }
    ExpectWindowAround(enemy, enemy.targetHideGradientValue_third);
    Drag(enemy.targetHideGradientValue_third);
    EXPECT_TRUE(enemy.isHideByGradient_());

    // A new run paints the old (clamped) stage picture with its first grey, then shows stage 0.
    Transform::Of(*left).SetLocalPosition({10.0f, 0.0f});
    enemy._EnemyIsMove(false);
    enemy.EnemyMove();
    EXPECT_EQ(enemy.EnemyStagesRenders[2]->color(), Color::Grey(enemy.targetHideGradientValue));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(enemy.enemyStage, 0);
}

TEST_F(EnemyCtrlTest, BossFormsAdvanceOnMatchesAndOnlyTheLastHides) {
    EnemyCtrl& boss = MakeEnemy({Type::boss1, 0.02f, 0, {0.5f, 0.8f, 0.2f}});
    EXPECT_EQ(boss.BossSprite->sprite().art, "form0.svg");
    ExpectWindowAround(boss, 0.5f);
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);

    Drag(0.5f);
    EXPECT_EQ(boss.bossStage, 1);
    EXPECT_FALSE(boss.isHideByGradient_());
    EXPECT_EQ(boss.BossSprite->sprite().art, "form1.svg");
    ExpectWindowAround(boss, 0.8f);
    Drag(0.3f);  // outside: no advance
    EXPECT_EQ(boss.bossStage, 1);
    Drag(0.8f);
    EXPECT_EQ(boss.bossStage, 2);
    EXPECT_FALSE(boss.isHideByGradient_());
    EXPECT_EQ(boss.alphaTarget(), 0.0f);
    Drag(0.2f);
    EXPECT_EQ(boss.bossStage, 2);
    EXPECT_TRUE(boss.isHideByGradient_());

    EnemyCtrl& single = MakeEnemy({Type::boss3, 0.02f, 0, {0.4f}});
    Drag(0.4f);
    EXPECT_EQ(single.bossStage, 0);
    EXPECT_TRUE(single.isHideByGradient_());
}

// ---- The type4 sweep ----------------------------------------------------------------------

TEST_F(EnemyCtrlTest, Type4SweepsUpAndDownWithTheGameClock) {
    // No run is started before the sweep is measured: the grey follows the clock from creation on.
    EnemyCtrl& enemy = MakeEnemy({Type::type4, 0.05f});
    // The triangle wave: 0 at 0 s, 1 at 10 s, back to 0 at 20 s.
    const struct {
        double at;
        float grey;
    } points[] = {{7.0, 0.7f}, {10.0, 1.0f}, {13.0, 0.7f}, {20.0, 0.0f}, {25.0, 0.5f}};
    for (const auto& point : points) {
        // The wait is worked out from the clock, not from the previous point, so rounding does not
        // add up. From 7 s to 10 s, for instance, it is 150 frames.
        Seconds(point.at - platform::Time::time());

        EXPECT_NEAR(platform::Time::time(), point.at, 1e-3);
        EXPECT_NEAR(enemy.targetHideGradientValue, point.grey, 1e-3) << point.at;
        ExpectWindowAround(enemy, enemy.targetHideGradientValue);
    }
    // Its run keeps the swept grey.
    const float swept = enemy.targetHideGradientValue;
    enemy.EnemyMove();
    // Other kinds draw a new first grey when a run starts; here the value must survive that call.
    EXPECT_FLOAT_EQ(enemy.targetHideGradientValue, swept);
}

// ---- Runs ---------------------------------------------------------------------------------

struct SpeedCase {
    Type type;
    float unitsPerSecond;  // at a global factor of 2
};

TEST_F(EnemyCtrlTest, RunsMoveAtTheirKindsSpeedTowardTheLeftPoint) {
    const SpeedCase cases[] = {{Type::type1, 2.8f},
                               {Type::type0, 2.8f},
                               {Type::type2, 2.24f},
                               {Type::type3, 2.24f},
                               {Type::boss2, 0.42f}};
    // The first step inside EnemyMove uses the last frame's duration, which is there to be used
    // once a frame has run.
    Frames(1);
    for (const SpeedCase& c : cases) {
        EnemyCtrl& enemy = MakeEnemy({c.type, 0.1f});
        enemy.EnemyMove();
        // Placed at the right point, then the first step, taken at once, with the last frame's
        // time.
        const float start = PositionOf(enemy).x;
        // For type1 the step is 2.8 × 0.02 = 0.056, so the enemy is expected at 9.944 and not at
        // 10.
        EXPECT_NEAR(start, 10.0f - c.unitsPerSecond * kFrame, 1e-4);
        Seconds(1.0);
        // Fifty steps from the measured start, so the distance in units equals the speed. One
        // second is also well short of the 4.5 s after which boss2 halts.
        EXPECT_NEAR(start - PositionOf(enemy).x, c.unitsPerSecond, 1e-3)
            << static_cast<int>(c.type);
        engine.DestroyImmediate(enemy.gameObject());
    }
}

TEST_F(EnemyCtrlTest, ARunEndsWithinCloseDistanceOfTheLeftPointInThePlane) {
    EnemyCtrl& enemy = MakeEnemy({});
    const auto* collider = enemy.gameObject().GetComponent<platform::ContactArea2D>();
    // Contacts are off outside a run; the collider is switched on by EnemyMove and off again at
    // arrival.
    EXPECT_FALSE(collider->enabled());
    enemy.EnemyMove();
    EXPECT_TRUE(enemy._EnemyIsMove());
    EXPECT_TRUE(collider->enabled());
    // A second call changes nothing.
    Frames(5);
    // A restarted run would put the enemy back near the right point, so an unchanged position
    // shows the second call was ignored.
    const Vector2 before = PositionOf(enemy);
    enemy.EnemyMove();
    EXPECT_EQ(PositionOf(enemy), before);

    // The whole way of 20 units at 2.8 a second takes about 7.14 s. The extra tenth covers
    // rounding to frames, and five frames have already been run.
    Seconds(20.0 / 2.8 + 0.1);
    EXPECT_FALSE(enemy._EnemyIsMove());
    EXPECT_FALSE(collider->enabled());
    const Vector2 arrival = PositionOf(enemy);
    EXPECT_LE(std::abs(arrival.x - (-10.0f)), enemy.closeDistance);
    // Further frames must not move an enemy whose run has ended.
    Frames(10);
    EXPECT_EQ(PositionOf(enemy), arrival);
}

TEST_F(EnemyCtrlTest, FrozenTimeHoldsRunsButKeepsTheirHideTest) {
    EnemyCtrl& enemy = MakeEnemy({Type::type1, 0.05f});
    enemy.EnemyMove();
    // Frames still run at scale 0 but carry no game time, so each step has length zero.
    platform::Time::SetTimeScale(0.0f);
    const Vector2 at = PositionOf(enemy);
    // Set without telling anyone: only the run's own test can notice.
    GameController::gradientValue = enemy.targetHideGradientValue;
    Frames(3);
    EXPECT_EQ(PositionOf(enemy), at);
    EXPECT_TRUE(enemy.isHideByGradient_());
    // A failed EXPECT does not leave the test, so this line is reached and the clock does not stay
    // frozen.
    platform::Time::SetTimeScale(1.0f);
}

// ---- Contacts -----------------------------------------------------------------------------

class EnemyContactTest : public EnemyCtrlTest {
protected:
    void SetUp() override {
        // Places the markers and sets the shared statics first, as the enemies made by the tests
        // depend on them.
        EnemyCtrlTest::SetUp();
        // Enemies report to the controller they find when they are created.
        controller = &engine.CreateObject("GameController").AddComponent<GameController>();
        Object& root = engine.CreateObject("Hero");
        // Enemies react to this tag; OtherTagsAreIgnored takes it away to show that nothing else
        // about the hero counts.
        root.SetTag("Character");
        hero = &root.AddComponent<CharacterCtrl>();
        hero->FaceAnimator = &root.AddComponent<platform::Animator>();
        part = &root.AddComponent<SpriteRenderer>();
        hero->SpriteParts.push_back(part);
        // Lets the controller and the hero go through their start steps before a contact is
        // reported to them.
        Frames(1);
    }

    EnemyCtrl& RunningEnemy(Type type, bool hidden) {
        EnemyCtrl& enemy = MakeEnemy({type, 0.01f});
        enemy.EnemyMove();
        // The window is 0.02 wide. Around a grey of 0.5 it is 0.49 to 0.51, and the two levels are
        // 0.495, just inside, and 0.71, outside. The window must be read after EnemyMove, which
        // draws the grey.
        Drag(hidden ? enemy.hideGradientValueMin + 0.005f : enemy.hideGradientValueMax + 0.2f);
        EXPECT_EQ(enemy.isHideByGradient_(), hidden);
        return enemy;
    }

    bool ColliderOn(const EnemyCtrl& enemy) const {
        return enemy.gameObject().GetComponent<platform::ContactArea2D>()->enabled();
    }

    GameController* controller = nullptr;
    CharacterCtrl* hero = nullptr;
    SpriteRenderer* part = nullptr;
};

TEST_F(EnemyContactTest, AVisibleEnemyHurtsTheHeroOnce) {
    // With stars in hand the contact costs one of them and the level goes on.
    controller->starsCount = 3;
    EnemyCtrl& enemy = RunningEnemy(Type::type1, false);
    enemy.OnTriggerEnter2D(hero->gameObject());
    EXPECT_EQ(controller->starsCount, 2);
    // Switching the collider off is what limits a run to one contact.
    EXPECT_FALSE(ColliderOn(enemy));
    EXPECT_FALSE(hero->FaceAnimator->IsTriggerSet("RuneReaction"));
    // The blink is drawn over frames, so nothing can be seen of it straight after the contact.
    Frames(2);
    EXPECT_LT(part->color().a, 1.0f);   // the blink began
    EXPECT_TRUE(enemy._EnemyIsMove());  // the run goes on
}

TEST_F(EnemyContactTest, AHiddenEnemyPaysARuneAndMakesTheHeroSmile) {
    EnemyCtrl& enemy = RunningEnemy(Type::type1, true);
    enemy.OnTriggerEnter2D(hero->gameObject());
    EXPECT_EQ(controller->runeCount, 1);
    EXPECT_FALSE(ColliderOn(enemy));
    EXPECT_FALSE(enemy.RuneSprt->enabled());
    EXPECT_TRUE(hero->FaceAnimator->IsTriggerSet("RuneReaction"));
    // The collected enemy's speed is set anew by the contact; the collider and the rune picture go
    // off with it.
    EXPECT_FLOAT_EQ(enemy.moveSpeed, 2.0f);
    Frames(2);
    EXPECT_EQ(part->color().a, 1.0f);  // no blink
}

TEST_F(EnemyContactTest, AHiddenBossHurriesOffAtTheBaseSpeed) {
    // One form is enough here, since the last form is the one that can hide.
    EnemyCtrl& boss = MakeEnemy({Type::boss1, 0.01f, 0, {0.5f}});
    boss.EnemyMove();
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);
    Drag(boss.targetHideGradientValue);
    ASSERT_TRUE(boss.isHideByGradient_());
    boss.OnTriggerEnter2D(hero->gameObject());
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.baseMoveSpeed);
}

TEST_F(EnemyContactTest, PassesCountAndReportsAfterTheLevelEndedAreIgnored) {
    // Marker on marker: a run ends inside the call that starts it.
    Transform::Of(*left).SetLocalPosition({10.0f, 0.0f});
    EnemyCtrl& passing = MakeEnemy({Type::type1, 0.1f});
    passing.EnemyMove();
    // The run ended at the left point without a contact, and that is what counts as an avoided
    // enemy.
    EXPECT_EQ(controller->avoidEnemy, 1);
    // Moved back, because the enemies made next must still be running when they touch the hero.
    Transform::Of(*left).SetLocalPosition({-10.0f, 0.0f});

    // No star and no revive left: this contact ends the level.
    controller->starsCount = 0;
    controller->FirstGameOver = false;
    EnemyCtrl& last = RunningEnemy(Type::type1, false);
    last.OnTriggerEnter2D(hero->gameObject());
    ASSERT_TRUE(controller->levelEnded());

    // Hidden, so before the level's end this contact would have paid a rune and triggered the
    // smile.
    EnemyCtrl& late = RunningEnemy(Type::type1, true);
    late.OnTriggerEnter2D(hero->gameObject());
    EXPECT_EQ(controller->runeCount, 0);
    EXPECT_FALSE(hero->FaceAnimator->IsTriggerSet("RuneReaction"));
    // Lets the next run end inside its own call again. It arrives as before, but the count stays
    // at 1.
    Transform::Of(*left).SetLocalPosition({10.0f, 0.0f});
    passing.EnemyMove();
    EXPECT_FALSE(passing._EnemyIsMove());
    EXPECT_EQ(controller->avoidEnemy, 1);
}

TEST_F(EnemyContactTest, OtherTagsAreIgnored) {
    EnemyCtrl& enemy = RunningEnemy(Type::type1, true);
    hero->gameObject().SetTag("Untagged");
    enemy.OnTriggerEnter2D(hero->gameObject());
    // The collider stays on, so the run's one contact is not used up by a stranger.
    EXPECT_TRUE(ColliderOn(enemy));
    EXPECT_TRUE(enemy.RuneSprt->enabled());
    EXPECT_FALSE(hero->FaceAnimator->IsTriggerSet("RuneReaction"));
    EXPECT_EQ(controller->runeCount, 0);
}

// ---- Rune fade ----------------------------------------------------------------------------

TEST_F(EnemyCtrlTest, TheRuneFadesTowardItsTargetAndHoldsInFrozenTime) {
    EnemyCtrl& enemy = MakeEnemy({Type::type1, 0.1f});
    enemy.SetColor(0.5f);
    Drag(0.5f);
    Frames(1);
    // One step covers 20 × frame time of the way: 0.4 at 50 frames a second.
    EXPECT_NEAR(enemy.RuneSprt->color().a, 0.4f, 1e-4);
    // Each step leaves 0.6 of the remaining way. After 31 steps in all that is about 0.0000001,
    // far below the tolerance.
    Frames(30);
    EXPECT_NEAR(enemy.RuneSprt->color().a, 1.0f, 1e-4);
    // Outside 0.4 to 0.6, so the target turns to 0 while the opacity itself is still near 1.
    Drag(0.9f);
    platform::Time::SetTimeScale(0.0f);
    // At scale 0 a step covers none of the way, so the rune holds although its target has changed.
    Frames(5);
    EXPECT_NEAR(enemy.RuneSprt->color().a, 1.0f, 1e-4);
    platform::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_NEAR(enemy.RuneSprt->color().a, 0.0f, 1e-4);
}

TEST_F(EnemyCtrlTest, TheRuneFadeTakesEveryStepOfItsEasingAlsoAfterItHasSettled) {
    // The easing stops a few rounding steps short of its target and stays there; a new target,
    // a longer frame or a frozen one must each give exactly the steps the easing gives.
    struct Phase {
        const char* what;
        float grey;
        double frameSeconds;
        float timeScale;
        int frames;
    };
    const Phase phases[] = {
        {"hidden: fades in and settles just under 1", 0.5f, 1.0 / 60, 1.0f, 300},
        {"a longer frame moves the settled fade on", 0.5f, 1.0 / 25, 1.0f, 40},
        {"a shorter frame leaves it", 0.5f, 1.0 / 120, 1.0f, 40},
        {"seen: fades out to the smallest values", 0.9f, 1.0 / 60, 1.0f, 600},
        {"a step that covers the whole way lands on the target", 0.5f, 1.0 / 15, 1.0f, 5},
        {"frozen time holds it", 0.9f, 1.0 / 60, 0.0f, 20},
        {"time runs again", 0.9f, 1.0 / 60, 1.0f, 60},
        {"hidden again at a slow rate", 0.5f, 1.0 / 60, 0.25f, 200},
    };
    EnemyCtrl& enemy = MakeEnemy({Type::type1, 0.1f});
    enemy.SetColor(0.5f);
    Frames(1);
    float expected = enemy.RuneSprt->color().a;
    for (const Phase& phase : phases) {
        Drag(phase.grey);
        platform::Time::SetTimeScale(phase.timeScale);
        for (int frame = 0; frame < phase.frames; ++frame) {
            const float target = enemy.alphaTarget();
            engine.Frame(phase.frameSeconds);
            const float step = std::min(1.0f, 20.0f * platform::Time::deltaTime());
            expected += (target - expected) * step;
            ASSERT_EQ(enemy.RuneSprt->color().a, expected) << phase.what << ", frame " << frame;
        }
    }
    platform::Time::SetTimeScale(1.0f);
}

// ---- Boss2 and its minion -----------------------------------------------------------------

TEST_F(EnemyCtrlTest, Boss2HaltsAfterFourAndAHalfSecondsAndSendsTenMinions) {
    EnemyCtrl& minion = MakeEnemy({Type::boss2mini, 0.1f});
    // Created inactive so that the minion, its start point and the animator can be attached before
    // the boss wakes.
    EnemyCtrl& boss = MakeEnemy({Type::boss2, 0.1f}, false);
    boss.Minion = &minion;
    Object& start = boss.gameObject().CreateChild("minionStartPoint");
    Transform::Of(start).SetLocalPosition({-1.0f, 0.0f});
    boss.minionStartPoint = &start;
    auto& animator = boss.gameObject().AddComponent<platform::Animator>();
    // The boss wakes here, with everything it needs already attached.
    boss.gameObject().SetActive(true);
    boss.EnemyMove();
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);

    // 4.4 s and 4.6 s enclose the halt at 4.5 s, so the test does not hang on one exact frame.
    Seconds(4.4);
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);
    EXPECT_FALSE(minion._EnemyIsMove());
    Seconds(0.2);
    EXPECT_FLOAT_EQ(boss.moveSpeed, 0.0f);
    // Halting sets the speed to 0 but does not end the run; that is how the boss can walk on later
    // without a new EnemyMove.
    EXPECT_TRUE(boss._EnemyIsMove());
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));

    int releases = 0;
    bool wasRunning = false;
    // Until the boss walks on again.
    for (int frame = 0; frame < 10000 && boss.moveSpeed == 0.0f; ++frame) {
        // The loop has a limit of 10000 frames, or 200 s, so a boss that never walked on would
        // fail the checks below and not hang the test.
        Frames(1);
        // Counts the change from standing to running. A run lasts many frames, so counting the
        // running state itself would give far too many.
        if (minion._EnemyIsMove() && !wasRunning) {
            ++releases;
            // Each run starts where the boss stands, not at the right point.
            EXPECT_LT(PositionOf(minion).x, PositionOf(boss).x);
        }
        // Has to come after the comparison, which needs the state of the frame before.
        wasRunning = minion._EnemyIsMove();
    }
    EXPECT_EQ(releases, 10);
    EXPECT_EQ(boss.minionCount, 0);
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);
    // The start colour gives way to the grey of the run once the last minion is spent.
    EXPECT_EQ(boss.EnemyRenderer->color(), Color::Grey(boss.targetHideGradientValue));
}

// The attack's short wind-up may outlive the minion: the boss then walks on without it.
TEST_F(EnemyCtrlTest, Boss2WhoseMinionIsDestroyedDuringTheWindUpWalksOn) {
    EnemyCtrl& minion = MakeEnemy({Type::boss2mini, 0.1f});
    EnemyCtrl& boss = MakeEnemy({Type::boss2, 0.1f}, false);
    boss.Minion = &minion;
    boss.minionStartPoint = &boss.gameObject().CreateChild("minionStartPoint");
    boss.gameObject().AddComponent<platform::Animator>();
    boss.gameObject().SetActive(true);
    boss.EnemyMove();
    Seconds(4.6);
    ASSERT_FLOAT_EQ(boss.moveSpeed, 0.0f);
    // The boss has halted but its wind-up is not over, which is the moment the test is after.
    ASSERT_FALSE(minion._EnemyIsMove());

    // Takes effect at the end of the next frame, still inside the wind-up.
    engine.Destroy(minion.gameObject());
    Seconds(0.5);
    // The boss's reference reads as null once the minion is gone, and that is how the boss can
    // tell.
    EXPECT_EQ(boss.Minion, nullptr);
    // No minion was released, so none is taken off the count, and still the boss gets its walking
    // speed back.
    EXPECT_EQ(boss.minionCount, 10);
    EXPECT_FLOAT_EQ(boss.moveSpeed, boss.bossMoveSpeed);
    EXPECT_TRUE(boss._EnemyIsMove());
}

}  // namespace

// One level on the play screen: the countdown, counting passes, stars, the win and lose
// sequences with what they store, the rating prompt, pause and the navigation buttons.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_ctrl.h"
#include "frontend/rate.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/world/animator.h"
#include "play_screen_fixture.h"

namespace {

using Stars = std::vector<std::string>;

// ---- Countdown ------------------------------------------------------------------------------

TEST_F(PlayScreenTest, CountdownFreezesGameTimeForFourRealSeconds) {
    // Level 1 is opened and left in its countdown, so the first samples below are taken before a
    // step of it has passed.
    OpenStill(1);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(controller->StartDelayTimer->text(), "");
    const double frozenAt = engine.clock().time();
    // The extra 0.05 puts each sample just after a step instead of on its edge: the text is read
    // at 1.05, 2.05, 3.05 and 4.05 real seconds, giving 3, 2, 1 and START.
    RealSeconds(1.05);
    EXPECT_EQ(controller->StartDelayTimer->text(), "3");
    RealSeconds(1.0);
    EXPECT_EQ(controller->StartDelayTimer->text(), "2");
    RealSeconds(1.0);
    EXPECT_EQ(controller->StartDelayTimer->text(), "1");
    // An exact comparison is right here: with a time scale of 0 each frame adds nothing to the
    // game clock, so not even a rounding difference can build up over these three seconds.
    EXPECT_EQ(engine.clock().time(), frozenAt);
    RealSeconds(1.0);
    EXPECT_EQ(controller->StartDelayTimer->text(), "START");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(
        controller->StartDelayTimer->gameObject().GetComponent<platform::Animator>()->enabled());
    // The scale is back at 1, but the game clock moves only when a frame runs, so one frame is
    // needed before the comparison.
    Frames(1);
    EXPECT_GT(engine.clock().time(), frozenAt);
}

TEST_F(PlayScreenTest, StartStepFillsTheHudAndPlacesTheChosenHero) {
    // Chosen before the screen opens, because the start step places the hero then; a later change
    // would not reach the object checked below.
    Variables::CurrentCharacter = 4;
    OpenStill(2);
    EXPECT_EQ(controller->starsCount, 3);
    EXPECT_EQ(Pictures(controller->Stars), (Stars{"on", "on", "on"}));
    EXPECT_EQ(controller->SoulRuneCount->text(), "0");
    EXPECT_EQ(controller->ProgresSlider->maxValue(), 9.0f);
    EXPECT_TRUE(engine.FindObjectOfType<SoundManager>()->MusicAudio->isPlaying());
    const platform::Object* hero = engine.FindWithTag("Character");
    ASSERT_NE(hero, nullptr);
    // The chosen number goes into the object's name unchanged, 4 giving vellor_4.
    EXPECT_EQ(hero->name(), "vellor_4");
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_FALSE(GameController::CanSpawnBoss);
}

// ---- Passes and progress --------------------------------------------------------------------

TEST_F(PlayScreenTest, PassesCountAndReleaseTheBossOneShortOfTheTarget) {
    OpenStill(3);
    PastCountdown();
    // The target is read from the controller rather than written out, so the test follows a change
    // of the level's tuning. With a target of 10, the passes below would take the count to 8,
    // leave it at 8 for the minion, and then bring it to 9, where the boss is released.
    const int target = controller->avoidEnemyTarget[3];
    Pass(target - 2);
    EXPECT_FALSE(GameController::CanSpawnBoss);
    Pass(1, EnemyType::boss2mini);  // minions do not count
    EXPECT_EQ(controller->avoidEnemy, target - 2);
    EXPECT_EQ(controller->AvoidEnemyCountDebug->text(), std::to_string(target - 2));
    Pass(1);
    EXPECT_TRUE(GameController::CanSpawnBoss);
    EXPECT_EQ(controller->AvoidEnemyCountDebug->text(), std::to_string(target - 1));
    EXPECT_FALSE(controller->levelEnded());
    // The bar glides towards the count instead of jumping. After 30 frames it must have left 0 but
    // not yet have reached target - 1, which the two strict comparisons pin down.
    Frames(30);
    EXPECT_GT(controller->ProgresSlider->value(), 0.0f);
    EXPECT_LT(controller->ProgresSlider->value(), static_cast<float>(target - 1));
    // The boss's own pass is the one that completes the target, so the level ends here and not at
    // the release.
    Pass(1, EnemyType::boss1);
    EXPECT_TRUE(controller->levelEnded());
}

// The bar's glide runs on game time. Passes reported during the countdown therefore leave it at 0,
// however much real time goes by.
TEST_F(PlayScreenTest, ProgressBarStandsStillWhileGameTimeIsFrozen) {
    OpenStill(1);
    Pass(3);
    RealSeconds(1.0);
    EXPECT_EQ(controller->ProgresSlider->value(), 0.0f);
}

TEST_F(PlayScreenTest, EndlessModeHidesProgressAndNeverWins) {
    // Set before opening, since the screen decides then whether the progress bar is shown.
    Variables::InfinityLvl = true;
    OpenStill(11);
    PastCountdown();
    EXPECT_FALSE(Shown(&controller->ProgresSlider->gameObject()));
    Pass(controller->avoidEnemyTarget[11] + 5);
    // Passes do not add up in endless mode: after target + 5 of them the count still reads 1. A
    // larger target is thus never met, and neither the boss nor the win follows from it.
    EXPECT_EQ(controller->AvoidEnemyCountDebug->text(), "1");
    EXPECT_FALSE(controller->levelEnded());
    EXPECT_FALSE(GameController::CanSpawnBoss);
}

TEST_F(PlayScreenTest, EndlessModeReleasesTheBossOnlyForATargetOfOne) {
    Variables::InfinityLvl = true;
    OpenStill(11);
    PastCountdown();
    // The target is replaced on the opened controller, and the passes after this line go by the
    // new value. One is the value that the endless count, which stays at 1, can match.
    controller->avoidEnemyTarget[11] = 1;
    Pass(3);
    EXPECT_TRUE(GameController::CanSpawnBoss);
    EXPECT_FALSE(controller->levelEnded());
}

// ---- Stars and losing -----------------------------------------------------------------------

TEST_F(PlayScreenTest, AVisibleEnemyReachingTheHeroTakesAStar) {
    // The contact has to come from an enemy's own run here, not from a direct call to PlayerLose
    // as in the tests below.
    Open(1);
    PastCountdown();
    // Keep the grey level well away from whichever enemy runs, so every contact is seen.
    for (int frame = 0; frame < 60 * 30 && controller->starsCount == 3; ++frame) {
        // Looked up again each frame, since the enemy that moves changes. The loop gives up after
        // 1800 frames, in which case the star checks below fail instead of the test hanging.
        for (const EnemyCtrl* enemy : engine.FindObjectsOfType<EnemyCtrl>()) {
            if (enemy->_EnemyIsMove()) {
                // The grey level goes to the end farther from the middle of the enemy's hiding
                // range. A range of 0.6 to 0.8 has its centre at 0.7 and gets 0; a range of 0.2 to
                // 0.4 has 0.3 and gets 1. A centre of exactly 0.5 gets 1 as well.
                const float centre =
                    (enemy->hideGradientValueMin + enemy->hideGradientValueMax) * 0.5f;
                controller->GradientScrollbar->SetValue(centre > 0.5f ? 0.0f : 1.0f);
            }
        }
        // One frame at a time, so that the loop condition sees the first lost star at once and a
        // second contact cannot follow before the check for exactly 2.
        Frames(1);
    }
    EXPECT_EQ(controller->starsCount, 2);
    // Stars go out from the end of the row, so the lit ones stay together at its start.
    EXPECT_EQ(Pictures(controller->Stars), (Stars{"on", "on", "off"}));
    EXPECT_EQ(LastEffect(), "lose_star");
    EXPECT_EQ(controller->runeCount, 0);
}

TEST_F(PlayScreenTest, RunesAreCountedAndShown) {
    // The countdown is not skipped, as AddRune counts from the moment the screen is open.
    OpenStill(1);
    controller->AddRune();
    controller->AddRune();
    EXPECT_EQ(controller->runeCount, 2);
    EXPECT_EQ(controller->SoulRuneCount->text(), "2");
    EXPECT_EQ(LastEffect(), "grab_rune");
}

TEST_F(PlayScreenTest, TheLastStarWithoutNetworkLosesTheLevel) {
    OpenStill(1);
    PastCountdown();
    // Switched off before the contacts, because the last one decides between the ad window and the
    // lose window. Without network the level is lost directly.
    engine.device().SetNetworkReachable(false);
    // False stands for an ordinary contact, which costs one star: 3 becomes 2, then 1, and only
    // the third call, reaching 0, ends the level.
    controller->PlayerLose(false);
    controller->PlayerLose(false);
    EXPECT_FALSE(controller->levelEnded());
    controller->PlayerLose(false);
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_TRUE(controller->FirstGameOver);
    // The windows come up only after the slow-down, so they can be checked only once the whole
    // sequence has run.
    PastEndSequence();
    EXPECT_TRUE(Shown(controller->LoseWindow));
    EXPECT_TRUE(Shown(controller->imageColor));
    EXPECT_FALSE(Shown(controller->ADSWindow));
    EXPECT_EQ(LastEffect(), "lose");
    EXPECT_FALSE(engine.FindObjectOfType<SoundManager>()->MusicAudio->isPlaying());
    EXPECT_TRUE(Sent("LEVEL_FAILED_COMPLETE_1"));
}

TEST_F(PlayScreenTest, ABossContactEndsTheLevelAtOnceWithStarsLeft) {
    OpenStill(3);
    PastCountdown();
    // True stands for a boss contact. It ends the level without touching the stars, which is why
    // the count stays at 3 and the lose_star effect is not heard.
    controller->PlayerLose(true);
    EXPECT_EQ(controller->starsCount, 3);
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_TRUE(controller->FirstGameOver);
    // No frame has run since the call, so the slow-down must begin inside PlayerLose itself.
    EXPECT_LT(TimeScale(), 1.0f);
    PastEndSequence();
    EXPECT_TRUE(Shown(controller->LoseWindow));
    EXPECT_FALSE(Shown(controller->ADSWindow));
    EXPECT_NE(LastEffect(), "lose_star");
}

TEST_F(PlayScreenTest, SlowDownTakesAFewFramesThenHoldsForASecond) {
    OpenStill(1);
    PastCountdown();
    controller->PlayerLose(true);
    // Four frames are enough for the scale to fall all the way to 0. From there the hold can only
    // be timed in real seconds, because game time stands still.
    Frames(4);
    EXPECT_EQ(TimeScale(), 0.0f);
    // The two waits bracket the one-second hold: the window is still hidden at 0.8 and is up at
    // 1.1.
    RealSeconds(0.8);
    EXPECT_FALSE(Shown(controller->LoseWindow));
    RealSeconds(0.3);
    EXPECT_TRUE(Shown(controller->LoseWindow));
}

// ---- Winning --------------------------------------------------------------------------------

struct WinCase {
    // Stars stored for the level by an earlier win, 0 if it was never won.
    int storedBefore;
    // Ordinary contacts made before the win. It must stay below 3, or the level would be lost
    // instead.
    int starsLost;
    int runes;
    const char* bonusLabel;
    // The picked-up runes and the star bonus together, so 5 runes with a bonus of 150 make 155.
    int runesAdded;
    // The better of the old and the new result: a win with fewer stars does not lower what is
    // stored.
    int storedAfter;
};

// Joins the play screen fixture with the parameter access that TEST_P needs, so each row of the
// table runs on a fixture of its own.
class WinTest : public PlayScreenTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, StoresStarsAndCreditsTheBonusOnce) {
    const WinCase& c = GetParam();
    engine.settings().SetInt(SaveKey::LevelStars(2), c.storedBefore);
    // A starting total other than 0 shows that the win adds to the stored runes and does not
    // overwrite them.
    engine.settings().SetInt(Variables::RuneCount_SaveKey, 40);
    OpenStill(2);
    PastCountdown();
    for (int i = 0; i < c.starsLost; ++i) {
        controller->PlayerLose(false);
    }
    for (int i = 0; i < c.runes; ++i) {
        controller->AddRune();
    }
    WinLevel();
    // The labels and the store are checked before the end sequence is run, so the credit has to be
    // made at the moment of the win. Leaving during the slow-down then cannot lose it.
    EXPECT_EQ(controller->WinRuneCount_Bonus->text(), c.bonusLabel);
    EXPECT_EQ(controller->WinRuneCount->text(), std::to_string(c.runes));
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), 40 + c.runesAdded);
    EXPECT_EQ(Stored(SaveKey::LevelStars(2)), c.storedAfter);
    const int kept = 3 - c.starsLost;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pictures(controller->WinStars)[static_cast<std::size_t>(i)],
                  i < kept ? "on" : "off");
    }
    PastEndSequence();
    EXPECT_TRUE(Shown(controller->WinWindow));
    EXPECT_TRUE(Shown(controller->imageColor));
    EXPECT_EQ(LastEffect(), "win");
    EXPECT_TRUE(Sent("LEVEL_COMPLETE_2"));
    // Late reports from enemies still on the field change nothing.
    controller->AddRune();
    controller->AvoidEnemy(EnemyType::type1);
    controller->PlayerLose(false);
    controller->PlayerLose(true);
    // The sequence is given its full time again, so that a lose window wrongly started by the late
    // calls would be up by the checks below.
    PastEndSequence();
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), 40 + c.runesAdded);
    EXPECT_EQ(controller->runeCount, c.runes);
    EXPECT_EQ(controller->starsCount, kept);
    EXPECT_FALSE(Shown(controller->LoseWindow));
    EXPECT_FALSE(Sent("LEVEL_FAILED_COMPLETE_2"));
}

// The bonus is 50 for each star above the stored best. From 0 stored, 3 kept stars give 150 and 2
// give 100; from 2 stored, 3 kept give 50. Equal or fewer stars give nothing, as in the last row,
// where 1 star is kept against 3 stored.
INSTANTIATE_TEST_SUITE_P(FirstAndLaterWins, WinTest,
                         ::testing::Values(WinCase{0, 0, 5, "+150", 155, 3},
                                           WinCase{3, 0, 5, "+0", 5, 3},
                                           WinCase{0, 1, 4, "+100", 104, 2},
                                           WinCase{2, 0, 0, "+50", 50, 3},
                                           WinCase{3, 2, 7, "+0", 7, 3}));

TEST_F(PlayScreenTest, TheRatingPromptComesOnTheThirdWin) {
    // The screen is opened anew for each win while the settings stay, so the counter in the store
    // is what links the wins.
    for (int win = 1; win <= 4; ++win) {
        OpenStill(1);
        PastCountdown();
        WinLevel();
        PastEndSequence();
        const Rate* prompt = engine.FindObjectOfType<Rate>();
        if (win < 3) {
            EXPECT_EQ(prompt, nullptr) << "win " << win;
            EXPECT_EQ(Stored(Variables::RateAfter2Win_SaveKey), win);
        } else {
            ASSERT_NE(prompt, nullptr) << "win " << win;
            EXPECT_EQ(prompt->gameObject().parent(), &controller->gameObject());
            // A win that shows the prompt leaves the counter at 2. The fourth win therefore finds
            // the same state as the third and prompts again, as long as no rating is stored.
            EXPECT_EQ(Stored(Variables::RateAfter2Win_SaveKey), 2);
        }
    }
}

TEST_F(PlayScreenTest, OnceRatedTheCounterGrowsAndThePromptStaysAway) {
    // With 2 stored, this win would bring the prompt; the rated mark is the only thing that holds
    // it back, and the counter moves on to 3.
    engine.settings().SetInt(Variables::RateAfter2Win_SaveKey, 2);
    engine.settings().SetInt(Rate::PlayerRatedSaveKey, 1);
    OpenStill(1);
    PastCountdown();
    WinLevel();
    PastEndSequence();
    EXPECT_EQ(engine.FindObjectOfType<Rate>(), nullptr);
    EXPECT_EQ(Stored(Variables::RateAfter2Win_SaveKey), 3);
}

// ---- Pause ----------------------------------------------------------------------------------

TEST_F(PlayScreenTest, PauseOnlyWhilePlayingAndResume) {
    OpenStill(1);
    controller->OnClick_Pause();  // during the countdown
    EXPECT_FALSE(Shown(controller->PauseWindow));
    // A refused press must not bring the next ad nearer, so the counter stays at 0 here and at 1
    // for the second press below.
    EXPECT_EQ(ADS::countADS, 0);
    PastCountdown();
    controller->OnClick_Pause();
    EXPECT_TRUE(Shown(controller->PauseWindow));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(LastEffect(), "click");
    EXPECT_EQ(ADS::countADS, 1);
    controller->OnClick_Pause();  // already paused
    EXPECT_EQ(ADS::countADS, 1);
    controller->OnClick_Resume();
    EXPECT_FALSE(Shown(controller->PauseWindow));
    EXPECT_EQ(TimeScale(), 1.0f);
    // Resuming is a click of its own and counts as well.
    EXPECT_EQ(ADS::countADS, 2);
}

TEST_F(PlayScreenTest, TheAppGoingAwayPausesAndComingBackChangesNothing) {
    OpenStill(1);
    PastCountdown();
    // This goes the same way as the pause button, down to the ad counter, which reads 1 below. The
    // return of the app does not resume: the player has to do that.
    engine.NotifyApplicationPause(true);
    EXPECT_TRUE(Shown(controller->PauseWindow));
    EXPECT_EQ(TimeScale(), 0.0f);
    engine.NotifyApplicationPause(false);
    EXPECT_TRUE(Shown(controller->PauseWindow));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(ADS::countADS, 1);
}

TEST_F(PlayScreenTest, PauseDoesNothingOnTheEndWindows) {
    OpenStill(1);
    PastCountdown();
    // Two moments are covered, the slow-down before the win window is up and the time after it.
    // Pausing must be refused from the win onwards, not only once the window shows.
    WinLevel();
    controller->OnClick_Pause();  // during the slow-down
    PastEndSequence();
    controller->OnClick_Pause();
    EXPECT_FALSE(Shown(controller->PauseWindow));
}

// ---- Navigation -----------------------------------------------------------------------------

struct NavigationCase {
    const char* handler;  // called by name, as the screen's buttons reach it
    // Name of the screen that must be current once the change is done.
    const char* screen;
    const char* event;  // "" for none
};

class NavigationTest : public PlayScreenTest,
                       public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, ShowsTheCoverRunsTimeAndLoadsTheScreen) {
    const NavigationCase& c = GetParam();
    OpenStill(4);
    PastCountdown();
    // Leaving from the pause window means that the time scale is 0 beforehand, so the check for 1
    // below shows that the handler sets it back.
    controller->OnClick_Pause();
    // Cleared after the pause, whose own press has already been counted.
    ADS::countADS = 0;
    ASSERT_TRUE(controller->Handlers().Call(*controller, c.handler));
    EXPECT_TRUE(Shown(controller->LoadingWindow));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(ADS::countADS, 2);  // the button's own, then the change's
    if (*c.event != '\0') {
        EXPECT_TRUE(Sent(c.event));
    }
    // The change is carried out over the following frames, not inside the handler.
    Frames(3);
    EXPECT_EQ(engine.screens().currentName(), c.screen);
    EXPECT_FALSE(Variables::InfinityLvl);
}

// Restart and next level load the play screen again, so they name the screen they start from;
// these two also report an event.
INSTANTIATE_TEST_SUITE_P(
    NavigationButtons, NavigationTest,
    ::testing::Values(NavigationCase{"OnClick_ToMainMenu", "StartScreen", ""},
                      NavigationCase{"OnClick_ToLevels", "Levels", ""},
                      NavigationCase{"OnClick_Restart", "Game", "BUTTON_START_RESTART"},
                      NavigationCase{"OnClick_NextLevel", "Game", "BUTTON_START_NEXT_LEVEL"}));

// Left from the pause window with an interstitial due, the level must not play on behind the
// ad: nothing can be won or lost there, and nothing is stored for it.
TEST_F(PlayScreenTest, ALevelLeftForAnInterstitialStandsStillBehindIt) {
    // Time must be able to do harm for this test to mean anything, so the level is past its
    // countdown before it is left.
    Open(0);
    PastCountdown();
    controller->OnClick_Pause();
    engine.Module<platform::InterstitialAdService>().ForceFill(true);
    // Ten is well past the count at which an interstitial is due, so the ad comes with this very
    // change of screen.
    ADS::countADS = 10;
    const int runes = Stored(Variables::RuneCount_SaveKey);
    const double gameTime = engine.clock().time();
    controller->OnClick_ToLevels();
    ASSERT_NE(engine.Find("AdClose"), nullptr) << "the interstitial covers the game";
    // A full minute of real time passes behind the ad. An unmoved game clock means no enemy could
    // run and no end sequence could start.
    RealSeconds(60.0);
    EXPECT_EQ(engine.clock().time(), gameTime);
    EXPECT_FALSE(controller->levelEnded());
    EXPECT_EQ(controller->starsCount, static_cast<int>(controller->Stars.size()));
    // The change of screen waits for the ad, so the play screen is still the current one until
    // AdClose is pressed.
    EXPECT_EQ(engine.screens().currentName(), "Game");
    engine.Find("AdClose")->GetComponent<platform::Button>()->Press();
    Frames(3);
    EXPECT_EQ(engine.screens().currentName(), "Levels");
    EXPECT_EQ(Stored(SaveKey::LevelStars(0)), 0);
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), runes);
    EXPECT_EQ(TimeScale(), 1.0f) << "the scale the button set comes back";
}

TEST_F(PlayScreenTest, NextLevelRaisesTheLevelUpToTheLast) {
    OpenStill(4);
    controller->OnClick_NextLevel();
    // The level number rises in the handler itself, before the screen is loaded again.
    EXPECT_EQ(Variables::CurrentLevel, 5);
    Frames(3);
    // The loaded screen has a new controller, and the old pointer must not be used after the
    // change.
    controller = engine.FindObjectOfType<GameController>();
    // Level 11 is the last of the twelve, so the number stays where it is instead of running past
    // the end of the target table.
    Variables::CurrentLevel = 11;
    controller->OnClick_NextLevel();
    EXPECT_EQ(Variables::CurrentLevel, 11);
}

TEST_F(PlayScreenTest, AReopenedScreenStartsItsCountersAfresh) {
    OpenStill(3);
    PastCountdown();
    Pass(controller->avoidEnemyTarget[3] - 1);
    controller->AddRune();
    // The flag has to be set before the restart, or finding it cleared afterwards would prove
    // nothing.
    ASSERT_TRUE(GameController::CanSpawnBoss);
    controller->OnClick_Restart();
    Frames(3);
    controller = engine.FindObjectOfType<GameController>();
    EXPECT_FALSE(GameController::CanSpawnBoss);
    EXPECT_EQ(controller->avoidEnemy, 0);
    EXPECT_EQ(controller->runeCount, 0);
    EXPECT_TRUE(controller->FirstGameOver);
    // The listener list belongs to the class and outlives a screen. It must hold one entry per
    // enemy and one more; entries left by the closed screen would make it longer and would call
    // into objects that are gone.
    EXPECT_EQ(GameController::GradientValueIsChangedDel.size(),
              engine.FindObjectsOfType<EnemyCtrl>().size() + 1);
}

}  // namespace

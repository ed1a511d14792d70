// The level map: the marks of won, next and boss levels for the stored stars, the endless
// button at full stars, the level, endless, back and character buttons with their click
// counts, the rune-for-ad window with its refusals and rewards, and the map's layout in the
// window in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads.h"
#include "common/sound_manager.h"
#include "frontend/levels_manager.h"
#include "offscreen_host.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/analytics_service.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/audio_source.h"
#include "platform/world/particle_effect.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using Result = platform::RewardedVideoService::ShowResult;
using Marks = std::vector<std::string>;
using StarCounts = std::array<int, Variables::LevelsMax>;

// Shared fixture for the map tests. A test stores its progress and loads the map through Open,
// presses buttons by object name, and reads the result back from sprites, labels, stores and the
// static game variables. The window tests below derive from it.
class LevelsScreenTest : public ::testing::Test {
public:
    // Step handed to RunFrames for one frame, at sixty frames a second.
    static constexpr double kFrame = 1.0 / 60.0;

    // Puts the ad settings in place before RegisterGame sets up the game. ADS and Variables hold
    // static data that outlives an engine, so the constructor resets them; otherwise a test would
    // start with the counts and level of the one before it.
    LevelsScreenTest() : engine(Options()) {
        platform::AppSettings& settings = engine.appSettings();
        settings.Set("ads.loadSeconds", "0");
        // No interstitial fills by default, so pressing buttons does not cover the screen. The
        // interstitial test turns the fill on with ForceFill.
        settings.Set("ads.interstitialFill", "false");
        settings.Set("ads.rewardedFill", "true");
        settings.Set("ads.rewardedSupported", "true");
        settings.Set("pomvex.baseUrl", "http://127.0.0.1:9");
        RegisterGame(engine);
        ADS::countADS = 0;
        ADS::Only5Video = 0;
        Variables::CurrentLevel = 0;
        Variables::InfinityLvl = false;
        Variables::BackScreenName.clear();
    }

    // Static because it runs in the initializer of the engine member, while the fixture is still
    // being built.
    static platform::EngineOptions Options() {
        platform::EngineOptions options = QuietOptions();
        // A fixed seed repeats the same draws of the refusal limit on each run, which the refusal
        // test relies on when it expects differing values.
        options.seed = 7;
        return options;
    }

    // Stores the given progress, loads the map and looks up its manager. Progress must be written
    // before the load, since the map is built from it. The function returns void because the
    // ASSERT macros need that. With runes at -1 the rune key is left as it is.
    void Open(const StarCounts& stars = {}, int runes = -1) {
        for (int level = 0; level < Variables::LevelsMax; ++level) {
            // A zero is skipped, not written, so a level without stars has no key, as on a fresh
            // install. The skip also leaves stars from an earlier Open in place, so a test that
            // opens the map with fewer stars calls ClearProgress first.
            if (stars[level] != 0) {
                engine.settings().SetInt(SaveKey::LevelStars(level), stars[level]);
            }
        }
        if (runes >= 0) {
            engine.settings().SetInt(Variables::RuneCount_SaveKey, runes);
        }
        ASSERT_TRUE(engine.LoadScreen("Levels"));
        Frames(2);
        // Looked up anew after each load, because the manager belongs to the screen that was just
        // loaded.
        manager = engine.FindObjectOfType<LevelsManager>();
        ASSERT_NE(manager, nullptr);
        // Cleared last, so that the counts a test sees come from its own presses and not from
        // loading the map.
        ADS::countADS = 0;
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Deletes the keys instead of storing zeros, which brings back the state of a fresh install.
    void ClearProgress() {
        for (int level = 0; level < Variables::LevelsMax; ++level) {
            engine.settings().DeleteKey(SaveKey::LevelStars(level));
        }
        engine.settings().DeleteKey(Variables::RuneCount_SaveKey);
    }

    // The named object must exist on the current screen and carry a Button, since the result is a
    // reference. EXPECT reports a wrong name here because ASSERT cannot be used in a function that
    // returns a value.
    platform::Button& Control(const std::string& name) {
        platform::Object* object = engine.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<platform::Button>();
    }
    void Press(const std::string& name) { Control(name).Press(); }

    // What each level button shows: "locked", "done", "next" or "boss".
    Marks LevelMarks() {
        Marks marks;
        // Needs Open to have run, as the manager's sprites are the reference for the comparison.
        for (int level = 0; level < Variables::LevelsMax; ++level) {
            const platform::Sprite& shown = engine.Find("LoadLevel" + std::to_string(level))
                                                ->GetComponent<platform::Image>()
                                                ->sprite();
            // A sprite that is none of the manager's three counts as locked. A won boss level
            // shows the plain done sprite, so "boss" stands for a boss level that is next to be
            // played.
            marks.push_back(shown == manager->LevelDoneSprt          ? "done"
                            : shown == manager->LevelCurrentSprt     ? "next"
                            : shown == manager->bossLevelCurrentSprt ? "boss"
                                                                     : "locked");
        }
        return marks;
    }
    // The won stars a level's group shows, or -1 when the group is hidden.
    std::vector<int> ShownStars() {
        std::vector<int> shown;
        for (const platform::ObjectRef& group : manager->_LevelStars) {
            std::vector<platform::Image*> pictures;
            group->GetComponentsInChildren<platform::Image>(pictures, true);
            const auto on = std::count_if(pictures.begin(), pictures.end(), [&](const auto* p) {
                return p->sprite() == manager->starOn;
            });
            // The lit stars are counted for a hidden group too, but -1 replaces the count, so a
            // hidden group cannot be mistaken for a visible one with no lit stars.
            shown.push_back(group->activeSelf() ? static_cast<int>(on) : -1);
        }
        return shown;
    }
    // Gives one flag for each level in level order, so the result can be compared directly with
    // the list of won levels.
    std::vector<bool> EffectsPlaying() {
        std::vector<bool> playing;
        for (int level = 0; level < Variables::LevelsMax; ++level) {
            playing.push_back(engine.Find("LoadLevel" + std::to_string(level))
                                  ->GetComponentInChildren<platform::ParticleEffect>(true)
                                  ->isPlaying());
        }
        return playing;
    }
    // An absent object and an inactive one both give false. A misspelt name therefore satisfies
    // EXPECT_FALSE, so names used that way need care.
    bool Shown(const char* name) {
        const platform::Object* object = engine.Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    // Name of the clip on the sound manager's audio source. It is empty on a freshly opened map,
    // which lets a test prove that a press made no click.
    std::string LastEffect() { return engine.FindObjectOfType<SoundManager>()->Audio->clip(); }
    // Reads the stored total, not the label, so the tests can check the two separately.
    int Runes() { return engine.settings().GetInt(Variables::RuneCount_SaveKey, 0); }
    // Counts in the engine's event list, which may already hold events from earlier cases of the
    // same test. Callers that loop compare the count before and after.
    long Sent(const std::string& name) {
        const auto& events = engine.analytics().events();
        return std::count_if(events.begin(), events.end(),
                             [&](const auto& event) { return event.name == name; });
    }
    const std::string& Screen() { return engine.screens().currentName(); }

    platform::Engine engine;
    // Not owned: it points into the loaded map and is set again by each Open. After a press has
    // led to another screen it must not be used until the next Open.
    LevelsManager* manager = nullptr;
};

// The same stars on each level. With twelve levels, Uniform(3) gives 36 stars, the full count that
// brings up the endless button.
StarCounts Uniform(int stars) {
    StarCounts counts;
    counts.fill(stars);
    return counts;
}

// ---- The map for the stored stars -----------------------------------------------------------

TEST_F(LevelsScreenTest, TheMapMarksWonNextAndLockedLevelsFromTheStoredStars) {
    // The stored stars and what the map must show for them. In shownStars, -1 means that the
    // level's star group is hidden.
    struct Case {
        const char* name;
        StarCounts stars;
        Marks marks;
        std::vector<int> shownStars;
        bool endless;
    };
    const Marks allDone(Variables::LevelsMax, "done");
    StarCounts almost = Uniform(3);
    // Eleven levels with 3 stars and one with 2 make 35, one short of the endless button although
    // every level is won.
    almost[11] = 2;
    // A level with stars is done, and an unwon level is playable if it is the first or the level
    // before it is won. With stars {1, 0, 3, 0, 2}, level 1 follows won level 0 and is next, level
    // 3 follows level 2 and is a boss, level 5 follows level 4 and is next, and level 6 stays
    // locked because level 5 is unwon. The boss levels are 3, 7 and 11.
    const std::vector<Case> cases = {
        {"fresh install",
         {},
         {"next", "locked", "locked", "locked", "locked", "locked", "locked", "locked", "locked",
          "locked", "locked", "locked"},
         std::vector<int>(Variables::LevelsMax, -1),
         false},
        {"stars on levels 0-2",
         {3, 1, 2},
         {"done", "done", "done", "boss", "locked", "locked", "locked", "locked", "locked",
          "locked", "locked", "locked"},
         {3, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         false},
        {"the second boss next",
         {1, 1, 1, 1, 1, 1, 1},
         {"done", "done", "done", "done", "done", "done", "done", "boss", "locked", "locked",
          "locked", "locked"},
         {1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1},
         false},
        {"the last boss next",
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {"done", "done", "done", "done", "done", "done", "done", "done", "done", "done", "done",
          "boss"},
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1},
         false},
        {"every unwon level after a won one is next",
         {1, 0, 3, 0, 2},
         {"done", "next", "done", "boss", "done", "next", "locked", "locked", "locked", "locked",
          "locked", "locked"},
         {1, -1, 3, -1, 2, -1, -1, -1, -1, -1, -1, -1},
         false},
        {"35 stars", almost, allDone, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, false},
        {"36 stars", Uniform(3), allDone, std::vector<int>(Variables::LevelsMax, 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one settings store. Without this, the case {1, 0, 3, 0, 2} would find
        // the 2 stars that the case before it left on level 1 and show that level as done.
        ClearProgress();
        Open(c.stars);
        EXPECT_EQ(LevelMarks(), c.marks);
        EXPECT_EQ(ShownStars(), c.shownStars);
        EXPECT_EQ(Shown("InfinityLvlButton"), c.endless);
        std::vector<bool> won;
        for (const int stars : c.stars) {
            // One star is enough for a level to count as won.
            won.push_back(stars != 0);
        }
        EXPECT_EQ(EffectsPlaying(), won) << "a burst over every won level, and only there";
    }
}

// The clock is stopped before the load, so a time scale of 1 afterwards can only come from opening
// the map. The second Open passes no rune count, and with the key deleted the label has to show 0.
TEST_F(LevelsScreenTest, TheMapShowsTheRuneTotalAndRunsTheGameClock) {
    engine.clock().SetTimeScale(0.0f);  // left frozen by the play screen's end
    Open({}, 1234);
    EXPECT_EQ(manager->RuneCountTxt->text(), "1234");
    EXPECT_EQ(engine.clock().timeScale(), 1.0f);
    EXPECT_EQ(manager->soulCount, manager->soulCount_default);
    ClearProgress();
    Open();
    EXPECT_EQ(manager->RuneCountTxt->text(), "0") << "a fresh install has no runes";
}

TEST_F(LevelsScreenTest, TheScreenIsWiredCompletely) {
    Open();
    EXPECT_EQ(MissingLines(engine), std::vector<std::string>{});
    // LevelRect indexes this list by level, so it needs one star group for each level.
    EXPECT_EQ(manager->_LevelStars.size(), static_cast<std::size_t>(Variables::LevelsMax));
}

// ---- Starting a level -----------------------------------------------------------------------

TEST_F(LevelsScreenTest, ALockedLevelDoesNothing) {
    // Level 0 is won, which makes level 1 playable. Level 2 is thus the first locked level, and
    // level 11 is the last one.
    Open({2});
    // A value that is neither the reset value 0 nor one of the pressed levels, so any write to
    // CurrentLevel would show.
    Variables::CurrentLevel = 9;
    for (const char* locked : {"LoadLevel2", "LoadLevel11"}) {
        SCOPED_TRACE(locked);
        Press(locked);
        // Gives a delayed screen change time to happen before its absence is checked.
        Frames(3);
        EXPECT_EQ(Screen(), "Levels");
        EXPECT_EQ(ADS::countADS, 0);
        EXPECT_EQ(LastEffect(), "") << "no click either";
        EXPECT_FALSE(Shown("LoadingWindow"));
        EXPECT_EQ(Variables::CurrentLevel, 9);
    }
}

TEST_F(LevelsScreenTest, APlayableLevelStartsTheGameOnThatLevel) {
    // With levels 0 to 2 won, this covers replaying the first level, replaying a later one, and
    // the boss level 3 that is next.
    for (const int level : {0, 1, 3}) {
        SCOPED_TRACE(level);
        ClearProgress();
        Open({1, 1, 1});
        // Set beforehand to prove that a normal level switches the endless mode off again.
        Variables::InfinityLvl = true;
        Press("LoadLevel" + std::to_string(level));
        // The loading cover and the variables are checked before any frame has run, so the press
        // itself must set them. The screen changes in the frames that follow.
        EXPECT_TRUE(Shown("LoadingWindow"));
        EXPECT_EQ(Variables::CurrentLevel, level);
        EXPECT_FALSE(Variables::InfinityLvl);
        EXPECT_EQ(LastEffect(), "click");
        Frames(3);
        EXPECT_EQ(Screen(), "Game");
    }
}

TEST_F(LevelsScreenTest, TheEndlessModePlaysTheLastLevelEndlessly) {
    // Full stars are needed, as the endless button is hidden below them.
    Open(Uniform(3));
    // Differs from the last level, so the check below proves that the press wrote CurrentLevel.
    Variables::CurrentLevel = 2;
    Press("InfinityLvlButton");
    EXPECT_TRUE(Shown("LoadingWindow"));
    EXPECT_EQ(Variables::CurrentLevel, Variables::LevelsMax - 1);
    EXPECT_TRUE(Variables::InfinityLvl);
    EXPECT_EQ(LastEffect(), "click");
    Frames(3);
    EXPECT_EQ(Screen(), "Game");
}

TEST_F(LevelsScreenTest, BackAndCharactersLeaveTheMap) {
    struct Case {
        const char* button;
        const char* screen;
        // The screen name that BackScreenName must hold after the press. Only the character button
        // records the map there; the back button leaves the name empty.
        const char* backScreen;
    };
    for (const Case& c :
         {Case{"Back", "StartScreen", ""}, Case{"ChooseCharacters", "Choose", "Levels"}}) {
        SCOPED_TRACE(c.button);
        // Emptied for each case so that the value seen afterwards comes from this press.
        Variables::BackScreenName.clear();
        Open();
        Press(c.button);
        EXPECT_TRUE(Shown("LoadingWindow"));
        EXPECT_EQ(Variables::BackScreenName, c.backScreen);
        EXPECT_EQ(LastEffect(), "click");
        Frames(3);
        EXPECT_EQ(Screen(), c.screen);
    }
}

// Every press counts once and the screen change once more; a raised offer does not count.
TEST_F(LevelsScreenTest, EachHandlerAddsItsClicksToTheAdCounter) {
    // The two NoShowADS rows differ only in the limit. With a limit of 2 the first refusal raises
    // the offer and adds nothing; with 0 it closes the window and adds 2.
    struct Case {
        const char* control;
        int stepMax;  // forced after the window opens; -1 leaves the window closed
        int added;
    };
    for (const Case& c :
         {Case{"LoadLevel0", -1, 2}, Case{"InfinityLvlButton", -1, 2}, Case{"Back", -1, 2},
          Case{"ChooseCharacters", -1, 2}, Case{"OpenADSWindow", -1, 1},
          Case{"CloseADSWindow", 2, 1}, Case{"YesShowADS", 2, 2}, Case{"NoShowADS", 2, 0},
          Case{"NoShowADS", 0, 2}}) {
        SCOPED_TRACE(std::string(c.control) + " stepMax " + std::to_string(c.stepMax));
        // All stars are stored because one of the cases presses the endless button.
        Open(Uniform(3));
        if (c.stepMax >= 0) {
            manager->OnClick_OpenADSWindow();
            // Opening the window draws a limit, so the forced value has to be set after it. The
            // counter is cleared next because opening counts as a click too.
            manager->stepMax = c.stepMax;
            ADS::countADS = 0;
        }
        Press(c.control);
        EXPECT_EQ(ADS::countADS, c.added);
        Frames(3);  // any screen change ends before the next case
    }
}

// The interstitial is due once the counter passes three: a level counts its press before the
// check, back after it.
TEST_F(LevelsScreenTest, ALevelCountsItsPressBeforeTheInterstitialBackAfterIt) {
    // Each case starts with the counter at 3. A level press makes it 4 before the check, which
    // passes three, so the ad shows and the counter ends at 0. Back is checked at 3, which is not
    // enough; the press and the screen change then bring it to 5.
    struct Case {
        const char* control;
        bool interstitial;
        int countAfter;
    };
    // The shown interstitial stays over the screen, so it comes last.
    for (const Case& c : {Case{"Back", false, 5}, Case{"ChooseCharacters", false, 5},
                          Case{"LoadLevel0", true, 0}}) {
        SCOPED_TRACE(c.control);
        Open();
        // Overrides the fixture's setting that keeps interstitials from filling.
        engine.Module<platform::InterstitialAdService>().ForceFill(true);
        // Set after Open, which clears the counter.
        ADS::countADS = 3;
        Press(c.control);
        EXPECT_EQ(engine.Find("AdClose") != nullptr, c.interstitial);
        EXPECT_EQ(ADS::countADS, c.countAfter);
        Frames(3);
    }
}

// ---- The rune-for-ad window -----------------------------------------------------------------

TEST_F(LevelsScreenTest, RefusalsRaiseTheOfferUpToTheDrawnLimitThenResetAndClose) {
    Open();
    std::vector<int> drawn;
    for (int opening = 0; opening < 6; ++opening) {
        Press("OpenADSWindow");
        ASSERT_TRUE(Shown("ADSWindow"));
        // Read after each opening, because the limit is drawn anew every time the window opens.
        const int limit = manager->stepMax;
        drawn.push_back(limit);
        ASSERT_GE(limit, 0);
        ASSERT_LE(limit, 4);
        for (int step = 1; step <= limit; ++step) {
            Press("NoShowADS");
            EXPECT_TRUE(Shown("ADSWindow"));
            EXPECT_EQ(manager->ADS_AddSoulStep, step);
            EXPECT_EQ(manager->SoulCount->text(), std::to_string(10 * (step + 1)));
            // The wording has just three forms: "Get" for the first offer, "Maybe" after one
            // refusal and "Okay" for all later ones.
            EXPECT_EQ(manager->ADSText->text(), step == 1 ? "Maybe" : "Okay");
        }
        Press("NoShowADS");
        EXPECT_FALSE(Shown("ADSWindow"));
        EXPECT_EQ(manager->soulCount, 10);
        EXPECT_EQ(manager->SoulCount->text(), "10");
        EXPECT_EQ(manager->ADSText->text(), "Get");
    }
    // The seed fixes the draws; they are not all one value.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()),
              static_cast<long>(drawn.size()));
}

// Two refusals raise the offer from 10 to 30. A finished video turns the stored 100 runes into 130
// and resets the offer to 10, while a skipped or failed one leaves both the total and the raised
// offer alone.
TEST_F(LevelsScreenTest, AFinishedVideoCreditsTheOfferAndShowsTheNewTotal) {
    struct Case {
        Result result;
        bool credited;
    };
    for (const Case& c : {Case{Result::Finished, true}, Case{Result::Skipped, false},
                          Case{Result::Failed, false}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        ClearProgress();
        // Static, so it would otherwise carry over from the case before.
        ADS::Only5Video = 0;
        Open({}, 100);
        // The analytics list spans all three cases, so the check at the end compares against this
        // starting count.
        const long reported = Sent("AD_REWARDED_RUNES_FINISH");
        Press("OpenADSWindow");
        // Replaces the drawn limit, which could be below 2 and would then close the window during
        // the two refusals.
        manager->stepMax = 4;
        Press("NoShowADS");
        Press("NoShowADS");  // 30 runes on offer
        // The result has to be set before the press that asks for the video.
        engine.Module<platform::RewardedVideoService>().ForceNextResult(c.result);
        Press("YesShowADS");
        // The window closes at the press, whatever the result of the video turns out to be.
        EXPECT_FALSE(Shown("ADSWindow"));
        Frames(3);
        EXPECT_EQ(Runes(), c.credited ? 130 : 100);
        EXPECT_EQ(manager->RuneCountTxt->text(), c.credited ? "130" : "100");
        EXPECT_EQ(manager->soulCount, c.credited ? 10 : 30);
        EXPECT_EQ(manager->SoulCount->text(), c.credited ? "10" : "30");
        EXPECT_EQ(manager->ADSText->text(), "Okay") << "the step text stays";
        EXPECT_EQ(Sent("AD_REWARDED_RUNES_FINISH") - reported, c.credited ? 1 : 0);
    }
}

// ---- In the window ------------------------------------------------------------------------

// The map with every star won, so that every control is on show, drawn by the SDL host
// offscreen at the narrowest and the shortest window the game supports.
class LevelsWindowTest : public LevelsScreenTest {
public:
    // GoogleTest calls this once before the first test of the suite, so the drivers are chosen
    // before any host is built.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    void OpenInWindow(int width, int height, const char* language) {
        host.reset();
        host.emplace(engine, platform::test::OffscreenHostOptions(width, height));
        // Set before the map opens, as the labels take their texts when their objects first run.
        engine.device().SetLanguage(language);
        ClearProgress();
        // Full stars bring up the endless button, and a five-digit total puts a wide number into
        // the rune label.
        Open(Uniform(3), 98765);
        host->Draw();
    }
    // Uses world coordinates, so that rectangles of objects with different parents can be
    // compared.
    platform::Rect RectOf(const std::string& name) {
        return platform::RectTransform::Of(*engine.Find(name)).WorldRect();
    }
    // A level's button and its star row under it take the room of one control.
    platform::Rect LevelRect(int level) {
        const std::string name = "LoadLevel" + std::to_string(level);
        const platform::Rect button = RectOf(name);
        const platform::Rect stars =
            platform::RectTransform::Of(*manager->_LevelStars[level]).WorldRect();
        // Builds the smallest rectangle around both, with y growing upwards. A button at x 0, y 20
        // sized 100 by 40 and stars at x 10, y 0 sized 80 by 15 give x 0, y 0, sized 100 by 60.
        const float left = std::min(button.x, stars.x);
        const float bottom = std::min(button.y, stars.y);
        const float right = std::max(button.x + button.width, stars.x + stars.width);
        const float top = std::max(button.y + button.height, stars.y + stars.height);
        return {left, bottom, right - left, top - bottom};
    }
    // The comparisons are strict, so rectangles that merely touch do not overlap. With a from x 0
    // to 10 and b starting at 10, b.x < a.x + a.width is 10 < 10 and fails.
    static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }

    // Optional because each case builds its own host for another window size. As a member of the
    // derived class it is destroyed before the engine it was given.
    std::optional<platform::SdlHost> host;
};

TEST_F(LevelsWindowTest, NamedControlsNeitherOverlapNorLeaveTheWindowAndEveryTextFits) {
    struct Case {
        int width;
        int height;
        const char* language;
    };
    for (const Case& c : {Case{1024, 768, "en"}, Case{1024, 768, "ru"}, Case{2560, 1080, "en"},
                          Case{2560, 1080, "ru"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.language);
        OpenInWindow(c.width, c.height, c.language);
        std::vector<std::pair<std::string, platform::Rect>> controls;
        for (const char* name : {"Back", "Title", "RuneTotal", "OpenADSWindow", "ChooseCharacters",
                                 "InfinityLvlButton"}) {
            controls.emplace_back(name, RectOf(name));
        }
        for (int level = 0; level < Variables::LevelsMax; ++level) {
            controls.emplace_back("LoadLevel" + std::to_string(level), LevelRect(level));
        }
        const platform::Rect window = RectOf("Canvas");
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const platform::Rect& a = controls[i].second;
            // A control may lie exactly on the window's edge; it fails only when it crosses it.
            EXPECT_TRUE(a.x >= window.x && a.y >= window.y &&
                        a.x + a.width <= window.x + window.width &&
                        a.y + a.height <= window.y + window.height)
                << controls[i].first << " is cut off";
            // Starting after i compares each pair once and keeps a control from being compared
            // with itself. The 18 controls make 153 pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(Overlap(a, controls[j].second))
                    << controls[i].first << " overlaps " << controls[j].first;
            }
        }

        // The covers' texts too: they are set once their objects first run.
        manager->ADSWindow->SetActive(true);
        manager->LoadingWindow->SetActive(true);
        // One frame lets the objects of the two opened covers run and set their texts before the
        // labels are measured.
        Frames(1);
        host->Draw();
        std::vector<platform::Label*> labels;
        engine.Find("Canvas")->GetComponentsInChildren<platform::Label>(labels, true);
        platform::FontLibrary& fonts = host->fonts();
        for (const platform::Label* label : labels) {
            const std::string& text = label->text();
            const std::string& name = label->gameObject().name();
            EXPECT_FALSE(text.empty()) << name << " has no text";
            const float width = label->rectTransform().rect().width;
            // The width the text wants is held against the room its rectangle gives it, in the
            // language of the current case.
            EXPECT_LE(label->preferredWidth(), width)
                << name << " \"" << text << "\" overflows " << width;
            for (std::size_t pos = 0; pos < text.size();) {
                // NextCodePoint moves pos past the character it returns, which is why the loop
                // header has no increment. Russian letters take two bytes in UTF-8, so stepping by
                // bytes would split them.
                const std::uint32_t code = platform::NextCodePoint(text, pos);
                // A line break is not drawn and needs no glyph. The other characters must be in
                // the font for the label's own bold and italic style.
                EXPECT_TRUE(code == '\n' || fonts.Provides(label->bold(), label->italic(), code))
                    << name << " lacks the glyph " << code;
            }
        }
        for (const std::string& line : engine.log().lines()) {
            EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
        }
    }
}

}  // namespace

// The start screen as the game builds it: what a first start and a stored setting show, the
// sound switch and slider over the master volume, the back key, and what each button counts,
// reports and does.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/android_project_config.h"
#include "frontend/rate.h"
#include "frontend/start_screen_manager.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "scenes/game_setup.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// Holds a fresh engine for each test, with settings under the test's control. Tests call Enter
// first, or again for another start on the same engine; what was stored and counted before carries
// over.
class StartScreenTest : public ::testing::Test {
protected:
    StartScreenTest() {
        // These statics outlive the engine, so whatever an earlier test left in them is cleared
        // here.
        ADS::countADS = 0;
        ADS::Only5Video = 0;
        Variables::CurrentCharacter = 0;
        Variables::BackScreenName.clear();
        platform::AppSettings& settings = engine.appSettings();
        // Interstitials start without fill, so a test that wants one calls ForceFill(true),
        // requests it and runs a frame. The settings are written before RegisterGame and before
        // any screen is loaded.
        settings.Set("ads.loadSeconds", "0");
        settings.Set("ads.interstitialFill", "false");
        settings.Set("ads.rewardedFill", "true");
        settings.Set("ads.rewardedSupported", "true");
        settings.Set("pomvex.baseUrl", "http://127.0.0.1:9");
        RegisterGame(engine);
    }

    // Enters the start screen with `stored` settings already written, as a later start would.
    void Enter(const std::vector<std::pair<std::string_view, int>>& stored = {}) {
        // Written before LoadScreen, because the stored values have to be there when the screen is
        // entered. With no argument, what is already stored stays as it is.
        for (const auto& [key, value] : stored) {
            engine.settings().SetInt(key, value);
        }
        ASSERT_TRUE(engine.LoadScreen("StartScreen"));
        Frames(2);
        // Looked up again at each entry, so that tests entering several times work on the manager
        // of the current screen.
        manager = engine.FindObjectOfType<StartScreenManager>();
        ASSERT_NE(manager, nullptr);
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Presses the component itself, without a pointer position, so what lies over the button plays
    // no part here.
    void Press(const char* name) {
        platform::Object* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<platform::Button>()->Press();
    }
    void Slide(float value) {
        engine.Find("SoundSlider")->GetComponent<platform::Slider>()->SetValue(value);
    }
    float Volume() { return engine.audio().masterVolume(); }
    // The default of -1 tells a setting that was never stored from a stored 0 or 1.
    int StoredSound() { return engine.settings().GetInt(Variables::SoundSettings_SaveKey, -1); }
    std::string SoundPicture() {
        return engine.FindIncludingInactive("SoundImg")
            ->GetComponent<platform::Image>()
            ->sprite()
            .art;
    }
    // The state of the switch as the player sees and hears it, and as it is stored.
    void ExpectSound(bool on) {
        EXPECT_EQ(Volume(), on ? 1.0f : 0.0f);
        EXPECT_EQ(StoredSound(), on ? 1 : 0);
        EXPECT_EQ(SoundPicture(), on ? "start/sound_on.svg" : "start/sound_off.svg");
    }
    const std::string& Screen() { return engine.screens().currentName(); }
    long Events(std::string_view name) {
        const auto& events = engine.analytics().events();
        return std::count_if(events.begin(), events.end(),
                             [&](const auto& event) { return event.name == name; });
    }
    // A total over the engine's life, as Events is. Tests that enter more than once therefore
    // compare it with a count taken before the press.
    long Clicks() {
        const auto& played = engine.audio().played();
        return std::count_if(played.begin(), played.end(),
                             [](const auto& play) { return play.clip == "click"; });
    }
    bool Logged(std::string_view part) {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    platform::Engine engine{QuietOptions()};
    StartScreenManager* manager = nullptr;
};

// ---- entering -------------------------------------------------------------------------------

TEST_F(StartScreenTest, AFirstStartPlaysWithSoundOnAndTheFirstHero) {
    Enter();
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_EQ(SoundPicture(), "start/sound_on.svg");
    EXPECT_EQ(engine.Find("SoundSlider")->GetComponent<platform::Slider>()->value(), 1.0f);
    EXPECT_EQ(Variables::CurrentCharacter, 0);
    EXPECT_NE(engine.Find("vellor_0"), nullptr);
    EXPECT_FALSE(engine.FindIncludingInactive("ADSWindow")->activeSelf());
    EXPECT_FALSE(engine.FindIncludingInactive("LoadingWindow")->activeSelf());
    // The log reports unset references and unbound handlers as "missing", so the absence of such a
    // line shows that the screen found what it refers to.
    EXPECT_FALSE(Logged("missing"));
    EXPECT_EQ(manager->soulCount, 10);
}

TEST_F(StartScreenTest, TheStoredHeroIsRestoredAndShown) {
    // Both heroes are entered on one engine, so the second pass also shows that a later stored
    // value replaces the hero of the first.
    for (const int hero : {3, 9}) {
        SCOPED_TRACE(hero);
        Enter({{Variables::CurrentCharacter_SaveKey, hero}});
        EXPECT_EQ(Variables::CurrentCharacter, hero);
        EXPECT_NE(engine.Find("vellor_" + std::to_string(hero)), nullptr);
        EXPECT_EQ(engine.Find("vellor_0"), nullptr);
    }
}

TEST_F(StartScreenTest, SoundStoredOffSilencesTheGameBeforeAnyPressAndOnOtherScreens) {
    Enter({{Variables::SoundSettings_SaveKey, 0}});
    ExpectSound(false);
    EXPECT_EQ(engine.Find("SoundSlider")->GetComponent<platform::Slider>()->value(), 0.0f);
    // The screens are loaded one after another without touching the sound, so the silence set by
    // the start screen has to outlast the changes.
    for (const char* screen : {"Levels", "Game", "Choose"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(engine.LoadScreen(screen));
        Frames(3);
        EXPECT_EQ(Volume(), 0.0f);
    }
    // Entering without arguments keeps the stored 0, so this one press turns the sound on, and the
    // volume of 1 has to carry over to the next screen.
    Enter();
    Press("SwitchSound");
    ASSERT_TRUE(engine.LoadScreen("Levels"));
    Frames(2);
    EXPECT_EQ(Volume(), 1.0f);
}

// ---- sound switch and slider ----------------------------------------------------------------

TEST_F(StartScreenTest, TwoPressesOfTheSwitchComeBackToWhereTheyStarted) {
    // Starting from on, the stored value goes 1, 0, 1; starting from off, 0, 1, 0. The counts are
    // taken after Enter, so only the two presses could change them, and the switch must add
    // neither an ad count nor a click.
    for (const bool startOn : {true, false}) {
        SCOPED_TRACE(startOn ? "from on" : "from off");
        Enter({{Variables::SoundSettings_SaveKey, startOn ? 1 : 0}});
        const int countBefore = ADS::countADS;
        const long clicksBefore = Clicks();
        Press("SwitchSound");
        ExpectSound(!startOn);
        Press("SwitchSound");
        ExpectSound(startOn);
        EXPECT_EQ(ADS::countADS, countBefore);
        EXPECT_EQ(Clicks(), clicksBefore);
    }
}

TEST_F(StartScreenTest, OnlyTheSliderAtZeroTurnsTheSoundOff) {
    struct Case {
        bool startOn;
        float value;
        bool on;
    };
    // The slider acts as a switch, not as a volume: 0.01 from off must give the full volume of 1,
    // and 0.3 from on must leave it there. Each case moves the slider away from where the stored
    // setting put it (1 for on, 0 for off), so that there is a change to report.
    for (const Case& c :
         {Case{true, 0.0f, false}, Case{false, 0.01f, true}, Case{false, 0.5f, true},
          Case{false, 1.0f, true}, Case{true, 0.3f, true}}) {
        SCOPED_TRACE(std::to_string(c.value) + (c.startOn ? " from on" : " from off"));
        Enter({{Variables::SoundSettings_SaveKey, c.startOn ? 1 : 0}});
        const int countBefore = ADS::countADS;
        Slide(c.value);
        ExpectSound(c.on);
        EXPECT_EQ(ADS::countADS, countBefore);
    }
}

// ---- back key -------------------------------------------------------------------------------

TEST_F(StartScreenTest, TheBackKeyQuitsOnlyFromTheStartScreen) {
    for (const char* screen : {"Levels", "Choose", "Game"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(engine.LoadScreen(screen));
        Frames(2);
        engine.device().PressBackKey();
        Frames(1);
        EXPECT_FALSE(engine.device().quitRequested());
    }
    // The start screen comes last, since nothing in this test takes back a quit request once it is
    // made.
    Enter();
    EXPECT_FALSE(engine.device().quitRequested());
    engine.device().PressBackKey();
    Frames(1);
    EXPECT_TRUE(engine.device().quitRequested());
}

TEST_F(StartScreenTest, TheBackKeyOverAnInterstitialClosesTheAdInstead) {
    Enter();
    engine.Module<platform::InterstitialAdService>().ForceFill(true);
    engine.FindObjectOfType<ADS>()->RequestInterstitial();
    Frames(1);
    // At 4 the press on Play brings up the interstitial, whereas at 3 it does not, as
    // PlayCountsItsPressOnlyAfterTheAdManagerHasDecided shows.
    ADS::countADS = 4;
    Press("Play");
    ASSERT_NE(engine.Module<platform::InterstitialAdService>().showing(), nullptr);
    engine.device().PressBackKey();
    // The back key has to close the ad, after which the change of screen that Play asked for goes
    // through within these frames.
    Frames(3);
    EXPECT_FALSE(engine.device().quitRequested());
    EXPECT_EQ(Screen(), "Levels");
}

// ---- buttons --------------------------------------------------------------------------------

TEST_F(StartScreenTest, EachButtonCountsReportsAndClicksAsItShould) {
    struct Case {
        const char* button;
        int countADS;  // the ad manager's own count for a screen change included
        const char* event;
        long clicks;
    };
    // Play and ChooseCharacters reach 2 because the button's own count and the one for the screen
    // change add up. The other counted buttons stay on the screen and reach 1. A null event means
    // that the press must report nothing at all.
    for (const Case& c :
         {Case{"Play", 2, "BUTTON_START_START", 1}, Case{"ChooseCharacters", 2, nullptr, 1},
          Case{"Rate", 1, "BUTTON_START_RATING", 1},
          Case{"MoreGames", 1, "BUTTON_START_MORE_GAMES", 1}, Case{"SwitchSound", 0, nullptr, 0},
          Case{"OpenADSWindow", 1, nullptr, 1}}) {
        SCOPED_TRACE(c.button);
        Enter();
        // Zeroed after entering, so that anything counted on the way in stays out of the
        // comparison.
        ADS::countADS = 0;
        const std::size_t eventsBefore = engine.analytics().events().size();
        const long clicksBefore = Clicks();
        Press(c.button);
        EXPECT_EQ(ADS::countADS, c.countADS);
        EXPECT_EQ(Clicks() - clicksBefore, c.clicks);
        if (c.event != nullptr) {
            // Events counts from the start of the engine, so this holds because no two cases share
            // an event. A second case with the same name would find 2.
            EXPECT_EQ(Events(c.event), 1);
        } else {
            EXPECT_EQ(engine.analytics().events().size(), eventsBefore);
        }
        Frames(3);  // a screen change finishes before the next case enters again
    }
}

TEST_F(StartScreenTest, PlayCountsItsPressOnlyAfterTheAdManagerHasDecided) {
    Enter();
    engine.Module<platform::InterstitialAdService>().ForceFill(true);
    engine.FindObjectOfType<ADS>()->RequestInterstitial();
    Frames(1);
    // The ad manager raises 3 to 4 and shows nothing, then the button adds its own count, giving
    // 5. Were the button to count first, the manager would decide at 4, where the back key test
    // gets its interstitial.
    ADS::countADS = 3;  // one short of an interstitial
    Press("Play");
    EXPECT_EQ(engine.Module<platform::InterstitialAdService>().showing(), nullptr);
    EXPECT_EQ(ADS::countADS, 5);
    // The loading window shows within the press itself, while the new screen comes with the frames
    // that follow.
    EXPECT_TRUE(engine.FindIncludingInactive("LoadingWindow")->activeSelf());
    Frames(2);
    EXPECT_EQ(Screen(), "Levels");
}

TEST_F(StartScreenTest, TheHeroesButtonLeavesTheWayBackToTheStartScreen) {
    Enter();
    // A different value is put in first, so the check proves that the press writes the name
    // instead of finding it there.
    Variables::BackScreenName = "Levels";
    Press("ChooseCharacters");
    EXPECT_EQ(Variables::BackScreenName, "StartScreen");
    EXPECT_TRUE(engine.FindIncludingInactive("LoadingWindow")->activeSelf());
    Frames(2);
    EXPECT_EQ(Screen(), "Choose");
}

TEST_F(StartScreenTest, EveryRatePressMakesAPromptOfItsOwn) {
    Enter();
    Press("Rate");
    Press("Rate");
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<Rate>().size(), 2u);
    EXPECT_EQ(engine.FindObjectOfType<Rate>()->gameObject().parent(), engine.Find("Canvas"));
}

TEST_F(StartScreenTest, MoreGamesOpensTheMakersPageOncePerPress) {
    Enter();
    const AndroidProjectConfig config = AndroidProjectConfig::Load(engine.assets());
    ASSERT_TRUE(config.Android.KeyData);
    Press("MoreGames");
    // Comparing the whole list also rules out a second opening. The expected address is read from
    // the project's own assets, so the test follows a change made there.
    EXPECT_EQ(engine.device().openedUrls(),
              std::vector<std::string>{config.Android.KeyData->Key.AccountUrl});
}

TEST_F(StartScreenTest, AWatchedVideoPaysTheRaisedOfferIntoTheRuneTotal) {
    Enter({{Variables::RuneCount_SaveKey, 5}});
    Press("OpenADSWindow");
    // Allows the two refusals below, which raise the offer from 10 to 30.
    manager->stepMax = 4;
    Press("NoShowADS");
    Press("NoShowADS");
    engine.Module<platform::RewardedVideoService>().ForceNextResult(
        platform::RewardedVideoService::ShowResult::Finished);
    Press("YesShowADS");
    Frames(2);
    // The 5 runes stored before entering plus the offer of 30 give 35, and the offer then falls
    // back to its starting 10.
    EXPECT_EQ(engine.settings().GetInt(Variables::RuneCount_SaveKey, 0), 35);
    EXPECT_EQ(manager->soulCount, 10);
    EXPECT_EQ(Events("AD_REWARDED_RUNES_FINISH"), 1);
}

// Handlers are looked up by string, which the compiler cannot check. Renaming a method without its
// table entry, or the reverse, shows up here.
TEST_F(StartScreenTest, EveryHandlerIsCallableByName) {
    Enter();
    for (const char* name :
         {"OnClick_Play", "OnClick_Rate", "OnClick_MoreGames", "OnClick_ChooseCharacters",
          "OnClick_SwitchSound", "OnSlider_SwitchSound", "OnClick_OpenADSWindow",
          "OnClick_CloseADSWindow", "OnClick_YesShowADS", "OnClick_NoShowADS", "ADS_CallBack"}) {
        EXPECT_NE(manager->Handlers().Find(name), nullptr) << name;
    }
}

}  // namespace

// The ad manager: interstitial pacing by the click counter, the banner of the play screen, the
// five-video cap and the call back to the active screen's controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/android_project_config.h"
#include "ads/pomvex_ads.h"
#include "ads/screen_ad_callbacks.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/variable_registry.h"
#include "platform/services/analytics_service.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/ui/button.h"
#include "tests/test_engine.h"

namespace {

using ShowResult = platform::RewardedVideoService::ShowResult;
using Calls = std::vector<std::string>;

// The fixture passes these on after one malformed entry; a request must name exactly these, in
// this order.
constexpr const char* kTestDevices[] = {
    "3F6A1C0E9B2D4F8A7C5E1B3D9F0A2C4E", "8B1D3F5A7C9E0B2D4F6A8C1E3B5D7F9A",
    "C2E4A6B8D0F1E3C5A7B9D2F4E6A8C0B1", "5D7F9B1C3E5A7C9E1B3D5F7A9C2E4B6D",
    "A0C2E4F6B8D1A3C5E7B9D0F2A4C6E8B1", "1E3C5A7B9D2F4E6A8C0B2D4F6A8C1E3B",
    "7B9D1F3A5C7E9B2D4F6A8C0E2B4D6F8A", "E6A8C0B2D4F6A8C1E3B5D7F9A0C2E4F6",
    "4F6A8C1E3B5D7F9A2C4E6B8D0F1A3C5E"};

// Stands in for StartScreenManager, LevelsManager and ChooseManager.
class MenuController : public platform::Component, public RewardedVideoCallbacks {
public:
    // The screen name goes in front of each recorded call, so a call that reached another screen's
    // controller shows up.
    MenuController(std::string screen, Calls* calls) : screen_(std::move(screen)), calls_(calls) {}
    void OnVideoFinished() override { calls_->push_back(screen_ + ".ADS_CallBack"); }
    void OnVideoFailed() override { calls_->push_back(screen_ + ".ADS_CallBack_False"); }

private:
    std::string screen_;
    Calls* calls_;
};

// Stands in for GameController.
class GameControllerStub : public platform::Component, public GameRewardedVideoCallbacks {
public:
    explicit GameControllerStub(Calls* calls) : calls_(calls) {}
    void OnVideoFinished() override { calls_->push_back("Game.ADSCallBack"); }
    void OnVideoFailed() override { calls_->push_back("Game.ADSCallBack_False"); }
    void OnVideoSkipped() override { calls_->push_back("Game.ADSCallBack_Skipped"); }

private:
    Calls* calls_;
};

class AdsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    // The counters, the banner and the loaded flag are static and outlive a test's engine, so they
    // are reset before the first screen creates a manager. Zero load latency lets the ads arrive
    // within the first frames.
    AdsTest() {
        ADS::countADS = 0;
        ADS::Only5Video = 0;
        ADS::bannerView = nullptr;
        PomvexAds::isLoaded = false;
        platform::AppSettings& settings = engine.appSettings();
        settings.Set("ads.loadSeconds", "0");
        settings.Set("ads.bannerFill", "true");
        settings.Set("ads.interstitialFill", "true");
        settings.Set("ads.rewardedFill", "true");
        settings.Set("ads.rewardedSupported", "true");
        settings.Set("ads.videoSeconds", "5");
        // The malformed entry comes first, so its refusal is logged as device 1 and the nine good
        // ones must still get through.
        std::string devices = "not-an-id";
        for (const char* id : kTestDevices) {
            devices += std::string(",") + id;
        }
        settings.Set("ads.testDevices", devices);
        // Refused at once: no request leaves the machine.
        settings.Set("pomvex.baseUrl", "http://127.0.0.1:9");
        for (const auto& [name, index] : {std::pair{"StartScreen", 0}, std::pair{"Levels", 1},
                                          std::pair{"Choose", 2}, std::pair{"Game", 3}}) {
            engine.screens().Register(name, index, [this, screen = std::string(name)](auto& e) {
                platform::Object& canvas = e.CreateObject("Canvas");
                AddAdManager(e);
                if (screen == "Game") {
                    canvas.AddComponent<GameControllerStub>(&calls);
                } else {
                    canvas.AddComponent<MenuController>(screen, &calls);
                }
            });
        }
        engine.LoadScreen("StartScreen");
        // Start, then the zero-latency loads complete.
        Frames(2);
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Looked up afresh at each call. A manager must exist, since the result is dereferenced
    // unchecked.
    ADS& ads() const { return *engine.FindObjectOfType<ADS>(); }
    const std::string& screen() { return engine.screens().currentName(); }
    // A screen change asked of the ad manager, then frames for the load to finish.
    void Change(const std::string& target) {
        ads().ShowInterstitialAndLoadScene(target);
        Frames(2);
    }
    // Loads the screen directly, past the pacing and the interstitials of the manager, and forgets
    // calls recorded up to then.
    void Enter(const std::string& target) {
        engine.LoadScreen(target);
        Frames(1);
        calls.clear();
    }
    bool InterstitialShowing() const { return engine.Find("AdClose") != nullptr; }
    void PressClose() {
        engine.Find("AdClose")->GetComponent<platform::Button>()->Press();
        Frames(2);
    }
    long Events(const std::string& name) {
        const auto& events = engine.analytics().events();
        return std::count_if(events.begin(), events.end(),
                             [&](const auto& event) { return event.name == name; });
    }
    bool Logged(const std::string& line) {
        const auto& lines = engine.log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (const auto& notice : engine.notices().all()) {
            texts.push_back(notice.text);
        }
        return texts;
    }
    void ForceInterstitial(bool loaded) {
        engine.Module<platform::InterstitialAdService>().ForceFill(loaded);
    }
    void ForceVideo(ShowResult result) {
        engine.Module<platform::RewardedVideoService>().ForceNextResult(result);
    }

    platform::Engine engine{QuietOptions()};
    Calls calls;
};

// ---- interstitial pacing --------------------------------------------------------------------

TEST_F(AdsTest, AnInterstitialComesOnlyOnceTheCounterHasReachedFour) {
    struct Case {
        int countBefore;
        bool loaded;
        bool shown;
        int countAfter;
    };
    // The counter is compared before it is raised: at 3 the loaded ad is passed over and the count
    // becomes 4; at 4 or 9 the ad is shown and the count restarts at 0. Without an ad the count
    // keeps growing, as from 7 to 8, and the screen changes without waiting.
    for (const Case& c : {Case{3, true, false, 4}, Case{4, true, true, 0}, Case{9, true, true, 0},
                          Case{0, false, false, 1}, Case{7, false, false, 8}}) {
        SCOPED_TRACE("count " + std::to_string(c.countBefore) + (c.loaded ? " loaded" : " none"));
        // Must come before the counter is set, as loading a screen resets it to 0.
        Enter("StartScreen");
        ForceInterstitial(c.loaded);
        ADS::countADS = c.countBefore;
        ads().ShowInterstitialAndLoadScene("Levels");
        EXPECT_EQ(ADS::countADS, c.countAfter);
        EXPECT_EQ(InterstitialShowing(), c.shown);
        Frames(2);
        EXPECT_EQ(screen(), c.shown ? "StartScreen" : "Levels");
        if (c.shown) {
            Frames(4);
            EXPECT_EQ(screen(), "StartScreen") << "the change waits for the ad";
            PressClose();
            EXPECT_EQ(screen(), "Levels") << "closing the ad changes the screen";
        }
    }
}

// Both events are logged at the opening; the count is still 1 after the close.
TEST_F(AdsTest, AnInterstitialOpeningIsReported) {
    ForceInterstitial(true);
    ADS::countADS = 4;
    Change("Levels");
    EXPECT_EQ(Events("AD_INTERSITIAL_ADMOB"), 1);
    EXPECT_EQ(Events("AD_INTERSITIAL"), 1);
    PressClose();
    EXPECT_EQ(Events("AD_INTERSITIAL_ADMOB"), 1);
}

// Showing an ad sets the counter to 0, so the place of the click matters. Added after the call, 4
// becomes 0 and then 1; added before it, 3 becomes 4, which is enough for an ad, and ends at 0.
TEST_F(AdsTest, AButtonsOwnClickCountsBeforeOrAfterTheDecision) {
    ForceInterstitial(true);
    ADS::countADS = 4;
    ads().ShowInterstitialAndLoadScene("Levels");
    ++ADS::countADS;
    EXPECT_EQ(ADS::countADS, 1) << "added after the call";
    PressClose();

    ForceInterstitial(true);
    ADS::countADS = 3;
    ++ADS::countADS;
    ads().ShowInterstitialAndLoadScene("Choose");
    EXPECT_EQ(ADS::countADS, 0) << "added before the call";
    EXPECT_TRUE(InterstitialShowing());
}

// Nothing here requests the second ad. The counter does have to be set to 4 once more, since
// showing the first ad and changing the screen both put it back to 0.
TEST_F(AdsTest, AFreshInterstitialIsRequestedRightAfterOneIsShown) {
    ForceInterstitial(true);
    ADS::countADS = 4;
    Change("Levels");
    PressClose();
    ADS::countADS = 4;
    Change("Choose");
    EXPECT_TRUE(InterstitialShowing()) << "the next one loaded on its own";
    PressClose();
    EXPECT_EQ(screen(), "Choose");
}

TEST_F(AdsTest, TheLoaderIsCarriedUnderTheScreensCanvas) {
    ForceInterstitial(false);
    ads().ShowInterstitialAndLoadScene("Levels");
    // Checked before a frame runs, while the old screen's canvas is still there.
    const platform::Object* carrier = engine.Find("Canvas")->FindChild("SceneLoader");
    EXPECT_NE(carrier, nullptr);
    Frames(2);
    EXPECT_EQ(screen(), "Levels");
}

TEST_F(AdsTest, TheHandlerTableChangesScreens) {
    ForceInterstitial(false);
    ADS& manager = ads();
    ASSERT_TRUE(manager.Handlers().Call(manager, "ShowInterstitialAndLoadScene",
                                        platform::HandlerArg{std::string("Choose")}));
    Frames(2);
    EXPECT_EQ(screen(), "Choose");
}

// ---- alternating back change ----------------------------------------------------------------

TEST_F(AdsTest, TheBackChangeLoadsAtOnceBelowOneClickOrWithNoAdAtAll) {
    ForceInterstitial(false);
    // Below one click the change goes ahead and counts up, from 0 to 1.
    ADS::countADS = 0;
    ads().ShowBackInterstitialAndLoadScene("Levels");
    EXPECT_EQ(ADS::countADS, 1);
    Frames(2);
    EXPECT_EQ(screen(), "Levels");

    ForceInterstitial(false);
    // At 2 an ad would be due, but neither network has one. The change goes ahead and the counter
    // stays as it is, unlike the 7 to 8 of ShowInterstitialAndLoadScene.
    ADS::countADS = 2;
    ads().ShowBackInterstitialAndLoadScene("Choose");
    EXPECT_EQ(ADS::countADS, 2);
    Frames(2);
    EXPECT_EQ(screen(), "Choose");
}

// One click is enough here, where the other change needs four. Turns go interstitial,
// cross-promotion, interstitial. Standing in does not use up a turn: the interstitial fills in at
// the second step, and the third is still the cross-promotion's. The counter is set again before
// each step because showing an ad and loading a screen both zero it.
TEST_F(AdsTest, TheBackChangeTakesTurnsBetweenTheNetworks) {
    ForceInterstitial(true);
    ADS::countADS = 1;
    ads().ShowBackInterstitialAndLoadScene("Levels");
    EXPECT_TRUE(InterstitialShowing()) << "the interstitial's turn first";
    EXPECT_EQ(ADS::countADS, 0);
    PressClose();
    EXPECT_EQ(screen(), "Levels");

    // The cross-promotion ad's turn, but it has nothing: the interstitial stands in.
    ForceInterstitial(true);
    ADS::countADS = 1;
    ads().ShowBackInterstitialAndLoadScene("Choose");
    EXPECT_TRUE(InterstitialShowing());
    PressClose();
    EXPECT_EQ(screen(), "Choose");

    // Still its turn; now it has an ad, and its close changes the screen.
    PomvexAds::isLoaded = true;
    ForceInterstitial(true);
    ADS::countADS = 1;
    ads().ShowBackInterstitialAndLoadScene("StartScreen");
    EXPECT_FALSE(InterstitialShowing());
    EXPECT_EQ(ADS::countADS, 0);
    Frames(2);
    EXPECT_EQ(screen(), "Choose");
    // Called by hand in place of the network's close callback; until then the change stays
    // pending, as it does under an interstitial.
    ads().onClose();
    Frames(2);
    EXPECT_EQ(screen(), "StartScreen");

    // The interstitial's turn again.
    ADS::countADS = 1;
    ads().ShowBackInterstitialAndLoadScene("Levels");
    EXPECT_TRUE(InterstitialShowing());
}

// ---- creation -------------------------------------------------------------------------------

TEST_F(AdsTest, ASecondAdManagerResetsTheCounterAndRemovesItself) {
    // Holding on to the first manager and its banner shows who survives: the duplicate zeroes the
    // counter as the screen loads, is gone one frame later, and leaves the banner as it was.
    ADS* first = &ads();
    const auto banner = ADS::bannerView;
    ADS::countADS = 3;
    engine.LoadScreen("Levels");
    EXPECT_EQ(ADS::countADS, 0);
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<ADS>().size(), 1u);
    EXPECT_EQ(&ads(), first);
    EXPECT_EQ(ADS::bannerView, banner) << "the duplicate requested nothing";
    ForceInterstitial(true);
    ADS::countADS = 4;
    Change("Choose");
    EXPECT_TRUE(InterstitialShowing()) << "the first manager's interstitial still works";
}

TEST_F(AdsTest, TheIdentifiersComeFromTheAndroidRecord) {
    // Loads the record on its own and compares, so the test holds no identifiers that would have
    // to follow a change in the record.
    const AndroidProjectConfig config = AndroidProjectConfig::Load(engine.assets());
    EXPECT_EQ(ads().BannerId, config.General.Banner);
    EXPECT_EQ(ads().InterstitialId, config.General.Intersitial);
    EXPECT_EQ(ads().UnityAdsId, config.General.UnityAppId);
    EXPECT_EQ(ads().PomvexId, config.Android.PomvexId);
    EXPECT_EQ(ADS::bannerView->unitId(), config.General.Banner);
    EXPECT_EQ(engine.Module<platform::RewardedVideoService>().gameId(), config.General.UnityAppId);
    EXPECT_FALSE(engine.Module<platform::RewardedVideoService>().testMode());
}

TEST_F(AdsTest, RequestsNameTheNineTestDevicesInOrder) {
    const std::vector<std::string> expected(std::begin(kTestDevices), std::end(kTestDevices));
    EXPECT_EQ(ADS::bannerView->request().testDevices(), expected);
    EXPECT_TRUE(Logged("ADS: test device 1 is not 32 upper-case hex digits; left out"));
}

TEST_F(AdsTest, ANewBannerRequestDestroysTheOldBanner) {
    // Keeps the old banner reachable after the static handle moves on, so that its destruction can
    // be checked.
    const auto old = ADS::bannerView;
    ads().RequestBanner();
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_NE(ADS::bannerView, old);
    EXPECT_FALSE(ADS::bannerView->isShown());
}

// ---- banner ---------------------------------------------------------------------------------

TEST_F(AdsTest, TheBannerShowsOnThePlayScreenAlone) {
    // With no interstitial the changes go straight through. Entering Game shows the banner and
    // reports AD_BANNER, leaving hides it silently, and the second entry makes 2.
    ForceInterstitial(false);
    Change("Game");
    EXPECT_TRUE(ADS::bannerView->isShown());
    EXPECT_NE(engine.Find("AdBanner"), nullptr);
    EXPECT_EQ(Events("AD_BANNER"), 1);
    Change("Levels");
    EXPECT_FALSE(ADS::bannerView->isShown());
    EXPECT_EQ(engine.Find("AdBanner"), nullptr);
    EXPECT_EQ(Events("AD_BANNER"), 1) << "hiding reports nothing";
    Change("Game");
    EXPECT_EQ(Events("AD_BANNER"), 2) << "every entry is reported";
}

// Both calls must tolerate a null banner. ShowBanner still reports its event, so the count of 1
// comes from a call that drew nothing.
TEST_F(AdsTest, HidingWithoutABannerDoesNothing) {
    ADS::bannerView = nullptr;
    ADS::HideBanner();
    ADS::ShowBanner();
    EXPECT_EQ(Events("AD_BANNER"), 1);
}

// ---- rewarded video -------------------------------------------------------------------------

TEST_F(AdsTest, TheSixthVideoOfARunIsRefused) {
    Enter("Game");
    for (int i = 0; i < 5; ++i) {
        // A forced result covers one video, so it is set again in each round.
        ForceVideo(ShowResult::Finished);
        ads().ShowVideoAds();
        Frames(1);
    }
    EXPECT_EQ(ADS::Only5Video, 5);
    EXPECT_EQ(calls, Calls(5, "Game.ADSCallBack"));
    calls.clear();
    // The refusal happens within the call, with no frame run: the counter stays at 5, no video
    // opens, and the controller gets its failure call instead of waiting for a result.
    ads().ShowVideoAds();
    EXPECT_EQ(ADS::Only5Video, 5);
    EXPECT_TRUE(Logged("5 video showed"));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"No uploaded ads"}));
    EXPECT_EQ(calls, (Calls{"Game.ADSCallBack_False"}));
    EXPECT_FALSE(engine.Module<platform::RewardedVideoService>().isShowing());
}

// StartScreen and Levels get just the notice; Choose and Game also get their failure call. A
// request that finds no video does not count towards the five.
TEST_F(AdsTest, WithNoVideoTheNoticeAndTheScreensFallbackFollowAtOnce) {
    struct Case {
        const char* screen;
        Calls calls;
    };
    for (const Case& c : {Case{"StartScreen", {}}, Case{"Levels", {}},
                          Case{"Choose", {"Choose.ADS_CallBack_False"}},
                          Case{"Game", {"Game.ADSCallBack_False"}}}) {
        SCOPED_TRACE(c.screen);
        Enter(c.screen);
        // Lasts for one readiness query, so it is set after the screen has loaded and right before
        // the request.
        engine.Module<platform::RewardedVideoService>().ForceNextUnavailable();
        const std::size_t noticesBefore = Notices().size();
        ads().ShowVideoAds();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Notices().size(), noticesBefore + 1);
        EXPECT_EQ(Notices().back(), "No uploaded ads");
        EXPECT_EQ(ADS::Only5Video, 0);
    }
    EXPECT_FALSE(Logged("5 video showed"));
}

TEST_F(AdsTest, AVideosResultCallsTheActiveScreensController) {
    struct Case {
        const char* screen;
        ShowResult result;
        Calls calls;
    };
    const Case cases[] = {
        {"StartScreen", ShowResult::Finished, {"StartScreen.ADS_CallBack"}},
        {"StartScreen", ShowResult::Failed, {}},
        {"Levels", ShowResult::Finished, {"Levels.ADS_CallBack"}},
        {"Levels", ShowResult::Failed, {}},
        {"Choose", ShowResult::Finished, {"Choose.ADS_CallBack"}},
        {"Choose", ShowResult::Failed, {"Choose.ADS_CallBack_False"}},
        // A skipped hero video must free the next request, as a failed one does.
        {"Choose", ShowResult::Skipped, {"Choose.ADS_CallBack_False"}},
        {"Game", ShowResult::Finished, {"Game.ADSCallBack"}},
        {"Game", ShowResult::Failed, {"Game.ADSCallBack_False"}},
        // The play screen would otherwise stay frozen behind its hidden offer window.
        {"Game", ShowResult::Skipped, {"Game.ADSCallBack_Skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(static_cast<int>(c.result)));
        Enter(c.screen);
        // The table has ten rows against a cap of five, so the counter is reset to keep a row from
        // being refused.
        ADS::Only5Video = 0;
        ForceVideo(c.result);
        ads().ShowVideoAds();
        EXPECT_TRUE(calls.empty()) << "nothing before the video ends";
        Frames(1);
        EXPECT_EQ(calls, c.calls);
    }
    EXPECT_TRUE(Notices().empty()) << "a failed video shows no notice";
}

// The result is not forced here, so a video really plays: 40 frames of 0.125 s make up its 5 s,
// with the time scale at 0 to show that it runs on real time.
TEST_F(AdsTest, AWatchedHouseVideoPaysOnItsScreen) {
    Enter("Levels");
    ads().ShowVideoAds();
    EXPECT_NE(engine.Find("AdVideo"), nullptr);
    EXPECT_EQ(engine.Module<platform::RewardedVideoService>().lastPlacement(), "rewardedVideo");
    engine.clock().SetTimeScale(0.0f);
    Frames(40);
    EXPECT_EQ(calls, (Calls{"Levels.ADS_CallBack"}));
}

// The result is due on the next frame and the manager is destroyed before that, so the pending
// callback must notice that its owner is gone instead of calling the controller.
TEST_F(AdsTest, AResultArrivingAfterTheManagerWasRemovedCallsNothing) {
    Enter("Game");
    ForceVideo(ShowResult::Finished);
    ads().ShowVideoAds();
    ForceInterstitial(true);
    engine.DestroyImmediate(ads().gameObject());
    Frames(2);
    EXPECT_TRUE(calls.empty());
}

// The ad on screen is not part of the manager's object and stays up after that is removed. Its
// close then has no manager to change the screen, so Levels remains.
TEST_F(AdsTest, AnInterstitialClosedAfterTheManagerWentChangesNoScreen) {
    Enter("Levels");
    ForceInterstitial(true);
    ADS::countADS = 4;
    ads().ShowInterstitialAndLoadScene("Game");
    ASSERT_TRUE(InterstitialShowing());
    engine.Destroy(ads().gameObject());
    Frames(1);
    ASSERT_EQ(engine.FindObjectOfType<ADS>(), nullptr);
    PressClose();
    EXPECT_EQ(screen(), "Levels");
}

TEST_F(AdsTest, TheToastHandlerShowsTheNoAdNotice) {
    ADS& manager = ads();
    ASSERT_TRUE(manager.Handlers().Call(manager, "ToastMessage"));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"No uploaded ads"}));
}

// Needs no engine: the registry finds the statics by name and turns text into numbers. They are
// put back to 0 because they outlive the test.
TEST(AdsStaticsTest, AutomationReadsAndSetsTheCounters) {
    platform::VariableRegistry registry;
    RegisterAdsStatics(registry);
    ASSERT_TRUE(registry.Set("ADS.countADS", "3"));
    ASSERT_TRUE(registry.Set("ADS.Only5Video", "5"));
    EXPECT_EQ(ADS::countADS, 3);
    EXPECT_EQ(ADS::Only5Video, 5);
    ADS::countADS = 0;
    ADS::Only5Video = 0;
}

}  // namespace

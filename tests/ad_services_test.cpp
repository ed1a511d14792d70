// The simulated ad networks: load latency on the real clock, fill, what they draw, the
// outcomes of shows and the automation that sets the next one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/ad_commands.h"
#include "platform/automation/script_runner.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_ad_service.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "tests/test_engine.h"

namespace {

using platform::BannerAdService;
using platform::InterstitialAdService;
using platform::RewardedVideoService;
using ShowResult = RewardedVideoService::ShowResult;

class AdServicesTest : public ::testing::Test {
protected:
    // An eighth of a second adds up exactly on the clock.
    static constexpr double kFrame = 0.125;

    // Base values for the tests below, set before a derived fixture creates its ads. At 0.125 s a
    // frame, the 0.5 s latency takes 4 frames and a 5 s video takes 40. RunFor drops a part frame,
    // so its arguments are multiples of 0.125.
    AdServicesTest() {
        Set("ads.loadSeconds", "0.5");
        Set("ads.bannerFill", "true");
        Set("ads.interstitialFill", "true");
        Set("ads.rewardedSupported", "true");
        Set("ads.rewardedFill", "true");
        Set("ads.videoSeconds", "5");
    }

    void Set(const std::string& key, const std::string& value) {
        engine.appSettings().Set(key, value);
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Real seconds, in whole frames.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame)); }
    bool Visible(const char* name) const { return engine.Find(name) != nullptr; }
    // Presses the Button component directly, past the pointer's hit test, so it says nothing about
    // what covers the button. A failed ASSERT leaves this helper only; the calling test runs on.
    void Press(const char* name) {
        platform::Object* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name << " is not on screen";
        object->GetComponent<platform::Button>()->Press();
    }
    std::string Text(const char* name) const {
        return engine.Find(name)->GetComponent<platform::Label>()->text();
    }

    platform::Engine engine{QuietOptions()};
};

// ---- banner ---------------------------------------------------------------------------------

class BannerTest : public AdServicesTest {
protected:
    // These members initialise in order after the base constructor has run: the engine and its
    // settings exist first, then the service, then the banner made from it.
    BannerAdService& service = engine.Module<BannerAdService>();
    std::shared_ptr<BannerAdService::Banner> banner = service.CreateBanner("unit-b");
    int loadedEvents = 0;
    int leavingEvents = 0;

    BannerTest() {
        banner->onAdLoaded().Connect([this] { ++loadedEvents; });
        banner->onAdLeavingApplication().Connect([this] { ++leavingEvents; });
    }
};

// Three frames make 0.375 s, one frame short of the latency, and the fourth reaches 0.5 s. With a
// time scale of 0 the game clock would not get there. Show is called before the load completes and
// takes effect by itself once it does.
TEST_F(BannerTest, LoadsAfterTheLatencyOnTheRealClockWhileGameTimeIsFrozen) {
    engine.clock().SetTimeScale(0.0f);
    banner->LoadAd({});
    banner->Show();
    RunFor(0.375);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_FALSE(Visible("AdBanner")) << "a shown banner waits for its ad";
    RunFor(0.125);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(Visible("AdBanner"));
    RunFor(1.0);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(BannerTest, WithoutFillItNeverLoadsNorShows) {
    Set("ads.bannerFill", "false");
    banner->LoadAd({});
    banner->Show();
    RunFor(2.0);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_FALSE(Visible("AdBanner"));
}

// Drawing needs both a finished load and a Show. Destroy is final: it removes a banner that is on
// screen, and a later Show or LoadAd brings nothing back, even with time for the latency to pass.
TEST_F(BannerTest, IsDrawnOnlyWhileShownAndNeverAfterDestroy) {
    banner->LoadAd({});
    RunFor(0.5);
    EXPECT_FALSE(Visible("AdBanner")) << "a loaded banner stays hidden until shown";
    banner->Show();
    EXPECT_TRUE(Visible("AdBanner"));
    banner->Hide();
    EXPECT_FALSE(Visible("AdBanner"));
    banner->Show();
    banner->Destroy();
    EXPECT_FALSE(Visible("AdBanner"));
    banner->Show();
    banner->LoadAd({});
    RunFor(1.0);
    EXPECT_FALSE(Visible("AdBanner"));
    EXPECT_EQ(service.drawnBanner(), nullptr);
}

// The canvas is destroyed without going through the banner. Recovery is checked by a Hide followed
// by a Show; the test promises nothing for a Show on its own.
TEST_F(BannerTest, ACanvasRemovedBehindItsBackIsBuiltAgainAtTheNextShow) {
    banner->LoadAd({});
    RunFor(0.5);
    banner->Show();
    platform::Object* canvas = engine.FindIncludingInactive("AdBannerCanvas");
    ASSERT_NE(canvas, nullptr);
    engine.DestroyImmediate(*canvas);
    EXPECT_FALSE(Visible("AdBanner"));
    banner->Hide();
    banner->Show();
    EXPECT_TRUE(Visible("AdBanner"));
    EXPECT_NE(engine.FindIncludingInactive("AdBannerCanvas"), nullptr);
}

TEST_F(BannerTest, IsTheStandardSizeScaledAndDockedAtTheBottomCentre) {
    banner->LoadAd({});
    banner->Show();
    RunFor(0.5);
    const platform::Object* creative = engine.Find("AdBanner");
    ASSERT_NE(creative, nullptr);
    const platform::Rect rect = creative->GetComponent<platform::Image>()->WorldRect();
    const platform::Vector2 canvas = creative->parent()->GetComponent<platform::Canvas>()->size();
    EXPECT_FLOAT_EQ(rect.width, 320.0f * BannerAdService::kCanvasUnitsPerPoint);
    EXPECT_FLOAT_EQ(rect.height, 50.0f * BannerAdService::kCanvasUnitsPerPoint);
    // Compares the middle of the banner, not its left edge: on a canvas of width W that edge lies
    // at (W - width) / 2. A y of 0 is the bottom edge of the canvas.
    EXPECT_FLOAT_EQ(rect.x + rect.width / 2, canvas.x / 2);
    EXPECT_FLOAT_EQ(rect.y, 0.0f);
    EXPECT_EQ(creative->parent()->GetComponent<platform::Canvas>()->sortingOrder(),
              platform::AdOverlay::kBannerSortingOrder);
}

TEST_F(BannerTest, ThePersistentCanvasSurvivesAScreenChange) {
    engine.screens().Register("Other", 0, [](platform::Engine& e) { e.CreateObject("Canvas"); });
    banner->LoadAd({});
    banner->Show();
    RunFor(0.5);
    engine.LoadScreen("Other");
    EXPECT_TRUE(Visible("AdBanner"));
}

TEST_F(BannerTest, APressOnTheCreativeLeavesTheApplication) {
    banner->LoadAd({});
    banner->Show();
    RunFor(0.5);
    Press("AdBanner");
    EXPECT_EQ(leavingEvents, 1);
}

// Both banners stay shown, and the later Show decides which is drawn. Hiding the second brings the
// first back without another Show, so the service has to remember the earlier one.
TEST_F(BannerTest, TheLastBannerShownIsTheOneDrawn) {
    banner->LoadAd({});
    auto second = service.CreateBanner("unit-c");
    second->LoadAd({});
    RunFor(0.5);
    banner->Show();
    second->Show();
    EXPECT_EQ(service.drawnBanner(), second);
    second->Hide();
    EXPECT_EQ(service.drawnBanner(), banner);
}

// The handle is shared and survives the engine whose service made it. Its calls must then do
// nothing rather than reach into a destroyed service, and isDestroyed must answer true.
TEST(BannerHandleTest, OutlivesItsEngineHarmlessly) {
    std::shared_ptr<BannerAdService::Banner> banner;
    {
        platform::Engine engine(QuietOptions());
        banner = engine.Module<BannerAdService>().CreateBanner("unit");
    }
    banner->LoadAd({});
    banner->Show();
    banner->Hide();
    banner->Destroy();
    EXPECT_TRUE(banner->isDestroyed());
}

TEST(AdRequestTest, KeepsTheTestDevicesInOrder) {
    const platform::AdRequest request =
        platform::AdRequest::Builder().AddTestDevice("B").AddTestDevice("A").Build();
    EXPECT_EQ(request.testDevices(), (std::vector<std::string>{"B", "A"}));
}

// ---- interstitial ---------------------------------------------------------------------------

class InterstitialTest : public AdServicesTest {
protected:
    InterstitialAdService& service = engine.Module<InterstitialAdService>();
    // Subscribed runs before `events` below is constructed. That works because it just connects
    // handlers that use the list later; an event raised during the call would write to a vector
    // that does not exist yet.
    std::shared_ptr<InterstitialAdService::Interstitial> ad = Subscribed("unit-i");
    std::vector<std::string> events;

    // The handlers hold their own copy of the unit name, so an event still names its ad after the
    // test has dropped the handle.
    std::shared_ptr<InterstitialAdService::Interstitial> Subscribed(std::string unit) {
        auto created = service.CreateInterstitial(unit);
        created->onAdOpening().Connect([this, unit] { events.push_back("opening " + unit); });
        created->onAdClosed().Connect([this, unit] { events.push_back("closed " + unit); });
        created->onAdLeavingApplication().Connect(
            [this, unit] { events.push_back("leaving " + unit); });
        return created;
    }
    void Loaded() {
        ad->LoadAd({});
        RunFor(0.5);
        ASSERT_TRUE(ad->IsLoaded());
    }
};

// The fill shows no effect until the latency has passed: after 3 frames neither case is loaded,
// and after the 4th just the filled one is.
TEST_F(InterstitialTest, LoadsAfterTheLatencyWithTheConfiguredFill) {
    struct Case {
        const char* fill;
        bool loaded;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}}) {
        SCOPED_TRACE(c.fill);
        Set("ads.interstitialFill", c.fill);
        engine.clock().SetTimeScale(0.0f);
        auto fresh = service.CreateInterstitial("unit");
        fresh->LoadAd({});
        RunFor(0.375);
        EXPECT_FALSE(fresh->IsLoaded());
        RunFor(0.125);
        EXPECT_EQ(fresh->IsLoaded(), c.loaded);
    }
}

TEST_F(InterstitialTest, AnAdNotLoadedIsNotShown) {
    EXPECT_FALSE(ad->Show());
    ad->LoadAd({});
    EXPECT_FALSE(ad->Show()) << "still loading";
    EXPECT_FALSE(Visible("AdClose"));
    EXPECT_TRUE(events.empty());
}

// Show uses the ad up: once open it is no longer loaded, and a second Show answers false without
// another event. The close event comes with the button press itself, no frame in between, and the
// service then has nothing showing.
TEST_F(InterstitialTest, ShowCoversTheScreenUntilTheCloseButton) {
    Loaded();
    EXPECT_TRUE(ad->Show());
    EXPECT_EQ(events, (std::vector<std::string>{"opening unit-i"}));
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial is shown once";
    EXPECT_TRUE(Visible("AdClose"));
    EXPECT_TRUE(Visible("AdCaption"));
    EXPECT_FALSE(ad->Show());
    Press("AdClose");
    EXPECT_EQ(events, (std::vector<std::string>{"opening unit-i", "closed unit-i"}));
    EXPECT_FALSE(Visible("AdClose"));
    EXPECT_EQ(service.showing(), nullptr);
}

TEST_F(InterstitialTest, TheFullScreenAdTakesThePressesMeantForTheScreen) {
    int screenPresses = 0;
    platform::Object& screen = engine.CreateObject("Canvas");
    screen.AddComponent<platform::Canvas>();
    platform::Object& under = screen.CreateChild("Play");
    // Anchors at opposite corners with a zero size delta stretch the button over its whole parent,
    // so a press at the centre would hit it if the ad let it through.
    platform::RectTransform::Of(under).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    platform::RectTransform::Of(under).SetSizeDelta({});
    under.AddComponent<platform::Image>();
    under.AddComponent<platform::Button>().onClick().AddListener([&] { ++screenPresses; });
    Loaded();
    ad->Show();
    // Goes through EventSystem because Press would call the button directly and prove nothing
    // about what lies on top. AdClose is still there afterwards, so this press did not close the
    // ad either.
    auto& pointer = engine.Module<platform::EventSystem>();
    const platform::Vector2 centre{960.0f, 540.0f};
    pointer.PointerDown(centre);
    pointer.PointerUp(centre);
    EXPECT_EQ(screenPresses, 0);
    EXPECT_TRUE(Visible("AdClose"));
}

TEST_F(InterstitialTest, AShownAdDroppedByItsOwnerStillReportsItsClose) {
    Loaded();
    ad->Show();
    // Assigning the new ad releases the test's handle to the one on screen. The shown ad has to
    // live on until it closes, and its events still carry unit-i.
    ad = Subscribed("unit-next");
    Press("AdClose");
    EXPECT_EQ(events, (std::vector<std::string>{"opening unit-i", "closed unit-i"}));
}

TEST_F(InterstitialTest, TheBackKeyClosesIt) {
    Loaded();
    ad->Show();
    engine.device().PressBackKey();
    Frames(1);
    EXPECT_EQ(events.back(), "closed unit-i");
    EXPECT_FALSE(Visible("AdClose"));
}

TEST_F(InterstitialTest, APressOnTheCreativeLeavesTheApplication) {
    Loaded();
    ad->Show();
    Press("AdInterstitial");
    EXPECT_EQ(events.back(), "leaving unit-i");
    EXPECT_TRUE(Visible("AdClose")) << "the ad stays until it is closed";
}

// ForceFill(true) works twice without waiting: it fills the ad now loading, and then one later
// load. The setting stays at false meanwhile, so `later`, given twice the latency, falls back to
// it and stays empty.
TEST_F(InterstitialTest, ForcedFillAppliesToTheWaitingAdAndTheNextLoadOnly) {
    Set("ads.interstitialFill", "false");
    ad->LoadAd({});
    service.ForceFill(true);
    EXPECT_TRUE(ad->IsLoaded()) << "the current ad, at once";
    auto next = service.CreateInterstitial("next");
    next->LoadAd({});
    EXPECT_TRUE(next->IsLoaded()) << "the next load, at once";
    auto later = service.CreateInterstitial("later");
    later->LoadAd({});
    RunFor(1.0);
    EXPECT_FALSE(later->IsLoaded()) << "then the setting again";

    // The reverse withdraws an ad that is already loaded and empties the next load, even though
    // the setting is now true.
    service.ForceFill(false);
    EXPECT_FALSE(ad->IsLoaded());
    Set("ads.interstitialFill", "true");
    auto empty = service.CreateInterstitial("empty");
    empty->LoadAd({});
    RunFor(1.0);
    EXPECT_FALSE(empty->IsLoaded());
}

// ---- full-screen ads hold the game clock ---------------------------------------------------

// Covered by an interstitial or a video, the game stands still as it would behind a phone's
// full-screen ad; the scale in force when it closes is whatever was set last.
TEST_F(AdServicesTest, NoGameTimePassesUnderAFullScreenAd) {
    // Each row pairs a way to open and close an ad with the scale expected afterwards. Without a
    // write in between, the 0.5 set before opening returns; a write made under the ad wins, be it
    // 1.0 or the 0.0 of a frozen game.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        std::optional<float> setMeanwhile;  // a handler writing the scale while the ad is up
        float scaleAfter;
    };
    auto& interstitials = engine.Module<InterstitialAdService>();
    auto& videos = engine.Module<RewardedVideoService>();
    Set("ads.videoSeconds", "100");
    videos.Initialize("game", false);
    std::shared_ptr<InterstitialAdService::Interstitial> ad;
    const auto openInterstitial = [&] {
        // ForceFill comes before LoadAd so that the load is filled at once, without running frames
        // that would move the clock.
        ad = interstitials.CreateInterstitial("unit");
        interstitials.ForceFill(true);
        ad->LoadAd({});
        ASSERT_TRUE(ad->Show());
    };
    const auto openVideo = [&] {
        // Four frames of real time let the next video load, also after an earlier one was skipped;
        // the time scale of 0.5 does not slow this.
        RunFor(0.5);
        ASSERT_TRUE(videos.IsReady());
        videos.Show("rewardedVideo", nullptr);
    };
    const auto closeInterstitial = [&] { interstitials.Close(); };
    const auto closeVideo = [&] { videos.Skip(); };
    for (const Case& c : {
             Case{"interstitial", openInterstitial, closeInterstitial, std::nullopt, 0.5f},
             Case{"interstitial, scale set under it", openInterstitial, closeInterstitial, 1.0f,
                  1.0f},
             Case{"interstitial, frozen under it", openInterstitial, closeInterstitial, 0.0f, 0.0f},
             Case{"video", openVideo, closeVideo, std::nullopt, 0.5f},
             Case{"video, scale set under it", openVideo, closeVideo, 1.0f, 1.0f},
         }) {
        SCOPED_TRACE(c.name);
        engine.clock().SetTimeScale(0.5f);
        c.open();
        const double gameTime = engine.clock().time();
        const double realTime = engine.clock().realtimeSinceStartup();
        if (c.setMeanwhile) {
            engine.clock().SetTimeScale(*c.setMeanwhile);
        }
        Frames(8);
        // Eight frames are exactly 1.0 s of real time, while the game clock must not move at all,
        // hence the exact comparison.
        EXPECT_EQ(engine.clock().time(), gameTime);
        EXPECT_EQ(engine.clock().deltaTime(), 0.0f);
        EXPECT_DOUBLE_EQ(engine.clock().realtimeSinceStartup(), realTime + 1.0) << "real time runs";
        c.close();
        EXPECT_FALSE(engine.clock().held());
        EXPECT_EQ(engine.clock().timeScale(), c.scaleAfter);
        Frames(1);
        // The first frame after closing counts at the scale in force: at 0.5 the game clock gains
        // 0.125 * 0.5 = 0.0625 s, and at 0.0 nothing.
        EXPECT_DOUBLE_EQ(engine.clock().time(), gameTime + kFrame * c.scaleAfter);
    }
}

// The service was not initialised, so Show ends in a failure, here with a null callback. The clock
// must be free afterwards, and a time above 0 shows that game time went on.
TEST_F(AdServicesTest, AVideoThatNeverPlaysHoldsNothing) {
    auto& videos = engine.Module<RewardedVideoService>();
    videos.Show("rewardedVideo", nullptr);  // not started: a failure on the next frame
    Frames(2);
    EXPECT_FALSE(engine.clock().held());
    EXPECT_GT(engine.clock().time(), 0.0);
}

// ---- rewarded video -------------------------------------------------------------------------

class RewardedVideoTest : public AdServicesTest {
protected:
    RewardedVideoService& service = engine.Module<RewardedVideoService>();
    std::vector<ShowResult> results;

    RewardedVideoService::ResultCallback Record() {
        return [this](ShowResult result) { results.push_back(result); };
    }
    // Can be called again within one test: Initialize has no effect the second time, and the wait
    // then covers the loading of the next video.
    void Ready() {
        service.Initialize("game-1", false);
        RunFor(0.5);
        ASSERT_TRUE(service.IsReady());
    }
};

// A refused start leaves the service open for a later one. Once started, it keeps the first id and
// test mode: game-3 with false changes neither.
TEST_F(RewardedVideoTest, StartsOnlyWhereSupportedAndOnce) {
    Set("ads.rewardedSupported", "false");
    EXPECT_FALSE(service.IsSupported());
    service.Initialize("game-1", true);
    EXPECT_FALSE(service.IsInitialized());
    Set("ads.rewardedSupported", "true");
    service.Initialize("game-2", true);
    service.Initialize("game-3", false);
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_EQ(service.gameId(), "game-2");
    EXPECT_TRUE(service.testMode());
}

TEST_F(RewardedVideoTest, IsReadyAfterTheLatencyWithFill) {
    EXPECT_FALSE(service.IsReady()) << "not started";
    engine.clock().SetTimeScale(0.0f);
    service.Initialize("game", false);
    RunFor(0.375);
    EXPECT_FALSE(service.IsReady());
    RunFor(0.125);
    EXPECT_TRUE(service.IsReady());
    // Readiness follows the fill setting at the moment of the query, so switching it off takes
    // away a video that was ready.
    Set("ads.rewardedFill", "false");
    EXPECT_FALSE(service.IsReady());
}

// The countdown shows the seconds left, rounded up: after 2.25 s there are 2.75 left, shown as 3.
// The skip button comes at 3.0 s, the video is still running at 4.875 s and finishes at 5.0 s. The
// next one then needs its own 0.5 s to load. The time scale is 0 throughout, so these steps run on
// real time.
TEST_F(RewardedVideoTest, AVideoWatchedToTheEndFinishesOnTheRealClock) {
    Ready();
    engine.clock().SetTimeScale(0.0f);
    service.Show("rewardedVideo", Record());
    EXPECT_EQ(service.lastPlacement(), "rewardedVideo");
    EXPECT_FALSE(Visible("AdSkip")) << "the countdown runs before the way out appears";
    EXPECT_EQ(Text("AdCountdown"), "5");
    EXPECT_FALSE(service.IsReady()) << "one video at a time";
    RunFor(2.25);
    EXPECT_EQ(Text("AdCountdown"), "3");
    EXPECT_FALSE(Visible("AdSkip"));
    RunFor(0.75);
    EXPECT_TRUE(Visible("AdSkip")) << "three seconds in";
    RunFor(1.875);
    EXPECT_TRUE(results.empty());
    RunFor(0.125);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
    EXPECT_FALSE(Visible("AdVideo"));
    EXPECT_FALSE(service.IsReady()) << "the next video is still loading";
    RunFor(0.5);
    EXPECT_TRUE(service.IsReady());
}

TEST_F(RewardedVideoTest, TheSkipButtonEndsItAsSkipped) {
    Ready();
    service.Show("rewardedVideo", Record());
    RunFor(3.0);
    Press("AdSkip");
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
    EXPECT_FALSE(Visible("AdVideo"));
    // Runs past the 5 s at which the video would have finished, so that a second result for the
    // same show would be caught.
    RunFor(10.0);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RewardedVideoTest, FailuresAreReportedOnTheNextFrameWithoutAVideo) {
    struct Case {
        const char* name;
        bool initialise;
        const char* fill;
        const char* result;
    };
    for (const Case& c :
         {Case{"not started", false, "true", ""}, Case{"no fill", true, "false", ""},
          Case{"configured to fail", true, "true", "failed"}}) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, because a started service stays started and the first row
        // needs one that is not.
        platform::Engine fresh(QuietOptions());
        fresh.appSettings().Set("ads.loadSeconds", "0");
        fresh.appSettings().Set("ads.rewardedFill", c.fill);
        fresh.appSettings().Set("ads.rewardedResult", c.result);
        auto& video = fresh.Module<RewardedVideoService>();
        if (c.initialise) {
            video.Initialize("game", false);
        }
        fresh.Frame(kFrame);
        std::vector<ShowResult> got;
        video.Show("rewardedVideo", [&](ShowResult result) { got.push_back(result); });
        EXPECT_TRUE(got.empty()) << "never within the call";
        EXPECT_EQ(fresh.Find("AdVideo"), nullptr);
        fresh.Frame(kFrame);
        EXPECT_EQ(got, (std::vector<ShowResult>{ShowResult::Failed}));
    }
}

// Ready lets a video load before each round, and the list is cleared because Record appends to the
// same one. The forced result replaces the video: nothing is drawn, and the result arrives after
// one frame instead of 5 s.
TEST_F(RewardedVideoTest, AForcedResultEndsTheNextVideoAfterOneFrame) {
    for (const ShowResult forced :
         {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(forced));
        Ready();
        results.clear();
        service.ForceNextResult(forced);
        service.Show("rewardedVideo", Record());
        EXPECT_FALSE(Visible("AdVideo"));
        EXPECT_TRUE(results.empty());
        Frames(1);
        EXPECT_EQ(results, (std::vector<ShowResult>{forced}));
    }
    service.Show("rewardedVideo", Record());
    EXPECT_TRUE(Visible("AdVideo")) << "only the next video was forced";
}

// The first query uses up the forced answer, so an extra IsReady call placed before the one under
// test would change its outcome.
TEST_F(RewardedVideoTest, UnavailableAnswersOneReadinessQuery) {
    Ready();
    service.ForceNextUnavailable();
    EXPECT_FALSE(service.IsReady());
    EXPECT_TRUE(service.IsReady());
}

// Each show has its own callback. The failure goes to the second one, while the first has heard
// nothing because its video is still running.
TEST_F(RewardedVideoTest, ASecondShowWhilePlayingFailsAndLeavesTheFirstRunning) {
    Ready();
    service.Show("rewardedVideo", Record());
    std::vector<ShowResult> second;
    service.Show("rewardedVideo", [&](ShowResult result) { second.push_back(result); });
    Frames(1);
    EXPECT_EQ(second, (std::vector<ShowResult>{ShowResult::Failed}));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Visible("AdVideo"));
}

// ---- automation -----------------------------------------------------------------------------

class AdCommandsTest : public AdServicesTest {
protected:
    AdCommandsTest() { platform::RegisterAdCommands(runner); }

    platform::ScriptRunner::Result Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        return runner.Run(in, out);
    }

    platform::HeadlessHost host{engine};
    platform::ScriptRunner runner{engine, host, 8.0};
};

// Sets each outcome by script and reads it from the callback; `frames 1` delivers it, since a
// result is not given within Show. `unavailable` differs: it affects one readiness query instead
// of a show.
TEST_F(AdCommandsTest, RewardedOutcomesSetTheNextVideo) {
    auto& video = engine.Module<RewardedVideoService>();
    video.Initialize("game", false);
    RunFor(0.5);
    for (const auto& [word, expected] :
         {std::pair{"finished", ShowResult::Finished}, std::pair{"skipped", ShowResult::Skipped},
          std::pair{"failed", ShowResult::Failed}}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(Run(std::string("ads rewarded ") + word + "\n").ok);
        std::optional<ShowResult> got;
        video.Show("rewardedVideo", [&](ShowResult result) { got = result; });
        ASSERT_TRUE(Run("frames 1\n").ok);
        EXPECT_EQ(got, expected);
    }
    ASSERT_TRUE(Run("ads rewarded unavailable\n").ok);
    EXPECT_FALSE(video.IsReady());
    EXPECT_TRUE(video.IsReady());
}

// Both words act on an ad that already exists: `loaded` fills the pending request with no frame
// run, and `none` then empties the same ad.
TEST_F(AdCommandsTest, InterstitialOutcomesSetTheCurrentAndNextAd) {
    auto& service = engine.Module<InterstitialAdService>();
    auto current = service.CreateInterstitial("unit");
    current->LoadAd({});
    ASSERT_TRUE(Run("ads interstitial loaded\n").ok);
    EXPECT_TRUE(current->IsLoaded());
    ASSERT_TRUE(Run("ads interstitial none\n").ok);
    EXPECT_FALSE(current->IsLoaded());
}

// The lines cover missing words, unknown outcomes, a network the command does not take and a
// surplus word after a valid command. That last one must fail as well, not run and ignore the
// rest.
TEST_F(AdCommandsTest, AnythingElseStopsTheScript) {
    for (const char* line : {"ads", "ads rewarded", "ads rewarded maybe", "ads interstitial yes",
                             "ads banner loaded", "ads rewarded finished now"}) {
        SCOPED_TRACE(line);
        const auto result = Run(std::string(line) + "\n");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("usage: ads"), std::string::npos) << result.message;
    }
}

}  // namespace

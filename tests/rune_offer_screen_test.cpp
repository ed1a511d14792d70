// The rune-for-ad offer window shared by the menu screens: the refuse ladder, the reward that
// only a finished video pays, the click counter and the clicks of each handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "frontend/rune_offer_screen.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/analytics_service.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scenes/menu_widgets.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using ShowResult = platform::RewardedVideoService::ShowResult;

// The smallest screen controller over the shared window: it pays runes and remembers the
// total it was asked to show.
class OfferScreenStub : public RuneOfferScreen {
public:
    std::vector<int> shownTotals;
    // Grows with each request, whether or not the video is finished in the end.
    int videoRequests = 0;

    // Called when a video has paid off; the base class adds the offer held at that moment and
    // reports the new total through ShowRuneTotal().
    void ADS_CallBack() override { CreditOfferedRunes(); }

protected:
    void Start() override { StartOffer(); }
    void BeforeVideoRequest() override { ++videoRequests; }
    void ShowRuneTotal(int total) override { shownTotals.push_back(total); }
};

// Builds one screen with the ad manager, the stub and the offer window. Tests press the real
// buttons by name and read the result from the stub's fields, the labels, the settings and the
// log.
class RuneOfferScreenTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    RuneOfferScreenTest() {
        ADS::countADS = 0;
        ADS::Only5Video = 0;
        platform::AppSettings& settings = engine.appSettings();
        // Rewarded videos load at once and are available, so whether one pays depends only on the
        // result a test forces.
        settings.Set("ads.loadSeconds", "0");
        settings.Set("ads.rewardedFill", "true");
        settings.Set("ads.rewardedSupported", "true");
        settings.Set("pomvex.baseUrl", "http://127.0.0.1:9");
        // The stub has to exist before the offer window, which is handed the controller its
        // buttons belong to.
        engine.screens().Register("StartScreen", 0, [](platform::Engine& e) {
            AddAdManager(e);
            platform::Object& canvas = menu_widgets::BeginMenuScreen(e);
            auto& stub = menu_widgets::AddController<OfferScreenStub>(canvas, "OfferScreenStub");
            menu_widgets::AddOfferWindow(canvas, stub,
                                         {menu_widgets::kTopRight, {-100.0f, -100.0f}});
        });
        engine.LoadScreen("StartScreen");
        RunFrames(engine, 2, kFrame);
        offer = engine.FindObjectOfType<OfferScreenStub>();
        // Cleared again after the first frames, so nothing that happened while the screen started
        // is left in the counter.
        ADS::countADS = 0;
    }

    // Finds inactive objects too and skips the hit test, so a button can be pressed while its
    // window is closed.
    void Press(const char* name) {
        platform::Object* object = engine.FindIncludingInactive(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<platform::Button>()->Press();
    }
    // Opens the window with a known limit in place of the drawn one.
    void Open(int stepMax) {
        Press("OpenADSWindow");
        // Has to follow the press, because opening the window draws a new limit and would
        // overwrite this one.
        offer->stepMax = stepMax;
    }
    bool WindowShown() const { return engine.FindIncludingInactive("ADSWindow")->activeSelf(); }
    std::string Text(const char* name) const {
        return engine.FindIncludingInactive(name)->GetComponent<platform::Label>()->text();
    }
    long Clicks() {
        const auto& played = engine.audio().played();
        return std::count_if(played.begin(), played.end(),
                             [](const auto& play) { return play.clip == "click"; });
    }
    int Runes() { return engine.settings().GetInt(Variables::RuneCount_SaveKey, 0); }
    // The result is fixed before the press that asks for the video; the frames afterwards let it
    // end and its callback run.
    void FinishVideo(ShowResult result) {
        engine.Module<platform::RewardedVideoService>().ForceNextResult(result);
        Press("YesShowADS");
        RunFrames(engine, 2, kFrame);
    }

    platform::Engine engine{QuietOptions()};
    OfferScreenStub* offer = nullptr;
};

// One refusal and what it leaves behind.
struct Refusal {
    // The step after the refusal. The offer beside it is 10 × (step + 1), so step 3 stands for 40.
    int step;
    int offer;
    const char* text;
    bool open;
    int countADS;  // added by this refusal
};

struct LadderCase {
    const char* name;
    int stepMax;
    std::vector<Refusal> refusals;
};

// A refusal below the limit raises the offer by 10; one at the limit resets it and closes the
// window. With limit 1, the first gives 20 and the second goes back to 10. The cases share one
// screen, which works because each ladder ends on the base offer.
TEST_F(RuneOfferScreenTest, RefusalsRaiseTheOfferUpToTheDrawnLimitThenResetAndClose) {
    const std::vector<LadderCase> cases = {
        {"limit 0: the first refusal closes", 0, {{0, 10, "Get", false, 2}}},
        {"limit 1", 1, {{1, 20, "Maybe", true, 0}, {0, 10, "Get", false, 2}}},
        {"limit 4: the longest ladder",
         4,
         {{1, 20, "Maybe", true, 0},
          {2, 30, "Okay", true, 0},
          {3, 40, "Okay", true, 0},
          {4, 50, "Okay", true, 0},
          {0, 10, "Get", false, 2}}},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.stepMax);
        for (std::size_t i = 0; i < c.refusals.size(); ++i) {
            SCOPED_TRACE("refusal " + std::to_string(i + 1));
            const Refusal& expected = c.refusals[i];
            // Taken as a difference, since opening the window adds to the counter as well.
            const int countBefore = ADS::countADS;
            Press("NoShowADS");
            EXPECT_EQ(offer->ADS_AddSoulStep, expected.step);
            EXPECT_EQ(offer->soulCount, expected.offer);
            EXPECT_EQ(Text("SoulCount"), std::to_string(expected.offer));
            EXPECT_EQ(Text("ADSText"), expected.text);
            EXPECT_EQ(WindowShown(), expected.open);
            EXPECT_EQ(ADS::countADS - countBefore, expected.countADS);
        }
    }
    EXPECT_EQ(Runes(), 0);
}

// The raised offer outlives the closed window. Two refusals reach step 2, an offer of 30. With the
// new limit 0 already passed, the next two refusals still climb, to 40 and 50, and the one after
// that resets to 10 and closes.
TEST_F(RuneOfferScreenTest, AWindowClosedWithARaisedOfferReopensWithItAndClimbsPastALowerLimit) {
    Open(4);
    Press("NoShowADS");
    Press("NoShowADS");
    Press("CloseADSWindow");
    EXPECT_FALSE(WindowShown());
    Open(0);  // already past this limit: refusals go on to the last step
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(Text("SoulCount"), "30");
    Press("NoShowADS");
    Press("NoShowADS");
    EXPECT_EQ(offer->soulCount, 50);
    EXPECT_TRUE(WindowShown());
    Press("NoShowADS");
    EXPECT_EQ(offer->soulCount, 10);
    EXPECT_FALSE(WindowShown());
}

TEST_F(RuneOfferScreenTest, OnlyAFinishedVideoPaysAndItPaysTheOfferHeldWhenItArrives) {
    engine.settings().SetInt(Variables::RuneCount_SaveKey, 7);
    Open(4);
    // Three refusals bring the offer to 40, the sum at stake in the videos below.
    for (int i = 0; i < 3; ++i) {
        Press("NoShowADS");
    }
    for (const ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        FinishVideo(result);
        EXPECT_EQ(Runes(), 7);
        EXPECT_EQ(offer->soulCount, 40);
        EXPECT_TRUE(offer->shownTotals.empty());
        // The window is opened again for the next video; the unpaid offer is still 40.
        Open(4);
    }
    FinishVideo(ShowResult::Finished);
    // The 7 runes from before plus the offer of 40.
    EXPECT_EQ(Runes(), 47);
    EXPECT_EQ(offer->shownTotals, std::vector<int>{47});
    // The skipped, the failed and the finished video each asked once.
    EXPECT_EQ(offer->videoRequests, 3);
    EXPECT_EQ(offer->ADS_AddSoulStep, 0);
    EXPECT_EQ(Text("SoulCount"), "10");
    EXPECT_EQ(Text("ADSText"), "Okay");  // the step text is left as it was
    EXPECT_FALSE(WindowShown());
    const auto& events = engine.analytics().events();
    // Must hold before the loop, which counts back from the end: with fewer events the unsigned
    // index would wrap around.
    ASSERT_GE(events.size(), 3u);
    const std::array<std::string, 3> expected = {"AD_REWARDED_RUNES_FINISH", "AD_REWARDED_UNITY",
                                                 "AD_REWARDED"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[events.size() - 3 + i].name, expected[i]);
    }
}

TEST_F(RuneOfferScreenTest, EachHandlerAddsItsOwnCountAndClicks) {
    struct Case {
        const char* control;
        int step;     // the offer's step before the press
        int stepMax;  // the limit before the press
        int countADS;
        long clicks;
    };
    // A refusal has two prices: below the limit it adds one click and no count, at the limit it
    // adds three clicks and 2 to the counter.
    for (const Case& c : {Case{"OpenADSWindow", 0, 5, 1, 1}, Case{"CloseADSWindow", 0, 4, 1, 1},
                          Case{"YesShowADS", 0, 4, 2, 2}, Case{"NoShowADS", 0, 4, 0, 1},
                          Case{"NoShowADS", 2, 2, 2, 3}, Case{"NoShowADS", 4, 4, 2, 3}}) {
        SCOPED_TRACE(std::string(c.control) + " at step " + std::to_string(c.step));
        Open(4);
        // The step, the offer and the limit are put in place together, so a case does not depend
        // on the one before. Step 2 goes with an offer of 30.
        offer->ADS_AddSoulStep = c.step;
        offer->soulCount = offer->soulCount_default * (c.step + 1);
        offer->stepMax = c.stepMax;
        // Both readings come after Open(), which clicks and counts by itself.
        const int countBefore = ADS::countADS;
        const long clicksBefore = Clicks();
        Press(c.control);
        EXPECT_EQ(ADS::countADS - countBefore, c.countADS);
        EXPECT_EQ(Clicks() - clicksBefore, c.clicks);
    }
}

TEST_F(RuneOfferScreenTest, TheDrawnLimitIsZeroToFourWithFourTwiceAsLikely) {
    // A fixed seed makes the draws, and so the outcome of the test, the same in each run.
    engine.random().Reseed(7);
    std::array<int, 5> seen{};
    constexpr int kOpenings = 3000;
    for (int i = 0; i < kOpenings; ++i) {
        offer->OnClick_OpenADSWindow();
        // These checks stop the test before a value outside 0 to 4 could index past the array.
        ASSERT_GE(offer->stepMax, 0);
        ASSERT_LE(offer->stepMax, 4);
        ++seen[static_cast<std::size_t>(offer->stepMax)];
    }
    for (int value = 0; value < 4; ++value) {
        // Of 3000 openings, 0 to 3 should each take a sixth, about 500, and 4 a third, about 1000.
        // A deviation of 100 is allowed.
        EXPECT_NEAR(seen[static_cast<std::size_t>(value)], kOpenings / 6, kOpenings / 30) << value;
    }
    EXPECT_NEAR(seen[4], kOpenings / 3, kOpenings / 30);
}

TEST_F(RuneOfferScreenTest, TheScreenStartsOnTheBaseOfferWithTheWindowHidden) {
    EXPECT_EQ(offer->soulCount, 10);
    EXPECT_EQ(offer->ADS_AddSoulStep, 0);
    // The value before any opening; a drawn limit never goes above 4.
    EXPECT_EQ(offer->stepMax, 5);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Text("SoulCount"), "10");
    EXPECT_EQ(Text("ADSText"), "Get");
    const platform::HandlerTable& handlers = offer->Handlers();
    // The handlers are looked up by name in the table, so a renamed or unlisted one would come
    // back as null.
    for (const char* name : {"OnClick_OpenADSWindow", "OnClick_CloseADSWindow",
                             "OnClick_YesShowADS", "OnClick_NoShowADS", "ADS_CallBack"}) {
        EXPECT_NE(handlers.Find(name), nullptr) << name;
    }
}

// A controller on a screen built without AddOfferWindow() has none of its three references. The
// log has to name each of them, not just the first.
TEST_F(RuneOfferScreenTest, AScreenWithoutTheWindowNamesEachMissingReference) {
    engine.screens().Register("Levels", 1, [](platform::Engine& e) {
        platform::Object& canvas = menu_widgets::BeginMenuScreen(e);
        menu_widgets::AddController<OfferScreenStub>(canvas, "OfferScreenStub");
    });
    engine.LoadScreen("Levels");
    RunFrames(engine, 1, kFrame);
    const auto& lines = engine.log().lines();
    for (const char* line : {"RuneOfferScreen.ADSWindow missing", "RuneOfferScreen.ADSText missing",
                             "RuneOfferScreen.SoulCount missing"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

}  // namespace

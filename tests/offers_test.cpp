// The revive offer after the last star and the double-reward offer of the win window, with
// finished, failed, skipped and unavailable rewarded videos.
#include <string>
#include <vector>

#include "platform/core/notices.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/ui/button.h"
#include "play_screen_fixture.h"

namespace {

using Result = platform::RewardedVideoService::ShowResult;
using Stars = std::vector<std::string>;

// Drives both rewarded-video offers through the play screen's own click handlers and checks stars,
// stored runes, windows and time scale. The revive tests lose every star to reach the offer; the
// double tests win the level first. A video's outcome has to be forced before the click that
// starts it, and frames must then pass for it to arrive. The parameterised suites run one set of
// checks over several outcomes, each given as a small function that acts on the fixture.
class OffersTest : public PlayScreenTest {
public:
    platform::RewardedVideoService& Video() {
        return engine.Module<platform::RewardedVideoService>();
    }

    // Plays level 1 to its last star and waits for the revive offer.
    void ReachTheOffer() {
        OpenStill(1);
        PastCountdown();
        // The third loss takes the last star. Time stops at once, but the window opens only after
        // about half a second, so that wait is made in real seconds.
        for (int i = 0; i < 3; ++i) {
            controller->PlayerLose(false);
        }
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_FALSE(Shown(controller->ADSWindow));
        RealSeconds(0.55);
        ASSERT_TRUE(Shown(controller->ADSWindow));
        // Already cleared when the offer appears, so a second last star cannot bring it back.
        ASSERT_FALSE(controller->FirstGameOver);
    }
    void Accept(Result result) {
        // Forced before the click, because the click is what asks for the video.
        Video().ForceNextResult(result);
        controller->OnClick_YesADS();
        EXPECT_FALSE(Shown(controller->ADSWindow));
        Frames(2);  // the forced result arrives on the next frame
    }
    // Wins level 1 with the given number of runes collected and waits until the win window is up,
    // where the double offer lives.
    void WinLevelOne(int runes) {
        OpenStill(1);
        PastCountdown();
        for (int i = 0; i < runes; ++i) {
            controller->AddRune();
        }
        WinLevel();
        PastEndSequence();
        ASSERT_TRUE(Shown(controller->WinWindow));
    }
    bool DoublePressable() const { return controller->DoubleBtn->interactable(); }
};

// ---- Revive ---------------------------------------------------------------------------------

TEST_F(OffersTest, TheOfferAsksInCapitals) {
    ReachTheOffer();
    EXPECT_EQ(controller->DoubleADStxt->text(), "ADD ONE STAR FOR WATCHING A SHORT AD VIDEO?");
    // The level stays open while the offer waits, since a finished video can still resume it.
    EXPECT_FALSE(controller->levelEnded());
}

TEST_F(OffersTest, AFinishedVideoGivesOneStarAndResumesAfterACountdown) {
    ReachTheOffer();
    Accept(Result::Finished);
    EXPECT_EQ(controller->starsCount, 1);
    EXPECT_EQ(Pictures(controller->Stars), (Stars{"on", "off", "off"}));
    EXPECT_TRUE(Sent("AD_REWARDED_RESPAWN_FINISH"));
    // Game time is noted here to prove that it stands still while the countdown runs in real time.
    const double frozenAt = engine.clock().time();
    RealSeconds(3.5);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(controller->ASDReturnDelayTimer->text(), "1");
    EXPECT_EQ(engine.clock().time(), frozenAt);
    // The count still shows 1 after 3.5 seconds; by 4.1 it has reached RUN and time moves again.
    RealSeconds(0.6);
    EXPECT_EQ(controller->ASDReturnDelayTimer->text(), "RUN");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(controller->levelEnded());
    // The offer does not come back: the next last star loses the level.
    controller->PlayerLose(false);
    // The video gave back a single star, so this one loss brings the count to zero.
    EXPECT_TRUE(controller->levelEnded());
    PastEndSequence();
    EXPECT_TRUE(Shown(controller->LoseWindow));
}

struct RefusalCase {
    const char* name;
    // A plain function pointer, so the lambdas given here may not capture anything; they get the
    // fixture as their argument.
    void (*act)(OffersTest&);
    bool notice;  // the "no ad" notice is shown
};

class RefusalTest : public OffersTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, EndsInTheLoseWindowAboutASecondLater) {
    ReachTheOffer();
    const std::size_t noticesBefore = engine.notices().all().size();
    GetParam().act(*this);
    // The level ends as soon as the offer falls through; only the window is delayed, to somewhere
    // between 0.8 and 1.2 seconds later.
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_EQ(controller->starsCount, 0);
    EXPECT_FALSE(Shown(controller->ADSWindow));
    RealSeconds(0.8);
    EXPECT_FALSE(Shown(controller->LoseWindow));
    RealSeconds(0.4);
    EXPECT_TRUE(Shown(controller->LoseWindow));
    EXPECT_EQ(LastEffect(), "lose");
    EXPECT_EQ(engine.notices().all().size() > noticesBefore, GetParam().notice);
}

INSTANTIATE_TEST_SUITE_P(
    ReviveVideos, RefusalTest,
    ::testing::Values(RefusalCase{"Refused", [](OffersTest& t) { t.controller->OnClick_NoADS(); },
                                  false},
                      RefusalCase{"Failed", [](OffersTest& t) { t.Accept(Result::Failed); }, false},
                      RefusalCase{"Unavailable",
                                  [](OffersTest& t) {
                                      // Does not go through Accept, which would force a result for
                                      // a video that never plays.
                                      t.Video().ForceNextUnavailable();
                                      t.controller->OnClick_YesADS();
                                  },
                                  true},
                      // The ad manager reports a skipped video through this hook; it pays nothing.
                      RefusalCase{"Skipped",
                                  [](OffersTest& t) {
                                      // Accept runs the frames that deliver the skipped result, so
                                      // the hook is called after it, as a second report of the
                                      // same video.
                                      t.Accept(Result::Skipped);
                                      t.controller->ADSCallBack_Skipped();
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, NoNetworkMeansNoOffer) {
    OpenStill(1);
    PastCountdown();
    // Cut once play has begun, so what counts is the network while stars are being lost, not when
    // the level opened.
    engine.device().SetNetworkReachable(false);
    for (int i = 0; i < 3; ++i) {
        controller->PlayerLose(false);
    }
    // Just longer than the 0.55 seconds after which the offer would have opened.
    RealSeconds(0.6);
    EXPECT_FALSE(Shown(controller->ADSWindow));
    EXPECT_TRUE(controller->levelEnded());
}

// ---- Double reward --------------------------------------------------------------------------

struct DoubleCase {
    int runes;
    const char* shown;
};

class DoubleTest : public OffersTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleTest, AFinishedVideoDoublesTheCollectedRunesOnly) {
    const DoubleCase& c = GetParam();
    WinLevelOne(c.runes);
    const int stored = Stored(Variables::RuneCount_SaveKey);
    // Winning stores the collected runes plus 150. With 7 runes that is 157, and the video adds 7
    // more for 164; the 150 is not doubled. The window then shows 14.
    EXPECT_EQ(stored, c.runes + 150);
    // A static counter that keeps its value between tests, so it is reset before the click is
    // measured.
    ADS::countADS = 0;
    Video().ForceNextResult(Result::Finished);
    controller->OnClick_DoubleRune();
    EXPECT_EQ(ADS::countADS, 2);
    // Locked from the click on, before the result arrives, so a second press cannot start another
    // video.
    EXPECT_FALSE(DoublePressable());
    // The revive offer writes its question into this same label.
    EXPECT_EQ(controller->DoubleADStxt->text(), "DOUBLE (X2) FOR WATCHING A SHORT AD VIDEO?");
    Frames(2);
    EXPECT_EQ(controller->WinRuneCount->text(), c.shown);
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), stored + c.runes);
    EXPECT_FALSE(DoublePressable());
    EXPECT_TRUE(controller->DoubleRunes);
    EXPECT_TRUE(Sent("AD_REWARDED_DOUBLE_FINISH"));
    EXPECT_TRUE(Shown(controller->WinWindow));
    EXPECT_FALSE(Shown(controller->LoseWindow));
}

// With no runes the video still counts as used: the total stays the same and the button stays
// locked.
INSTANTIATE_TEST_SUITE_P(CollectedRunes, DoubleTest,
                         ::testing::Values(DoubleCase{0, "0"}, DoubleCase{7, "14"}));

struct DoubleMissCase {
    const char* name;
    void (*act)(OffersTest&);
};

class DoubleMissTest : public OffersTest, public ::testing::WithParamInterface<DoubleMissCase> {};

TEST_P(DoubleMissTest, KeepsTheWinWindowAndTheButtonPressableAgain) {
    WinLevelOne(5);
    const int stored = Stored(Variables::RuneCount_SaveKey);
    GetParam().act(*this);
    Frames(2);
    EXPECT_TRUE(DoublePressable());
    // Five runes would read 10 had the reward been paid; a miss leaves both this number and the
    // stored total as they were.
    EXPECT_EQ(controller->WinRuneCount->text(), "5");
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), stored);
    // A revive that falls through opens the lose window after a delay. Waiting here shows that a
    // missed double reward does not do the same.
    PastEndSequence();
    EXPECT_TRUE(Shown(controller->WinWindow));
    EXPECT_FALSE(Shown(controller->LoseWindow));
}

INSTANTIATE_TEST_SUITE_P(DoubleVideos, DoubleMissTest,
                         ::testing::Values(DoubleMissCase{"Unavailable",
                                                          [](OffersTest& t) {
                                                              t.Video().ForceNextUnavailable();
                                                              t.controller->OnClick_DoubleRune();
                                                          }},
                                           DoubleMissCase{"Failed",
                                                          [](OffersTest& t) {
                                                              t.Video().ForceNextResult(
                                                                  Result::Failed);
                                                              t.controller->OnClick_DoubleRune();
                                                          }},
                                           DoubleMissCase{"Skipped",
                                                          [](OffersTest& t) {
                                                              t.Video().ForceNextResult(
                                                                  Result::Skipped);
                                                              t.controller->OnClick_DoubleRune();
                                                              // Lets the skipped result arrive before the hook is
                                                              // called, the same order as in the revive case.
                                                              t.Frames(2);
                                                              t.controller->ADSCallBack_Skipped();
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

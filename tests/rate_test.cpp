// The rating prompt: what each button stores, when the store page opens, what is shown.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads.h"
#include "frontend/rate.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "scenes/rate_template.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

// The step that RunRealSeconds() adds up, so a wait is measured to within about a sixtieth of a
// second.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kStorePage = "https://store.test/details?id=greyhide";

// Each test starts with a prompt already on a bare screen, two wins counted, no rating stored and
// the ad counter at zero. What a test reads afterwards is therefore the work of its own presses.
class RateTest : public ::testing::Test {
protected:
    RateTest() {
        // The prompt looks the address up when it is about to open the page, which is why a later
        // test can empty the setting although the prompt already exists.
        engine.appSettings().Set(std::string(Rate::StorePageSetting), kStorePage);
        // The prompt needs only a canvas as its parent, so a bare screen takes the place of the
        // game's own.
        engine.screens().Register("StartScreen", 0,
                                  [](platform::Engine& e) { e.CreateObject("Canvas"); });
        engine.LoadScreen(0);
        // The play screen has counted two wins and asks for the prompt.
        engine.settings().SetInt(Variables::RateAfter2Win_SaveKey, 2);
        ADS::countADS = 0;
        prompt = &engine.Instantiate(RateTemplate(), engine.Find("Canvas"));
        rate = prompt->GetComponent<Rate>();
        // One frame passes before a test touches the prompt, so that it has started.
        engine.Frame(kFrame);
    }

    int Stored(std::string_view key) { return engine.settings().GetInt(key, -1); }
    int Rated() { return Stored(Rate::PlayerRatedSaveKey); }
    int WinCounter() { return Stored(Variables::RateAfter2Win_SaveKey); }
    // Asks for the object's own switch, so a child can count as shown while "Windows" above it is
    // hidden. A path that leads nowhere also reads as not shown.
    bool Shown(const char* path) const {
        const platform::Object* object = prompt->FindChild(path);
        return object != nullptr && object->activeSelf();
    }
    // Calls the button directly without a hit test, so it does not show whether a finger could
    // reach it.
    void Press(const char* path) const {
        platform::Object* object = prompt->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<platform::Button>()->Press();
    }
    // Counts the time handed to the engine, not game time, so it also works with the clock frozen.
    // It may overshoot by up to one frame.
    void RunRealSeconds(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            engine.Frame(kFrame);
        }
    }
    std::size_t Opened() { return engine.device().openedUrls().size(); }

    platform::Engine engine{QuietOptions()};
    platform::Object* prompt = nullptr;
    Rate* rate = nullptr;
};

TEST_F(RateTest, LabelsComeFromTheTextTable) {
    const auto text = [this](const char* path) {
        return prompt->FindChild(path)->GetComponent<platform::Label>()->text();
    };
    EXPECT_EQ(text("Windows/SmallWindow/Title"), "Did you like it?");
    EXPECT_EQ(text("Windows/SmallWindow/No/Text"), "Later");
    // The prompt opens on the small window; the comment window and the thanks wait for a press.
    EXPECT_TRUE(Shown("Windows/SmallWindow"));
    EXPECT_FALSE(Shown("Windows/BigWindow"));
    EXPECT_FALSE(Shown("ThanksWindow"));
}

// Stars are numbered from 0, so star 3 is the fourth one and the lowest that counts as a high
// rating.
struct StarCase {
    int star;
    bool high;
};

class RateStarTest : public RateTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateStarTest, FillsStarsUpToThePressedOneAndRoutesByRating) {
    const StarCase c = GetParam();
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // the pointer given to Press().
    Press(("Windows/SmallWindow/Star" + std::to_string(c.star)).c_str());

    ASSERT_EQ(rate->Stars.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Pressing star 2 fills 0, 1 and 2 and leaves 3 and 4 empty.
        EXPECT_EQ(rate->Stars[i]->sprite(), i <= c.star ? rate->StarFull : rate->StarEmpty) << i;
    }
    EXPECT_EQ(ADS::countADS, 1);
    EXPECT_EQ(Rated(), c.high ? 1 : -1) << "a high rating is marked at once, a low one not";
    // A low rating swaps the small window for the one with the comment field; a high one leaves
    // the small window up until the store opens.
    EXPECT_EQ(Shown("Windows/BigWindow"), !c.high);
    EXPECT_EQ(Shown("Windows/SmallWindow"), c.high);
    EXPECT_EQ(WinCounter(), 2);

    // Well past the one-second wait, so a low rating is also shown to open nothing late.
    RunRealSeconds(1.5);
    EXPECT_EQ(Opened(), c.high ? 1u : 0u);
    EXPECT_EQ(Shown("ThanksWindow"), c.high);
}

INSTANTIATE_TEST_SUITE_P(EachStar, RateStarTest,
                         ::testing::Values(StarCase{0, false}, StarCase{1, false},
                                           StarCase{2, false}, StarCase{3, true},
                                           StarCase{4, true}));

TEST_F(RateTest, HighRatingOpensTheStorePageAfterOneRealSecondWhileFrozen) {
    // Game time stands still, so a wait measured in it would never end.
    engine.clock().SetTimeScale(0.0f);
    rate->OnClick_Star(3);
    RunRealSeconds(0.9);
    EXPECT_EQ(Opened(), 0u);
    // 0.9 and 0.2 make 1.1 s, which puts the one-second mark between the two checks.
    RunRealSeconds(0.2);
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(engine.device().openedUrls()[0], kStorePage);
    EXPECT_FALSE(Shown("Windows"));
    EXPECT_TRUE(Shown("ThanksWindow"));
    EXPECT_EQ(ADS::countADS, 2) << "the star and the thanks each count";
}

// Each press starts a wait of its own, and neither cancels the other.
TEST_F(RateTest, TwoHighPressesWithinASecondOpenTheStoreTwice) {
    rate->OnClick_Star(4);
    rate->OnClick_Star(4);
    RunRealSeconds(1.2);
    EXPECT_EQ(Opened(), 2u);
}

TEST_F(RateTest, LaterResetsTheCounterAndClosesWithoutMarkingRated) {
    Press("Windows/SmallWindow/No");
    // The counter goes from 2 back to 0, so the wins are counted afresh, while the missing mark
    // keeps the player unrated.
    EXPECT_EQ(WinCounter(), 0);
    EXPECT_EQ(Rated(), -1);
    EXPECT_EQ(ADS::countADS, 1);
    EXPECT_TRUE(prompt->isDestroyed()) << "removed within the call";
    EXPECT_EQ(engine.Find("RateWindow"), nullptr);
}

TEST_F(RateTest, CloseResetsTheCounterAndMarksRatedForGood) {
    Press("Windows/SmallWindow/Destroy");
    EXPECT_EQ(WinCounter(), 0);
    // The one stored difference from Later, which resets the same counter but leaves this key
    // unwritten.
    EXPECT_EQ(Rated(), 1);
    EXPECT_EQ(ADS::countADS, 1);
    EXPECT_TRUE(prompt->isDestroyed());
}

// The mark is stored with the press on the star, before the wait is over, so removing the prompt
// cannot take it back.
TEST_F(RateTest, LaterAfterAHighRatingKeepsTheRatedMarkAndStopsTheStoreRoutine) {
    rate->OnClick_Star(4);
    rate->OnClick_No();
    RunRealSeconds(1.5);
    EXPECT_EQ(Rated(), 1);
    EXPECT_EQ(Opened(), 0u) << "the routine died with the prompt";
}

TEST_F(RateTest, YesOpensTheStoreAndThanksWithoutCounting) {
    rate->OnClick_Yes();
    EXPECT_EQ(Rated(), 1);
    // No frame has run, so this button opens the page within the call, without the wait a star
    // brings.
    EXPECT_EQ(Opened(), 1u);
    EXPECT_EQ(ADS::countADS, 0);
    EXPECT_FALSE(Shown("Windows"));
    EXPECT_TRUE(Shown("ThanksWindow"));
    EXPECT_EQ(WinCounter(), 2);
}

TEST_F(RateTest, FeedbackIsNeverStoredOrSent) {
    Press("Windows/SmallWindow/Star1");
    auto* field =
        prompt->FindChild("Windows/BigWindow/Comment")->GetComponent<platform::InputField>();
    ASSERT_NE(field, nullptr);
    field->SetText("secret complaint");
    Press("Windows/BigWindow/Send");
    // Sending the comment marks the player as rated, although the low star alone did not.
    EXPECT_EQ(Rated(), 1);
    EXPECT_TRUE(Shown("ThanksWindow"));
    EXPECT_EQ(ADS::countADS, 2);
    EXPECT_EQ(Opened(), 0u);
    // Looks through every stored value that is text, whatever its key, for a piece of the comment.
    for (const auto& [key, value] : engine.settings().All()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find("secret"), std::string::npos) << key;
        }
    }
    // The thanks stays until it is closed.
    Press("ThanksWindow/Destroy");
    EXPECT_TRUE(prompt->isDestroyed());
}

TEST_F(RateTest, WithoutAStorePageNothingIsOpenedAndTheThanksStillShows) {
    // An empty address skips the opening and nothing else; the thanks still comes up.
    engine.appSettings().Set(std::string(Rate::StorePageSetting), "");
    rate->OnClick_Yes();
    EXPECT_EQ(Opened(), 0u);
    EXPECT_TRUE(Shown("ThanksWindow"));
}

}  // namespace

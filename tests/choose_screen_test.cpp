// The character screen through the real builder: prices, paging, drags, the hero videos and the
// click counter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "frontend/choose_manager.h"
#include "offscreen_host.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/rewarded_video_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using ChooseManagerHelper::PriceList;
using ChooseManagerHelper::PriceType;
using ShowResult = platform::RewardedVideoService::ShowResult;

// Drives the character screen through its registered builder and reads the results back from
// labels, stored settings and static game state. ChooseScreenTest opens the start screen first,
// waits for a video to get ready, then opens Choose and presses the manager's handlers directly;
// the fixtures for prices, videos and the click counter build on it. ChooseWindowTest draws the
// same screen through an offscreen host at two window sizes and in two languages, and checks where
// the controls and texts land. The order matters throughout: saved values go in before the screen
// loads, a forced video result before the press that uses it, and outcomes are read some frames
// later.
constexpr double kFrame = 1.0 / 60.0;

class ChooseScreenTest : public ::testing::Test {
public:
    ChooseScreenTest() : engine(QuietOptions()) {
        RegisterGame(engine);
        // These are statics shared by the whole process, so without the reset a test would begin
        // with the hero, return screen and ad counts left by the one before it.
        Variables::CurrentCharacter = 0;
        Variables::BackScreenName = "StartScreen";
        ADS::countADS = 0;
        ADS::Only5Video = 0;
    }

    // The start screen brings the ad manager, which lives on; its video gets ready first.
    void Open() {
        // The fatal assertions need a function that returns void, which is why Open hands the
        // manager over through the member instead of returning it. The wait is four seconds of
        // game time, about 240 frames.
        ASSERT_TRUE(engine.LoadScreen("StartScreen"));
        Frames(static_cast<int>(4.0 / kFrame));
        ASSERT_TRUE(engine.LoadScreen("Choose"));
        manager = engine.FindObjectOfType<ChooseManager>();
        ASSERT_NE(manager, nullptr);
        // Lets the manager's start step run, so the labels and the price state are filled in
        // before a test reads them.
        Frames(1);
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // A key that was never written reads as 0, so a test expecting 0 accepts both a stored zero
    // and no entry at all.
    int Stored(std::string_view key) { return engine.settings().GetInt(key, 0); }
    std::string Text(const platform::ComponentRef<platform::Label>& label) const {
        return label->text();
    }
    bool Shown(const platform::ComponentRef<platform::Label>& label) const {
        return label->gameObject().activeSelf();
    }
    // Pages by pressing Right, so the index is a distance from the hero now in focus and equals
    // the hero's number only when starting from hero 0. Each press also raises the ad click
    // counter by one.
    void FocusOn(int index) {
        for (int i = 0; i < index; ++i) {
            manager->OnClick_Right();
        }
    }
    platform::RewardedVideoService& Video() {
        return engine.Module<platform::RewardedVideoService>();
    }

    platform::Engine engine;
    ChooseManager* manager = nullptr;
};

TEST_F(ChooseScreenTest, FirstVisitShowsHeroZeroChosenAndTheOthersDim) {
    Open();
    // Nothing was stored for hero 0 beforehand; the visit itself opens it, and since it is also
    // the current character the button shows it as chosen, not merely choosable.
    EXPECT_EQ(Stored(SaveKey::CharacterIsOpen(0)), 1);
    EXPECT_EQ(Text(manager->BntText), "CHOOSEN");
    EXPECT_EQ(Text(manager->CharacterName), "VELLOR");
    EXPECT_EQ(manager->BntImage->sprite().art, manager->BtnOn.art);
    EXPECT_FLOAT_EQ(manager->CharactersImg[0]->color().a, 1.0f);
    for (int i = 1; i < Variables::CharactersMax; ++i) {
        EXPECT_FLOAT_EQ(manager->CharactersImg[static_cast<std::size_t>(i)]->color().a, 0.3f) << i;
    }
    // The hero copies stand dim with their stands.
    Frames(1);
    std::vector<platform::SpriteRenderer*> parts;
    // The world-space copy of a hero is a separate object from its stand image, with several
    // sprites of its own, so the dimming is checked on each of them.
    engine.Find("vellor_1")->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    for (const platform::SpriteRenderer* part : parts) {
        EXPECT_FLOAT_EQ(part->color().a, 0.3f) << part->gameObject().name();
    }
    // Ten heroes, one page apart.
    EXPECT_FLOAT_EQ(manager->scrollStep, 1.0f / 9.0f);
}

// ---- Each price kind --------------------------------------------------------------------------

struct PriceCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    // Replaces the entry authored for this hero, so the cases do not depend on the shipped prices.
    PriceList price;
    int index;
    int runes;       // stored before the visit
    int stars;       // spread over the levels before the visit
    // Each one costs a press of the main button.
    int videos;      // finished videos after the first press
    bool openAfter;  // after the presses
    int runesAfter;
    const char* button;    // main button text after
    const char* adsCount;  // "" when hidden
    const char* description;
};

class PriceKindTest : public ChooseScreenTest, public ::testing::WithParamInterface<PriceCase> {};

// Sets up the stored runes and stars, plants the case's price, pages to the hero and then pays in
// the way its kind asks for: one press per video, one press for runes, and no press at all for
// stars or the special kind. A star hero therefore has to open from the stored stars alone.
TEST_P(PriceKindTest, UnlocksByItsKindOnly) {
    const PriceCase& c = GetParam();
    engine.settings().SetInt(Variables::RuneCount_SaveKey, c.runes);
    // Hands out at most three stars a level until none are left. With 17 stars, levels 0 to 4 get
    // 3 each and level 5 gets 2; with 0 the loop writes nothing.
    for (int level = 0, left = c.stars; left > 0; ++level, left -= 3) {
        engine.settings().SetInt(SaveKey::LevelStars(level), std::min(left, 3));
    }
    ASSERT_TRUE(engine.LoadScreen("StartScreen"));
    Frames(static_cast<int>(4.0 / kFrame));
    // The price list is authored on the screen; the case's entry goes in before it starts.
    ASSERT_TRUE(engine.LoadScreen("Choose"));
    manager = engine.FindObjectOfType<ChooseManager>();
    // Must sit between loading the screen and the first frame, since the manager's start step
    // reads the list. This is why the test repeats the steps of Open instead of calling it.
    manager->_PriceList[static_cast<std::size_t>(c.index)] = c.price;
    Frames(1);
    FocusOn(c.index);
    for (int v = 0; v < c.videos; ++v) {
        // Forced before the press, because the request made by the press takes the result; the
        // three frames afterwards give the outcome time to reach the manager.
        Video().ForceNextResult(ShowResult::Finished);
        manager->OnClick_Character();
        Frames(3);
    }
    if (c.price.priceType == PriceType::Rune) {
        manager->OnClick_Character();
    }
    EXPECT_EQ(Stored(SaveKey::CharacterIsOpen(c.index)) == 1, c.openAfter);
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), c.runesAfter);
    EXPECT_EQ(Text(manager->BntText), c.button);
    // A hidden label counts as empty, whatever text it may still hold.
    EXPECT_EQ(Shown(manager->BntADSText) ? Text(manager->BntADSText) : "", c.adsCount);
    EXPECT_EQ(Text(manager->DescriptionText), c.description);
    EXPECT_EQ(Variables::CurrentCharacter, 0) << "opening is not choosing";
}

// The prices are tried at their edges: 250 runes pay for a price of 250 and leave 0, while 249 buy
// nothing and stay untouched; 18 stars open the hero at index 3 and 17 do not. The same kind at
// index 4 stays shut with 36 stars against a price of 6, and the special hero stays shut as well.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceKindTest,
    ::testing::Values(
        PriceCase{"RunesExactlyAtThePrice",
                  {PriceType::Rune, 250},
                  1,
                  250,
                  0,
                  0,
                  true,
                  0,
                  "CHOOSE",
                  "",
                  ""},
        PriceCase{"RunesOneShort", {PriceType::Rune, 250}, 1, 249, 0, 0, false, 249, "", "", ""},
        PriceCase{"VideoHeroAfterOne", {PriceType::ADS, 3}, 2, 0, 0, 1, false, 0, "", "2", ""},
        PriceCase{
            "VideoHeroAfterThree", {PriceType::ADS, 3}, 2, 0, 0, 3, true, 0, "CHOOSE", "", ""},
        PriceCase{
            "StarHeroAtThree", {PriceType::Stars, 18}, 3, 0, 18, 0, true, 0, "CHOOSE", "", ""},
        PriceCase{"StarHeroAtThreeShort",
                  {PriceType::Stars, 18},
                  3,
                  0,
                  17,
                  0,
                  false,
                  0,
                  "UNAVAILABLE",
                  "",
                  "GATHER 18 STARS"},
        PriceCase{"StarHeroElsewhere",
                  {PriceType::Stars, 6},
                  4,
                  0,
                  36,
                  0,
                  false,
                  0,
                  "UNAVAILABLE",
                  "",
                  "GATHER 6 STARS"},
        PriceCase{"Special",
                  {PriceType::Special, 0},
                  7,
                  0,
                  36,
                  0,
                  false,
                  0,
                  "UNAVAILABLE",
                  "",
                  "DESTORY 1 GREAT"}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return info.param.name; });

// ---- Videos -------------------------------------------------------------------------------

class HeroVideoTest : public ChooseScreenTest {
public:
    void OpenOnVideoHero() {
        Open();
        // Written before paging to hero 2, so the page that comes into focus shows this price and
        // not the authored one. Three videos are then due, and the tests count down from there.
        manager->_PriceList[2] = {PriceType::ADS, 3};
        FocusOn(2);
    }
    // Plays one whole request: the result is set first, the press starts the video, and the frames
    // let the callback arrive. After it returns, no request should be pending.
    void Watch(ShowResult result) {
        Video().ForceNextResult(result);
        manager->OnClick_Character();
        Frames(3);
    }
};

TEST_F(HeroVideoTest, AThreeVideoHeroCountsDownAndOpensOnTheThird) {
    OpenOnVideoHero();
    EXPECT_EQ(Text(manager->BntADSText), "3");
    Watch(ShowResult::Finished);
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 1);
    EXPECT_EQ(Text(manager->BntADSText), "2");
    // The pending mark has to drop after each finished video, or the next two presses would be
    // ignored and the hero would never reach three.
    EXPECT_FALSE(manager->adsOpenFixISActive);
    Watch(ShowResult::Finished);
    Watch(ShowResult::Finished);
    EXPECT_EQ(Stored(SaveKey::CharacterIsOpen(2)), 1);
    EXPECT_EQ(Text(manager->BntText), "CHOOSE");
    EXPECT_FALSE(Shown(manager->BntADSText));
}

TEST_F(HeroVideoTest, ASecondPressWhileAVideoIsPendingStartsNoSecondOne) {
    OpenOnVideoHero();
    manager->OnClick_Character();
    ASSERT_TRUE(Video().isShowing());
    // Taken after the first press, so the comparison measures the second press alone. No result is
    // forced here, which keeps the first video on show while the second press comes in.
    const int started = ADS::Only5Video;
    manager->OnClick_Character();
    EXPECT_EQ(ADS::Only5Video, started);
}

// The fault mended here: a skipped hero video used to leave the request pending, so every later
// hero video on the visit was ignored.
TEST_F(HeroVideoTest, ASkippedVideoPaysNothingAndLetsTheNextOneThrough) {
    OpenOnVideoHero();
    manager->OnClick_Character();
    ASSERT_TRUE(Video().isShowing());
    Video().Skip();  // the player's skip button on the video
    Frames(3);
    EXPECT_FALSE(manager->adsOpenFixISActive);
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 0);
    EXPECT_EQ(Text(manager->BntADSText), "3");

    // An outcome automation sets, without a video played.
    Frames(static_cast<int>(4.0 / kFrame));
    // The wait before this gives the next video the same four seconds to get ready as Open does.
    // This skip arrives as a forced result, unlike the one above, which came from a video on show.
    Watch(ShowResult::Skipped);
    EXPECT_FALSE(manager->adsOpenFixISActive);
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 0);

    // Ends at 1, which shows both that the request got through after two skips and that neither
    // skip was counted.
    Watch(ShowResult::Finished);
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 1);
}

// A failure must clear the request just as a skip does, and must leave the count of watched videos
// at 0.
TEST_F(HeroVideoTest, AFailedVideoClearsThePendingRequestAndCountsNothing) {
    OpenOnVideoHero();
    Watch(ShowResult::Failed);
    EXPECT_FALSE(manager->adsOpenFixISActive);
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 0);
}

// The hero video and the offer video come back through the same manager, and ADSCallbackIsRune
// tells which reward is due. A video hero is in focus on purpose: the ten runes must arrive while
// its own video count stays at 0.
TEST_F(HeroVideoTest, TheOfferWindowsVideoPaysRunesNotTheHero) {
    OpenOnVideoHero();
    manager->OnClick_OpenADSWindow();
    Video().ForceNextResult(ShowResult::Finished);
    manager->OnClick_YesShowADS();
    EXPECT_TRUE(manager->ADSCallbackIsRune);
    Frames(3);
    EXPECT_EQ(Stored(Variables::RuneCount_SaveKey), 10);
    EXPECT_EQ(Text(manager->RuneCountTxt), "10");
    EXPECT_EQ(Stored(SaveKey::CharacterVideoShowed(2)), 0);
}

// ---- Paging -------------------------------------------------------------------------------

TEST_F(ChooseScreenTest, PagingStopsAtBothEndsWithoutTouchingThePoses) {
    Open();
    // The pose animator sits on the parent of the stand image, not on the image itself.
    platform::Animator* first =
        manager->CharactersImg[0]->gameObject().parent()->GetComponent<platform::Animator>();
    // Hero 0 is already the first, so this press must change nothing: not the index, the scroll
    // position, the button text, nor the pose flag that leaving a hero sets.
    manager->OnClick_Left();
    EXPECT_EQ(manager->currentCharacterI, 0);
    EXPECT_FALSE(first->GetBool("ToReverse"));
    EXPECT_FLOAT_EQ(manager->_ScrollView->horizontalNormalizedPosition(), 0.0f);
    EXPECT_EQ(Text(manager->BntText), "CHOOSEN");

    // Twelve presses from hero 0, of which nine move and three hit the end. Nine steps of 1/9
    // bring the scroll position to 1, and the surplus presses must leave the last hero in its
    // forward pose at normal speed.
    FocusOn(12);
    EXPECT_EQ(manager->currentCharacterI, 9);
    EXPECT_FLOAT_EQ(manager->_ScrollView->horizontalNormalizedPosition(), 1.0f);
    EXPECT_TRUE(first->GetBool("ToReverse"));
    platform::Animator* last =
        manager->CharactersImg[9]->gameObject().parent()->GetComponent<platform::Animator>();
    EXPECT_TRUE(last->GetBool("ToDefault"));
    EXPECT_FLOAT_EQ(last->speed(), 1.0f);
}

TEST_F(ChooseScreenTest, DragsPageByTheirHorizontalDirection) {
    Open();
    platform::EventSystem& events = engine.Module<platform::EventSystem>();
    // Goes through the event system as a real pointer would: down, a move to the halfway point, a
    // move to the end, then up. The frame at the end lets the page change take effect before the
    // next drag.
    const auto drag = [&](platform::Vector2 from, platform::Vector2 to) {
        events.PointerDown(from);
        events.PointerMove(platform::Vector2{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f});
        events.PointerMove(to);
        events.PointerUp(to);
        Frames(1);
    };
    drag({1150.0f, 540.0f}, {800.0f, 540.0f});  // to the left: the next hero
    EXPECT_EQ(manager->currentCharacterI, 1);
    // The horizontal distance is 0 here, and only a move to the left counts as next, so the
    // vertical drag pages back from hero 1 to hero 0.
    drag({960.0f, 450.0f}, {960.0f, 650.0f});  // straight up: the previous one
    EXPECT_EQ(manager->currentCharacterI, 0);
    EXPECT_EQ(ADS::countADS, 0) << "dragging is not a press";
}

// ---- The click counter --------------------------------------------------------------------

struct CounterCase {
    const char* name;
    const char* handler;  // called through the handler table, as a bound control would
    int raise;
};

class CounterTest : public ChooseScreenTest, public ::testing::WithParamInterface<CounterCase> {};

// Calls each handler by name through the table, so a missing or misspelt entry fails the test as
// well as a wrong amount does.
TEST_P(CounterTest, EachHandlerRaisesTheCounterByItsAmount) {
    Open();
    manager->OnClick_OpenADSWindow();
    manager->stepMax = 4;
    // Has to follow the opening of the offer window, because that press raises the counter by one
    // itself. The window is opened first so that its own buttons are pressed in the state they
    // belong to.
    ADS::countADS = 0;
    ASSERT_TRUE(manager->Handlers().Call(*manager, GetParam().handler));
    EXPECT_EQ(ADS::countADS, GetParam().raise);
}

// The drag end and the two ad callbacks are bound like buttons but are not presses, so they are
// listed with 0 to keep them from being counted.
INSTANTIATE_TEST_SUITE_P(
    Handlers, CounterTest,
    ::testing::Values(CounterCase{"Left", "OnClick_Left", 1},
                      CounterCase{"Right", "OnClick_Right", 1},
                      CounterCase{"Character", "OnClick_Character", 1},
                      // One from the button, one from the ad manager's screen change.
                      CounterCase{"Back", "OnClick_Back", 2},
                      CounterCase{"OpenADSWindow", "OnClick_OpenADSWindow", 1},
                      CounterCase{"CloseADSWindow", "OnClick_CloseADSWindow", 1},
                      CounterCase{"YesShowADS", "OnClick_YesShowADS", 2},
                      CounterCase{"NoShowADSRaising", "OnClick_NoShowADS", 0},
                      CounterCase{"DragEnd", "OnDrag_End", 0},
                      CounterCase{"CallBack", "ADS_CallBack", 0},
                      CounterCase{"CallBackFalse", "ADS_CallBack_False", 0}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

TEST_F(ChooseScreenTest, BackShowsTheCoverAndGoesWhereTheScreenWasOpenedFrom) {
    Variables::BackScreenName = "Levels";
    Open();
    manager->OnClick_Back();
    // Checked before any frame runs, while the manager's screen is still there; after the next
    // frames the screen has been replaced and the manager must not be used.
    EXPECT_TRUE(manager->LoadingWindow->activeSelf());
    Frames(3);
    EXPECT_EQ(engine.screens().currentName(), "Levels");
}

TEST_F(ChooseScreenTest, ChoosingAnOpenHeroStoresIt) {
    // Stored before the visit, so the manager finds hero 4 already open and no price is involved.
    // Choosing then has to update both the static value and the saved one.
    engine.settings().SetInt(SaveKey::CharacterIsOpen(4), 1);
    Open();
    FocusOn(4);
    EXPECT_EQ(Text(manager->BntText), "CHOOSE");
    manager->OnClick_Character();
    EXPECT_EQ(Variables::CurrentCharacter, 4);
    EXPECT_EQ(Stored(Variables::CurrentCharacter_SaveKey), 4);
    EXPECT_EQ(Text(manager->BntText), "CHOOSEN");
}

// ---- In the window ------------------------------------------------------------------------

struct WindowCase {
    const char* name;
    int width;
    int height;
    const char* language;
};

class ChooseWindowTest : public ::testing::TestWithParam<WindowCase> {
protected:
    // Runs once ahead of the whole suite, so the drivers are chosen before any test creates its
    // SDL host.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    ChooseWindowTest() : engine(QuietOptions()) {
        host.emplace(engine,
                     platform::test::OffscreenHostOptions(GetParam().width, GetParam().height));
        // Set before the game is registered and before a screen is built, so the texts come up in
        // the case's language from the start.
        engine.device().SetLanguage(GetParam().language);
        RegisterGame(engine);
        Variables::CurrentCharacter = 0;
        // Every kind of button face: a rune price, a video count, a star goal, the special one.
        engine.settings().SetInt(Variables::RuneCount_SaveKey, 99999);
    }

    // What a player sees of the control: a label's text run inside its box, else its box.
    platform::Rect Drawn(const platform::Object& object) {
        const platform::Rect box =
            platform::RectTransform::Of(const_cast<platform::Object&>(object)).WorldRect();
        const auto* label = object.GetComponent<platform::Label>();
        if (label == nullptr) {
            return box;
        }
        const platform::TextStyle style{label->fontSize(), label->bold(), false};
        const float width = metrics().RunWidth(label->text(), style);
        const float height = metrics().LineHeight(label->fontSize());
        float x = box.x + (box.width - width) * 0.5f;
        if (label->alignment() == platform::TextAnchor::MiddleRight) {
            x = box.x + box.width - width;
        } else if (label->alignment() == platform::TextAnchor::MiddleLeft) {
            x = box.x;
        }
        return {x, box.y + (box.height - height) * 0.5f, width, height};
    }

    platform::FontTextMetrics& metrics() {
        // Built on first use because the scale comes from the canvas, which exists only once a
        // screen is loaded. The scale is then kept for the rest of the test.
        if (!metrics_) {
            metrics_.emplace(host->fonts());
            metrics_->SetPixelsPerUnit(engine.FindObjectOfType<platform::Canvas>()->scaleFactor());
        }
        return *metrics_;
    }

    platform::Object& Named(const std::string& name) {
        platform::Object* object = engine.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    // Declaration order matters: members are destroyed from the last to the first, so the metrics
    // go before the host whose fonts they use, and the host before the engine it was built on.
    platform::Engine engine;
    std::optional<platform::SdlHost> host;
    std::optional<platform::FontTextMetrics> metrics_;
};

// The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20, do
// not overlap. A box of zero width lying strictly within another still does.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Edges count as inside, so a control may reach exactly to the border of the window.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Visits each hero page in turn, gathers what is drawn there, and checks that nothing leaves the
// window, that no two items overlap except captions on their button and a hero on its stand, and
// that the fonts have a glyph for each character.
TEST_P(ChooseWindowTest, EveryHeroPageKeepsItsControlsApartAndItsTextsDrawable) {
    ASSERT_TRUE(engine.LoadScreen("Choose"));
    auto* manager = engine.FindObjectOfType<ChooseManager>();
    const platform::Canvas& canvas = *engine.FindObjectOfType<platform::Canvas>();
    const platform::Rect window = canvas.rect();
    for (int hero = 0; hero < Variables::CharactersMax; ++hero) {
        SCOPED_TRACE("hero " + std::to_string(hero));
        RunFrames(engine, 20, kFrame);  // the pose change has settled
        host->Draw();
        // Runs in step with objects and rects, which are matched to it by index, so whatever is
        // added to one must be added to the others.
        std::vector<std::string> names = {"Back",
                                          "RuneTotal",
                                          "OpenADSWindow",
                                          "Left",
                                          "Right",
                                          "Character",
                                          "CharacterName",
                                          "DescriptionText",
                                          "HeroSlot" + std::to_string(hero),
                                          "CharactersImg" + std::to_string(hero)};
        std::vector<const platform::Object*> objects;
        for (const std::string& name : names) {
            objects.push_back(&Named(name));
        }
        // Which captions show depends on the hero's price kind, so only those that are active,
        // enabled and not empty join the check.
        for (const auto& part :
             {manager->BntText, manager->PriceText, manager->BntRUNEText, manager->BntADSText}) {
            if (part->gameObject().activeInHierarchy() && part->enabled() &&
                !part->text().empty()) {
                names.push_back(part->gameObject().name());
                objects.push_back(&part->gameObject());
            }
        }
        std::vector<platform::Rect> rects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            rects.push_back(Drawn(*objects[i]));
            EXPECT_TRUE(Inside(rects.back(), window)) << names[i] << " is cut off";
        }
        for (std::size_t a = 0; a < rects.size(); ++a) {
            // Starting after a compares each pair once and nothing with itself. It also fixes the
            // order within a pair: captions are appended after Character, and HeroSlot is listed
            // before CharactersImg, which the exemption below relies on.
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                const bool nested = names[b] == "BntText" || names[b] == "PriceText" ||
                                    names[b] == "BntRUNEText" || names[b] == "BntADSText";
                // The button's own captions lie on it, apart from one another; the hero stands
                // on its stand.
                if ((nested && names[a] == "Character") ||
                    (names[a].starts_with("HeroSlot") && names[b].starts_with("CharactersImg"))) {
                    continue;
                }
                EXPECT_FALSE(Overlap(rects[a], rects[b])) << names[a] << " and " << names[b];
            }
        }
        std::vector<platform::Label*> labels;
        for (const auto& root : engine.roots()) {
            root->GetComponentsInChildren(labels);
        }
        for (const platform::Label* label : labels) {
            const std::string& text = label->text();
            // The loop has no step of its own: NextCodePoint moves pos past the character it
            // reads, which may take several bytes, as Cyrillic letters do in UTF-8.
            for (std::size_t pos = 0; pos < text.size();) {
                const std::uint32_t code = platform::NextCodePoint(text, pos);
                EXPECT_TRUE(host->fonts().Provides(label->bold(), false, code))
                    << label->gameObject().name() << ": " << text;
            }
        }
        // Brings the next hero into focus for the following pass; on the last page it has nowhere
        // to go and changes nothing.
        manager->OnClick_Right();
    }
}

// A wide and a squarer window, each with both languages, since a layout that fits one text length
// or shape may collide in another.
INSTANTIATE_TEST_SUITE_P(Windows, ChooseWindowTest,
                         ::testing::Values(WindowCase{"Wide720English", 1280, 720, "en"},
                                           WindowCase{"Wide720Russian", 1280, 720, "ru"},
                                           WindowCase{"Square768English", 1024, 768, "en"},
                                           WindowCase{"Square768Russian", 1024, 768, "ru"}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return info.param.name;
                         });

}  // namespace

// The small screen helpers: the frame cycle, the two content resizers and the platform lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontend/animation_2d_simple_cycle.h"
#include "frontend/content_resize.h"
#include "frontend/ios_preferences.h"
#include "frontend/text_component_resize.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_module.h"
#include "platform/world/sprite_renderer.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;

// An eighth of a second: half a second is exactly four frames of game time.
constexpr double kFrame = 0.125;
constexpr int kFramesPerHold = 4 + 1;  // 0.5 s plus the frame the loop always waits

// Shared base of the suites below: an engine stepped in frames of kFrame, and a canvas made only
// when a test first needs one.
class UiHelpersTest : public ::testing::Test {
protected:
    void Frames(int count) { RunFrames(engine, count, kFrame); }

    Object& Canvas() {
        if (canvas == nullptr) {
            canvas = &engine.CreateObject("Canvas");
            // Inside this class the plain name Canvas means the method, so the component type has
            // to be qualified.
            canvas->AddComponent<platform::Canvas>();
        }
        return *canvas;
    }

    // A UI rectangle under the canvas (or `parent`) with the given size delta.
    RectTransform& Rect(const char* name, Vector2 size, Object* parent = nullptr) {
        // A null parent selects the canvas. Anchors and pivot keep their defaults; a test that
        // depends on others sets them itself.
        Object& object = (parent != nullptr ? *parent : Canvas()).CreateChild(name);
        RectTransform& rect = RectTransform::Of(object);
        rect.SetSizeDelta(size);
        return rect;
    }

    Engine engine{QuietOptions()};
    // Points at an object created by the engine; it stays null until Canvas() is called.
    Object* canvas = nullptr;
};

// ---- Animation2D_SimpleCycle ----------------------------------------------------------------

class SimpleCycleTest : public UiHelpersTest {
protected:
    // A three-frame cycle added to a fresh object, switched off until `Show`.
    Animation2D_SimpleCycle& MakeCycle(bool imageTarget, bool realTime) {
        Object& object =
            imageTarget ? Rect("Spinner", {100, 100}).gameObject() : engine.CreateObject("Spinner");
        if (imageTarget) {
            image = &object.AddComponent<platform::Image>();
        } else {
            sprite = &object.AddComponent<platform::SpriteRenderer>();
        }
        // Switched off before the component is added, so that the cycle cannot start before its
        // fields and sprites are filled in.
        object.SetActive(false);
        auto& cycle = object.AddComponent<Animation2D_SimpleCycle>();
        cycle.useImageComponent = imageTarget;
        cycle.unsclaedTime = realTime;
        cycle.delayTime = 0.5f;
        // Three different picture names, because Shown tells the frames apart by comparing
        // sprites.
        for (const char* art : {"ui/frame0.svg", "ui/frame1.svg", "ui/frame2.svg"}) {
            cycle.Sprites.push_back({art, {100, 100}});
        }
        return cycle;
    }

    // The index of the frame on show.
    int Shown(const Animation2D_SimpleCycle& cycle) const {
        // The image wins whenever it is set, so a test that makes several cycles must clear the
        // old pointer before making a sprite-based one.
        const platform::Sprite& shown = image != nullptr ? image->sprite() : sprite->sprite();
        const auto found = std::find(cycle.Sprites.begin(), cycle.Sprites.end(), shown);
        // -1 stands for a sprite that is not in the list, so it can never be mistaken for a frame
        // index.
        return found == cycle.Sprites.end() ? -1 : static_cast<int>(found - cycle.Sprites.begin());
    }

    // The frame on show after each of `count` frames.
    std::vector<int> Record(const Animation2D_SimpleCycle& cycle, int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            // The frame runs before the look, so entry 0 is what shows after one frame, not the
            // state at the start.
            Frames(1);
            shown.push_back(Shown(cycle));
        }
        return shown;
    }

    platform::Image* image = nullptr;
    platform::SpriteRenderer* sprite = nullptr;
};

TEST_F(SimpleCycleTest, EachTargetAndClockCyclesHoldingEachFrameDelayPlusOneFrame) {
    struct Case {
        bool imageTarget;
        bool realTime;
    };
    for (const Case c :
         {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        // The trace prints the two flags as digits: 10 is an image on game time, 01 a sprite on
        // real time.
        SCOPED_TRACE(std::to_string(c.imageTarget) + std::to_string(c.realTime));
        // The component from the previous round has been destroyed; a stale image pointer would
        // also make Shown ignore the sprite.
        image = nullptr;
        sprite = nullptr;
        Animation2D_SimpleCycle& cycle = MakeCycle(c.imageTarget, c.realTime);
        cycle.gameObject().SetActive(true);
        EXPECT_EQ(Shown(cycle), 0) << "the first frame shows when the object is shown";
        std::vector<int> expected;
        // With five frames per hold, frames 1 to 4 show index 0, 5 to 9 index 1, 10 to 14 index 2,
        // 15 to 19 index 0 again, and frame 20 shows index 1.
        for (int frame = 1; frame <= 4 * kFramesPerHold; ++frame) {
            expected.push_back(frame / kFramesPerHold % 3);
        }
        EXPECT_EQ(Record(cycle, 4 * kFramesPerHold), expected);
        // Removes this round's cycle so that the next one runs alone on the shared engine.
        engine.DestroyImmediate(cycle.gameObject());
    }
}

TEST_F(SimpleCycleTest, PauseKeepsTheFrameAndResumesWithTheNextOne) {
    Animation2D_SimpleCycle& cycle = MakeCycle(true, false);
    cycle.gameObject().SetActive(true);
    Frames(kFramesPerHold);
    ASSERT_EQ(Shown(cycle), 1);
    cycle.isPause = true;
    // Long enough for four changes if the pause did not hold.
    Frames(4 * kFramesPerHold);
    EXPECT_EQ(Shown(cycle), 1);
    cycle.isPause = false;
    // A single frame is enough to move on: no new full hold begins when the pause ends.
    Frames(1);
    EXPECT_EQ(Shown(cycle), 2);
}

TEST_F(SimpleCycleTest, FrozenGameTimeStopsOnlyTheGameTimeCycle) {
    for (const bool realTime : {false, true}) {
        SCOPED_TRACE(realTime);
        image = nullptr;
        Animation2D_SimpleCycle& cycle = MakeCycle(true, realTime);
        cycle.gameObject().SetActive(true);
        // Frozen only after the cycle has started. The frames still pass 0.125 s each, which the
        // real-time cycle goes on counting.
        engine.clock().SetTimeScale(0.0f);
        Frames(2 * kFramesPerHold);
        // Ten frames make two holds of real time, hence index 2, while the game-time cycle has not
        // left index 0.
        EXPECT_EQ(Shown(cycle), realTime ? 2 : 0);
        // Both rounds share the engine, so the normal speed has to come back before the next cycle
        // is made.
        engine.clock().SetTimeScale(1.0f);
        engine.DestroyImmediate(cycle.gameObject());
    }
}

TEST_F(SimpleCycleTest, ResetFramesShowsTheFirstFrameAndRestartsTheOrder) {
    Animation2D_SimpleCycle& cycle = MakeCycle(true, false);
    cycle.gameObject().SetActive(true);
    Frames(kFramesPerHold);
    cycle.ResetFrames();
    EXPECT_EQ(Shown(cycle), 0);
    EXPECT_EQ(cycle.i, 0);
}

TEST_F(SimpleCycleTest, EnablingAgainStartsOneFreshCycleFromTheFirstFrame) {
    Animation2D_SimpleCycle& cycle = MakeCycle(true, false);
    cycle.gameObject().SetActive(true);
    // One frame into the second hold, so a routine left over from this run would be out of step
    // with the new one and show up in the counts below.
    Frames(kFramesPerHold + 1);
    cycle.gameObject().SetActive(false);
    cycle.gameObject().SetActive(true);
    EXPECT_EQ(Shown(cycle), 0);
    Frames(kFramesPerHold + 1);
    // The same restart by the other route: switching the component instead of its object.
    cycle.SetEnabled(false);
    cycle.SetEnabled(true);
    EXPECT_EQ(Shown(cycle), 0);
    // Two restarts must not leave earlier routines running beside the current one; extra ones
    // would advance the frames too fast.
    EXPECT_EQ(engine.runningRoutineCount(), 1u);
    // The fifth recorded frame is the first to show index 1, so the restart began a complete hold.
    EXPECT_EQ(Record(cycle, kFramesPerHold)[kFramesPerHold - 1], 1);
}

// ---- TextComponentResize --------------------------------------------------------------------

// Every line exactly as tall as its font size, so heights come out in round numbers.
class FixedMetrics final : public platform::TextMetrics {
public:
    // With zero widths no text can overflow its line, so only the newlines split it.
    float RunWidth(std::string_view, const platform::TextStyle&) const override { return 0.0f; }
    float LineHeight(float size) const override { return size; }
};

class ResizeTest : public UiHelpersTest {
protected:
    // The metrics go in before the label gets its text, so the measured heights are the round
    // ones.
    void SetUp() override {
        engine.Module<platform::UiModule>().SetTextMetrics(std::make_unique<FixedMetrics>());
        content = &Rect("Content", {700, 10});
        // The odd heights 999 here and 77 on the text are there to be overwritten, while the x
        // values 30 and 12 must survive a resize.
        content->SetAnchoredPosition({30, 999});
        text = &Rect("Text", {600, 10}, &content->gameObject())
                    .gameObject()
                    .AddComponent<platform::Label>();
        text->SetFontSize(100);
        text->SetText("one\ntwo\nthree");  // three lines: 300 high
        text->rectTransform().SetAnchoredPosition({12, 77});
        // The panel's height of 100 is what the start-screen variant adds to the text's 300.
        panel = &Rect("ChecksPanel", {600, 100}, &content->gameObject());
    }

    // Added to a switched-off object so that each case decides when it runs.
    TextComponentResize& MakeResizer(bool startscreen) {
        Object& object = Canvas().CreateChild("Resizer");
        // Keeps the resizer from running before its references are set.
        object.SetActive(false);
        auto& resizer = object.AddComponent<TextComponentResize>();
        resizer.ChecksPanel = panel;
        resizer.TextComponent = text;
        resizer.Content = content;
        resizer.isStartscreen = startscreen;
        return resizer;
    }

    RectTransform* content = nullptr;
    platform::Label* text = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(ResizeTest, ShowingFitsTheContentToTextAndPanelOrToTextAlone) {
    struct Case {
        bool startscreen;
        float height;
        float textY;
    };
    // With the panel the content is 300 + 100 = 400 high and the text sits 50 up, half the panel's
    // height. With the text alone it is 300 high and the text sits at 0.
    for (const Case c : {Case{true, 400, 50}, Case{false, 300, 0}}) {
        SCOPED_TRACE(c.startscreen);
        TextComponentResize& resizer = MakeResizer(c.startscreen);
        // No frame is run in this test: activation alone must do the resizing.
        resizer.gameObject().SetActive(true);
        EXPECT_EQ(content->sizeDelta(), (Vector2{700, c.height}));
        // The content hangs down by half of its new height, so 400 gives y -200 and 300 gives
        // -150. The second round starts from the first one's result, which shows that heights are
        // set afresh and not added up.
        EXPECT_EQ(content->anchoredPosition(), (Vector2{30, -c.height * 0.5f}));
        EXPECT_EQ(text->rectTransform().anchoredPosition(), (Vector2{12, c.textY}));
        engine.DestroyImmediate(resizer.gameObject());
    }
}

TEST_F(ResizeTest, MissingReferencesLeaveEverythingAsItWas) {
    TextComponentResize& resizer = MakeResizer(true);
    // The methods are called directly, since the object is still off. One reference is removed
    // before each call: the panel for the first, the text for the second.
    resizer.ChecksPanel = nullptr;
    resizer.CallResize();
    resizer.TextComponent = nullptr;
    resizer.CallResizeWithoutPanels();
    EXPECT_EQ(content->sizeDelta(), (Vector2{700, 10}));
    EXPECT_EQ(content->anchoredPosition(), (Vector2{30, 999}));
}

// ---- ContentResize --------------------------------------------------------------------------

class ContentResizeTest : public UiHelpersTest {
protected:
    void SetUp() override {
        RectTransform& view = Rect("Scroll", {800, 300});
        scroll = &view.gameObject().AddComponent<platform::ScrollView>();
        content = &Rect("Content", {800, 10}, &view.gameObject());
        // A pivot on the top edge makes the content grow downwards when its height changes.
        content->SetPivot({0.5f, 1.0f});
        block = &Rect("TextBlock", {760, 500}, &content->gameObject());
        // The x of 5 is there to be checked later: fitting may change only the block's y.
        block->SetAnchoredPosition({5, 0});
        scroll->SetContent(content);
    }

    ContentResize& MakeResizer(RectTransform* downPanel) {
        Object& object = content->gameObject();
        // The resizer lives on the content itself, so the content is switched off while it is set
        // up, and a test shows it to start the resizer.
        object.SetActive(false);
        auto& resizer = object.AddComponent<ContentResize>();
        resizer.Scroll = scroll;
        resizer.Transform = block;
        resizer.DownPanel = downPanel;
        return resizer;
    }

    platform::ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* block = nullptr;
};

TEST_F(ContentResizeTest, AFifthOfASecondAfterShowingTheContentFitsItsTextBlock) {
    MakeResizer(nullptr).gameObject().SetActive(true);
    // One frame is 0.125 s, short of the 0.2 s wait; the second brings the total to 0.25 s.
    Frames(1);
    EXPECT_EQ(content->sizeDelta(), (Vector2{800, 10})) << "not before 0.2 s";
    Frames(1);
    // Both dimensions follow the block: the width shrinks from 800 to 760 and the height grows
    // from 10 to 500.
    EXPECT_EQ(content->sizeDelta(), (Vector2{760, 500}));
    // The block's y is minus half of its own height of 500.
    EXPECT_EQ(block->anchoredPosition(), (Vector2{5, -250}));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    const auto& lines = engine.log().lines();
    // The resizer logs a line for each run, so counting lines counts runs; the text must match
    // exactly.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Transform.sizeDelta.y 500"), 1);
}

TEST_F(ContentResizeTest, ADownPanelAddsItsHeight) {
    RectTransform& panel = Rect("DownPanel", {760, 120}, &content->gameObject());
    MakeResizer(&panel).gameObject().SetActive(true);
    Frames(2);
    // 500 for the block plus 120 for the panel. The block's own position below is the same as
    // without a panel.
    EXPECT_EQ(content->sizeDelta(), (Vector2{760, 620}));
    EXPECT_EQ(block->anchoredPosition(), (Vector2{5, -250}));
}

TEST_F(ContentResizeTest, RunsOncePerShowing) {
    ContentResize& resizer = MakeResizer(nullptr);
    for (int showing = 0; showing < 2; ++showing) {
        resizer.gameObject().SetActive(true);
        // Four frames are 0.5 s, more than two waits of 0.2 s, so a resizer that repeated itself
        // would log extra lines. The expected total of 2 is one for each showing.
        Frames(4);
        resizer.gameObject().SetActive(false);
    }
    const auto& lines = engine.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Transform.sizeDelta.y 500"), 2);
}

// ---- IOSPreferences -------------------------------------------------------------------------

TEST_F(UiHelpersTest, IOSPreferencesChangesNothingUntilCalledThenHidesAndShows) {
    Object& shown = engine.CreateObject("Shown");
    Object& hidden = engine.CreateObject("Hidden");
    hidden.SetActive(false);
    // Listed for both hiding and showing, so its final state reveals which of the two steps comes
    // last.
    Object& both = engine.CreateObject("Both");
    auto& preferences = engine.CreateObject("Preferences").AddComponent<IOSPreferences>();
    preferences.DisableObjects = {&shown, &both};
    preferences.EnableObjects = {&hidden, &both};
    // Gives the component time to act on its own, which it must not do.
    Frames(2);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    // Invoked by name through the handler table, the way a control's binding reaches it.
    ASSERT_TRUE(preferences.Handlers().Call(preferences, "Preferences"));
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_TRUE(both.activeSelf()) << "showing comes after hiding";
}

}  // namespace

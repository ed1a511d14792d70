/*
 * Exercises UI layout, text, controls and pointer input by driving a real engine and comparing
 * what comes out with hand-worked numbers. The base fixture sets up one canvas at scale 1, so
 * canvas units equal screen pixels unless a test resizes the window. Pointer events go into the
 * event system, land on the topmost graphic, climb to a control that takes them and come back as
 * listener calls or named handlers, which the tests record in order. Layout is read straight from
 * rectangles, and text layout from metrics with fixed widths. The last group destroys objects
 * during callbacks and runs frames, because deferred destruction happens at the end of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/ui/approximate_text_metrics.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toast_overlay.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "platform/world/transform.h"
#include "tests/test_engine.h"

namespace {

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// Compares field by field with a small tolerance, since the rectangles come out of float
// arithmetic on anchors, pivots and scales. The checks are non-fatal, so one failure still reports
// the other fields.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Records what controls report, through the handler table like an authored binding.
class Recorder : public Component {
public:
    // Bindings find a handler by the string given here, so a name in this table has to match the
    // one passed to AddBinding exactly.
    const HandlerTable& Handlers() const override {
        // A function-local static is built on the first call and shared by all recorders, so the
        // returned reference stays valid for the rest of the program.
        static const HandlerTable table("Recorder",
                                        {Handler("OnClick_Poke", &Recorder::OnClick_Poke),
                                         Handler("OnValue", &Recorder::OnValue),
                                         Handler("OnDrag_Begin", &Recorder::OnDrag_Begin),
                                         Handler("OnDrag_End", &Recorder::OnDrag_End)});
        return table;
    }
    void OnClick_Poke() { calls.push_back("poke"); }
    // Appends rather than overwrites, so a test sees repeated or missing reports as well as the
    // last value.
    void OnValue(float value) { values.push_back(value); }
    // Drag handlers take no argument; they read the pointer like the game does.
    void OnDrag_Begin() { dragXs.push_back(engine().Module<EventSystem>().pointerPosition().x); }
    void OnDrag_End() { dragXs.push_back(engine().Module<EventSystem>().pointerPosition().x); }

    std::vector<std::string> calls;
    std::vector<float> values;
    // Holds the x of the pointer at the time of the call, which shows whether the event system had
    // already updated its position when it called the handler.
    std::vector<float> dragXs;
};

// A 1920×1080 window with one canvas; helpers place rectangles on it.
class UiTest : public ::testing::Test {
protected:
    // Sets the window size before any canvas exists. At 1920×1080 the canvas scale is 1, which
    // lets the other tests use the same numbers for canvas units and pixels.
    UiTest() {
        engine_.device().SetScreenSize(1920, 1080);
        canvasObject_ = &engine_.CreateObject("Canvas");
        canvas_ = &canvasObject_->AddComponent<Canvas>();
        // The recorder sits on an object outside the canvas, so destroying or hiding controls
        // leaves it and its records alone.
        recorder_ = &engine_.CreateObject("Recorder").AddComponent<Recorder>();
    }

    // A rectangle anchored at the lower-left corner of `parent` with its own lower-left at
    // `rect`'s corner.
    Object& Place(Object& parent, const std::string& name, Rect rect) {
        Object& object = parent.CreateChild(name);
        // With both anchors on the parent's lower-left corner the anchors span nothing, so the
        // size delta is the full size. With the pivot at (0, 0) the anchored position is the
        // rectangle's own lower-left corner.
        RectTransform& transform = RectTransform::Of(object);
        transform.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        transform.SetPivot({0.0f, 0.0f});
        transform.SetAnchoredPosition({rect.x, rect.y});
        transform.SetSizeDelta({rect.width, rect.height});
        return object;
    }
    // The image is what a pointer can hit, so a control placed on the same object receives presses
    // over this whole rectangle.
    Image& PlaceImage(Object& parent, const std::string& name, Rect rect) {
        return Place(parent, name, rect).AddComponent<Image>();
    }
    Button& PlaceButton(Object& parent, const std::string& name, Rect rect) {
        // The image goes on before the button. The button then has a target graphic on its own
        // object, which the tint checks rely on without calling SetTargetGraphic.
        Object& object = PlaceImage(parent, name, rect).gameObject();
        return object.AddComponent<Button>();
    }
    // A scrollbar or slider: a track with a handle child.
    template <class Control>
    Control& PlaceTrack(const std::string& name, Rect rect) {
        // The track's image makes the area outside the handle hittable too, which the tests that
        // press the bare track need.
        Object& object = PlaceImage(*canvasObject_, name, rect).gameObject();
        Object& handle = object.CreateChild("Handle");
        handle.AddComponent<Image>();
        // A zero size delta adds nothing to the span of the handle's anchors, so no default size
        // distorts the rectangle the control gives it.
        RectTransform::Of(handle).SetSizeDelta({0.0f, 0.0f});
        Control& control = object.AddComponent<Control>();
        control.SetHandleRect(&RectTransform::Of(handle));
        return control;
    }
    // A toggle whose graphic is a check mark child covering it.
    Toggle& PlaceToggle(const std::string& name, Rect rect) {
        Object& object = PlaceImage(*canvasObject_, name, rect).gameObject();
        Toggle& toggle = object.AddComponent<Toggle>();
        // The mark is a child with its own image lying over the toggle's, so while it is shown a
        // press hits the mark first and has to climb to the toggle.
        toggle.SetGraphic(&PlaceImage(object, "Check", {0, 0, rect.width, rect.height}));
        return toggle;
    }
    // Presses and releases at one point with no move between, so no drag can begin. No frame runs
    // either, so objects marked for destruction at the frame's end are still there on return.
    void Click(Vector2 at) {
        events().PointerDown(at);
        events().PointerUp(at);
    }
    // Spaces the moves evenly and ends the last one exactly on the target, so the release adds no
    // travel. From x 600 to 760 in 4 moves gives 640, 680, 720 and 760. The size of the first move
    // decides whether it alone passes the drag threshold.
    void Drag(Vector2 from, Vector2 to, int moves = 5) {
        events().PointerDown(from);
        for (int i = 1; i <= moves; ++i) {
            events().PointerMove(from + (to - from) * (static_cast<float>(i) / moves));
        }
        events().PointerUp(to);
    }
    EventSystem& events() { return engine_.Module<EventSystem>(); }

    // Declared before the pointers and built before the constructor body that uses it. The engine
    // owns the objects; the pointers below only refer to them.
    Engine engine_{QuietOptions()};
    Object* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
    Recorder* recorder_ = nullptr;
};

// --- Layout rectangles ---

struct RectCase {
    // Serves both as the trace text on failure and as the name of the child object made for the
    // case.
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 scale;
    Rect expected;
};

// The size is the anchor span plus the size delta, and the pivot point sits at the anchor plus the
// anchored position. For the stretched case 1920 - 40 = 1880 and 1080 - 20 = 1060, centred on
// (960, 540), which puts the corner at (20, 10). For the upper-right case the pivot lands at
// (1910, 1070), and taking off 100 by 50 gives (1810, 1020).
TEST_F(UiTest, RectTransformPlacesAgainstTheCanvasByAnchorsPivotAndSizeDelta) {
    const RectCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1, 1},
         {860, 490, 200, 100}},
        {"lower-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1, 1},
         {10, 20, 100, 50}},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1, 1},
         {1810, 1020, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {1, 1},
         {20, 10, 1880, 1060}},
        {"full-width band above centre",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 50},
         {0, 100},
         {1, 1},
         {0, 590, 1920, 100}},
        {"scaled about a corner pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {2, 2},
         {0, 0, 200, 200}},
        {"scaled about a centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {0.5f, 0.5f},
         {935, 515, 50, 50}},
    };
    // The children pile up on the canvas from case to case. That does no harm, because a rectangle
    // is worked out from its parent and not from its siblings.
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = RectTransform::Of(canvasObject_->CreateChild(c.name));
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        // Scaling works about the pivot: 100 units at scale 0.5 around the centre (960, 540)
        // become 50, running from 935 to 985, while a corner pivot keeps that corner where it is.
        rect.SetLocalScale(c.scale);
        ExpectRect(rect.WorldRect(), c.expected);
    }
}

// The panel's scale of 0.5 shrinks both the offsets and the sizes of its children. The panel
// covers 400 by 300 from (760, 390), so its upper-left corner is (760, 690). The offset (10, -10)
// becomes (5, -5), and a 50-unit square hanging from (765, 685) has its lower edge at 635.
TEST_F(UiTest, NestedRectanglesUseTheParentRectAndScale) {
    RectTransform& panel = RectTransform::Of(canvasObject_->CreateChild("Panel"));
    panel.SetSizeDelta({800, 600});
    panel.SetLocalScale({0.5f, 0.5f});
    RectTransform& corner = RectTransform::Of(panel.gameObject().CreateChild("Corner"));
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetPivot({0, 1});
    corner.SetAnchoredPosition({10, -10});
    corner.SetSizeDelta({100, 100});
    RectTransform& fill = RectTransform::Of(panel.gameObject().CreateChild("Fill"));
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});

    ExpectRect(panel.WorldRect(), {760, 390, 400, 300});
    ExpectRect(corner.WorldRect(), {765, 635, 50, 50});
    ExpectRect(fill.WorldRect(), panel.WorldRect());
    // The local rectangle is measured from the pivot and before any scale, so a centred 800 by 600
    // area starts at (-400, -300) although it covers only 400 by 300 on the canvas.
    ExpectRect(fill.rect(), {-400, -300, 800, 600});
    ExpectRect(canvasObject_->GetComponent<RectTransform>()->WorldRect(), {0, 0, 1920, 1080});
}

// The call solves for the size delta that gives the wanted size. Horizontally the anchors span
// half of 1920, or 960, so a width of 1000 leaves 40. Vertically they coincide, so the height of
// 30 is the delta itself.
TEST_F(UiTest, SizeWithCurrentAnchorsAdjustsTheSizeDelta) {
    RectTransform& band = RectTransform::Of(canvasObject_->CreateChild("Band"));
    band.SetAnchors({0, 0.5f}, {0.5f, 0.5f});
    band.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    band.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(band.sizeDelta(), (Vector2{40, 30}));
    EXPECT_FLOAT_EQ(band.rect().width, 1000);
}

// Both names read one stored value, and asking for the object's Transform returns the same
// component. Code that moves plain transforms therefore moves layout rectangles as well.
TEST_F(UiTest, AnchoredPositionIsTheTransformsLocalPosition) {
    RectTransform& rect = RectTransform::Of(canvasObject_->CreateChild("Moved"));
    rect.SetLocalPosition({30, 40});  // as an animation would
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{30, 40}));
    EXPECT_EQ(&Transform::Of(rect.gameObject()), &rect);
}

// An object has one transform. When a plain one is already there, asking for a layout rectangle
// throws instead of swapping it, so a UI object needs its RectTransform first.
TEST_F(UiTest, ALayoutRectangleIsRefusedOnAnObjectWithAPlainTransform) {
    Object& object = engine_.CreateObject("WorldThing");
    object.AddComponent<Transform>();
    EXPECT_THROW(RectTransform::Of(object), std::logic_error);
}

// --- Canvas scaling ---

struct ScaleCase {
    // The window's size in pixels. The match value below weighs width against height: 0 follows
    // the width alone, 1 the height alone.
    int width;
    int height;
    float match;
    float scale;
    Vector2 size;
};

TEST_F(UiTest, CanvasScalesToTheWindowByMatchingWidthOrHeight) {
    const ScaleCase cases[] = {
        {1920, 1080, 0.5f, 1.0f, {1920, 1080}}, {960, 540, 0.5f, 0.5f, {1920, 1080}},
        {3840, 2160, 0.5f, 2.0f, {1920, 1080}}, {2400, 1080, 0.5f, 1.118034f, {2146.64f, 965.98f}},
        {1080, 1920, 0.5f, 1.0f, {1080, 1920}},  // the width and height ratios cancel out
        {2400, 1080, 0.0f, 1.25f, {1920, 864}}, {2400, 1080, 1.0f, 1.0f, {2400, 1080}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        // One canvas goes through all the cases, so its scale has to follow a window resized after
        // the canvas was made.
        engine_.device().SetScreenSize(c.width, c.height);
        canvas_->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas_->size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas_->size().y, c.size.y, 0.05f);
    }
}

// Screen y runs down from the top and canvas y runs up from the bottom. Halving the window makes
// the scale 0.5, so both the flip and the scale show in the results.
TEST_F(UiTest, ScreenPixelsMapToCanvasUnitsWithYFlipped) {
    engine_.device().SetScreenSize(960, 540);
    EXPECT_EQ(canvas_->ScreenToCanvas({0, 0}), (Vector2{0, 1080}));
    EXPECT_EQ(canvas_->ScreenToCanvas({480, 540}), (Vector2{960, 0}));
    EXPECT_EQ(canvas_->CanvasToScreen(Vector2{960, 540}), (Vector2{480, 270}));
    // Flipping a rectangle turns its upper edge into the screen's y. That edge is at 900 + 100 =
    // 1000, which is 80 units below the top and so 40 pixels down.
    ExpectRect(canvas_->CanvasToScreen(Rect{100, 900, 200, 100}), {50, 40, 100, 50});

    // The event system converts through the top canvas.
    Button& button = PlaceButton(*canvasObject_, "Button", {0, 980, 200, 100});
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    // A ScreenPoint is in pixels and gets converted, while a Vector2 is taken as canvas units.
    // Pixel (10, 10) is 20 units in and 20 units down, so (20, 1060), inside the button's span of
    // 980 to 1080.
    events().PointerDown(ScreenPoint{10, 10});
    events().PointerUp(ScreenPoint{10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events().pointerPosition(), (Vector2{20, 1060}));
}

// --- Labels and text ---

TEST(UiTextTest, RichTextSplitsIntoStyledRuns) {
    struct Case {
        const char* text;
        bool bold;
        std::vector<TextRun> runs;
    };
    // The flag is the style the text starts with, and tags add to it. A tag left open lasts to the
    // end of the text, while a stray closing tag or an unknown one stays in the text as it was
    // written. Empty text gives no runs at all, not one empty run.
    const Case cases[] = {
        {"plain", false, {{"plain", false, false}}},
        {"a <b>bold</b> c",
         false,
         {{"a ", false, false}, {"bold", true, false}, {" c", false, false}}},
        {"<b><i>both</i></b>", false, {{"both", true, true}}},
        {"x <i>slanted", true, {{"x ", true, false}, {"slanted", true, true}}},
        {"</b>stray <u>tag", false, {{"</b>stray <u>tag", false, false}}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, c.bold, false), c.runs);
    }
}

TEST_F(UiTest, LabelPreferredHeightGrowsWithItsText) {
    // Approximate metrics at size 20: 11 units a character, 24 a line; 10 characters fit.
    Label& label = Place(*canvasObject_, "Text", {0, 0, 110, 50}).AddComponent<Label>();
    label.SetFontSize(20);
    struct Case {
        const char* text;
        float height;
    };
    // "aaaa bbbb" is 9 characters or 99 units and fits in 110, while adding " cccc" makes 154, so
    // that text takes two lines of 24. A trailing newline opens an empty line that still counts,
    // which makes "one\ntwo\n" three lines or 72.
    const Case cases[] = {
        {"", 0},
        {"aaaa bbbb", 24},
        {"aaaa bbbb cccc", 48},
        {"aaaa bbbb cccc dddd eeee", 72},
        {"<b>aaaa</b> <i>bbbb</i>", 24},  // tags take no room
        {"one\ntwo\n", 72},
        {"averyveryverylongword x", 48},  // a long word keeps a line of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        EXPECT_FLOAT_EQ(label.preferredHeight(), c.height);
    }

    label.SetText("aaaa bbbb cccc");
    label.SetLineSpacing(1.5f);
    // Spacing stretches the step from one line to the next but not the first line: 24 for the
    // first, then 24 × 1.5 = 36 for the second.
    EXPECT_FLOAT_EQ(label.preferredHeight(), 24 + 36);
    // Without wrapping the 14 characters stay on one line, 154 units wide, although the box is
    // only 110. The spacing of 1.5 no longer matters, as there is no second line.
    label.SetWrap(false);
    EXPECT_FLOAT_EQ(label.preferredHeight(), 24);
    EXPECT_FLOAT_EQ(label.preferredWidth(), 14 * 11);
    EXPECT_FLOAT_EQ(label.preferredHeight(1000), 24);
}

// Fixed-width metrics standing in for real fonts.
class WideMetrics final : public TextMetrics {
public:
    // Counts bytes, not characters, so a character that takes several bytes is measured at several
    // times the width. The font size plays no part, which keeps the expected numbers independent
    // of the default size.
    float RunWidth(std::string_view text, const TextStyle& style) const override {
        return static_cast<float>(text.size()) * (style.bold ? 20.0f : 10.0f);
    }
    float LineHeight(float /*size*/) const override { return 30.0f; }
};

TEST_F(UiTest, LabelLayoutUsesTheInstalledMetricsAndPlacesRuns) {
    engine_.Module<UiModule>().SetTextMetrics(std::make_unique<WideMetrics>());
    Label& label = Place(*canvasObject_, "Text", {100, 100, 90, 90}).AddComponent<Label>();
    // The space before the tag belongs to the plain run, so the bold run starts at 3 × 10 = 30.
    // The space at the line break is dropped, and the second line begins with "ef" at once.
    label.SetText("ab <b>cd</b> ef");
    const TextLayout layout = label.Layout();
    ASSERT_EQ(layout.lines.size(), 2u);  // "ab cd" is 30 + 40 = 70 wide; " ef" would pass 90
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[1].run, (TextRun{"cd", true, false}));
    EXPECT_FLOAT_EQ(layout.lines[0].runs[1].x, 30);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 70);
    EXPECT_EQ(layout.lines[1].runs[0].run.text, "ef");
    EXPECT_FLOAT_EQ(label.preferredHeight(), 60);

    // The box runs from 100 to 190 both ways, and the origin returned is the upper-left corner of
    // a line. Aligned lower right, a 70-wide first line starts at 190 - 70 = 120, and two 30-high
    // lines resting on 100 put its top at 160. Aligned to the middle, the block's top is 145 + 30
    // = 175, so the second line's top is 145, and its 20 units start at 135.
    const Rect box = label.WorldRect();
    label.SetAlignment(TextAnchor::LowerRight);
    EXPECT_EQ(label.LineOrigin(layout, 0, box), (Vector2{120, 160}));
    label.SetAlignment(TextAnchor::MiddleCenter);
    EXPECT_EQ(label.LineOrigin(layout, 1, box), (Vector2{135, 145}));

    // Back to the approximation: the whole text fits on one line at size 14.
    engine_.Module<UiModule>().SetTextMetrics(nullptr);
    EXPECT_FLOAT_EQ(label.preferredHeight(), 1.2f * 14);
}

// Metrics that count what they measure, with a scale that can change as a host's does.
class CountingMetrics final : public TextMetrics {
public:
    // Counts calls and bytes apart: the calls show whether a layout was made at all, and the bytes
    // show how much work it took.
    float RunWidth(std::string_view text, const TextStyle&) const override {
        ++measured;
        measuredBytes += text.size();
        return static_cast<float>(text.size()) * 10.0f * scale;
    }
    float LineHeight(float) const override { return 25.0f; }
    // Turns the scale into a number that differs when widths would differ, such as 100 at scale 1
    // and 200 at scale 2. Fractions are cut off, so two scales closer than 0.01 can give the same
    // state.
    std::uint64_t state() const override { return static_cast<std::uint64_t>(scale * 100.0f); }

    // The counters are mutable because measuring is a const operation on the interface.
    mutable int measured = 0;
    mutable std::size_t measuredBytes = 0;
    float scale = 1.0f;
};

// A label lays its text out once for its height and its lines alike, and again only when the
// text, its style or box, the metrics or their scale, or the device's locale changed.
TEST_F(UiTest, LabelsLayOutAgainOnlyWhenWhatTheLayoutDependsOnChanged) {
    // The module takes ownership below, so the reference kept here is valid only until other
    // metrics are installed. Nothing uses it after that point.
    auto owned = std::make_unique<CountingMetrics>();
    CountingMetrics& metrics = *owned;
    engine_.Module<UiModule>().SetTextMetrics(std::move(owned));
    Label& label = Place(*canvasObject_, "Text", {100, 100, 90, 90}).AddComponent<Label>();
    label.SetText("ab cd ef gh");
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool laysOutAgain;
    };
    // The steps run on one label and build on each other, so their order matters. "The same text
    // again" repeats the text set one step earlier, and wrapping stays off from its step onwards.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the text", [&] { label.SetText("ab cd ef"); }, true},
        {"the same text again", [&] { label.SetText("ab cd ef"); }, false},
        {"the size", [&] { label.SetFontSize(20.0f); }, true},
        {"bold", [&] { label.SetBold(true); }, true},
        {"wrapping", [&] { label.SetWrap(false); }, true},
        {"the spacing", [&] { label.SetLineSpacing(1.5f); }, true},
        {"the box",
         [&] {
             // Wrapping is already off here, yet a new box width still has to cause a new layout.
             label.rectTransform().SetSizeDelta({120, 90});
         },
         true},
        {"the scale the metrics measure at", [&] { metrics.scale = 2.0f; }, true},
        {"the locale", [&] { engine_.device().SetLanguage("zh_TW"); }, true},
    };
    // Makes the first layout before the loop, so that the "nothing" step starts with one already
    // kept.
    label.preferredHeight();
    for (const Case& step : cases) {
        SCOPED_TRACE(step.change);
        step.apply();
        const int before = metrics.measured;
        // Asks for the height and then the lines inside the same count. A step that should not lay
        // out again therefore fails if either call measures text.
        const float height = label.preferredHeight();
        const TextLayout layout = label.Layout();
        EXPECT_EQ(metrics.measured > before, step.laysOutAgain);
        // What is kept is what a fresh layout gives.
        const int kept = metrics.measured;
        TextLayoutOptions options;
        options.style = {label.fontSize(), label.bold(), label.italic()};
        options.width = label.rectTransform().rect().width;
        options.wrap = label.wrap();
        options.lineSpacing = label.lineSpacing();
        const TextLayout fresh = LayOutText(label.text(), options, metrics);
        metrics.measured = kept;
        EXPECT_FLOAT_EQ(height, fresh.height);
        // Stops the test on a mismatch, since the loop indexes both lists by the fresh layout's
        // line count.
        ASSERT_EQ(layout.lines.size(), fresh.lines.size());
        for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
            EXPECT_FLOAT_EQ(layout.lines[i].width, fresh.lines[i].width);
        }
    }
    // Other metrics put where the last ones were are other metrics all the same.
    engine_.Module<UiModule>().SetTextMetrics(std::make_unique<WideMetrics>());
    // Wrapping was turned off along the way, so the text is one line of the new metrics' height of
    // 30, where the counting metrics gave 25.
    EXPECT_FLOAT_EQ(label.preferredHeight(), 30.0f);
    engine_.Module<UiModule>().SetTextMetrics(nullptr);
}

// Wrapped text breaks where taking words while they fit would; a long line is found with a few
// measures rather than one for each word it takes.
TEST(TextLayoutTest, LinesTakeWordsWhileTheyFit) {
    // Builds the expected lines with a plain word-by-word rule and compares them with what
    // LayOutText gives for the same text, at widths from less than one letter up to about 500
    // characters.
    CountingMetrics metrics;
    std::vector<std::string> words;
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        // The unsigned product wraps modulo 2^32, which is well defined, so each run and platform
        // gets the same words.
        seed = seed * 1664525u + 1013904223u;
        // The top bits choose a length from 1 to 12. The letter changes from one word to the next,
        // so a word put on the wrong line shows up in the comparison.
        words.push_back(std::string(1 + (seed >> 24) % 12, static_cast<char>('a' + i % 26)));
    }
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    for (const float width : {5.0f, 60.0f, 95.0f, 250.0f, 1000.0f, 5000.0f}) {
        SCOPED_TRACE(width);
        // Starts with one empty line, which lets the loop treat an empty last line as "nothing
        // taken yet" and also covers the first word.
        std::vector<std::string> expected(1);
        std::size_t wordByWord = 0;  // what measuring each word as it is taken would measure
        for (const std::string& word : words) {
            const std::string longer =
                expected.back().empty() ? word : expected.back() + " " + word;
            // The first word of a line costs nothing here, because it is taken without a choice.
            // Later words cost the whole line so far, so the total grows with the square of the
            // line's length.
            wordByWord += expected.back().empty() ? 0 : longer.size();
            // A word that opens a line stays even when it is too wide: at width 5 a single letter
            // measures 10, so each word gets its own line. A line exactly as wide as the box still
            // fits, such as 6 characters at width 60.
            if (!expected.back().empty() && metrics.RunWidth(longer, {}) > width) {
                expected.push_back(word);
            } else {
                expected.back() = longer;
            }
        }
        TextLayoutOptions options;
        options.width = width;
        // The loop above measured through the same object, so its bytes are cleared before the
        // layout's own are counted.
        metrics.measuredBytes = 0;
        const TextLayout layout = LayOutText(text, options, metrics);
        // Joins the runs of each line back into text. The space at a break must appear on neither
        // line, or the comparison fails.
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) {
            lines.emplace_back();
            for (const PlacedRun& placed : line.runs) {
                lines.back() += placed.run.text;
            }
        }
        EXPECT_EQ(lines, expected);
        // The cost is checked only at the widest setting, where a line holds about 500 characters
        // and measuring at each word would be dearest. On short lines there is little to save.
        if (width >= 5000.0f) {
            EXPECT_LT(metrics.measuredBytes, wordByWord / 2);
        }
    }
}

// One layout and its buffers laid out again and again (a label whose text changes): each time
// it holds exactly what a fresh layout of that text gives, nothing left of the text before.
TEST(TextLayoutTest, ALayoutMadeAgainInItsOwnRoomIsAFreshOne) {
    const WideMetrics metrics;
    struct Step {
        const char* text;
        float width;
        bool richText;
    };
    // The order is chosen so that something could be left behind: a text of several lines before a
    // one-word text, then an empty one, then blank lines. The step with rich text off has to keep
    // its tags as characters. The last step repeats the first text at half the width, so the
    // reused storage has to grow again after shrinking.
    const Step steps[] = {
        {"one <b>two three</b> four <i>five six seven</i> eight nine ten", 120.0f, true},
        {"short", 120.0f, true},
        {"", 120.0f, true},
        {"a\n\n<b>bold</b>  \nend  ", 500.0f, true},
        {"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", 60.0f, true},
        {"\u6f22\u5b57\u304c\u4e26\u3076\u3002\u6587", 40.0f, true},
        {"<b>tags</b> kept as text", 90.0f, false},
        {"one <b>two three</b> four <i>five six seven</i> eight nine ten", 60.0f, true},
    };
    TextLayout kept;
    TextLayoutBuffers buffers;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        TextLayoutOptions options;
        options.width = step.width;
        options.richText = step.richText;
        // This form writes into the layout and buffers passed in, which carry over from step to
        // step. The next call returns a new layout from the same options and metrics, as the
        // reference.
        LayOutText(step.text, options, metrics, kept, buffers);
        const TextLayout fresh = LayOutText(step.text, options, metrics);
        EXPECT_EQ(kept.rightToLeft, fresh.rightToLeft);
        EXPECT_FLOAT_EQ(kept.width, fresh.width);
        EXPECT_FLOAT_EQ(kept.height, fresh.height);
        EXPECT_FLOAT_EQ(kept.lineAdvance, fresh.lineAdvance);
        // The counts are asserted at both levels before indexing, because a line or run too few
        // would otherwise be read past the end.
        ASSERT_EQ(kept.lines.size(), fresh.lines.size());
        for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
            EXPECT_FLOAT_EQ(kept.lines[i].width, fresh.lines[i].width);
            ASSERT_EQ(kept.lines[i].runs.size(), fresh.lines[i].runs.size()) << "line " << i;
            for (std::size_t r = 0; r < fresh.lines[i].runs.size(); ++r) {
                EXPECT_EQ(kept.lines[i].runs[r].run, fresh.lines[i].runs[r].run);
                EXPECT_FLOAT_EQ(kept.lines[i].runs[r].x, fresh.lines[i].runs[r].x);
                EXPECT_FLOAT_EQ(kept.lines[i].runs[r].width, fresh.lines[i].runs[r].width);
            }
        }
    }
}

// Covers three ways of drawing one 300 by 60 picture. Filled to 0.25, a 400-wide box draws 100
// units and takes the matching quarter of the source, whose rectangle is in fractions of the
// picture and not in pixels. A fill amount above 1 is clamped to 1.
TEST_F(UiTest, ImageSizesFillsAndKeepsItsPictureProportions) {
    Image& image = PlaceImage(*canvasObject_, "Bar", {100, 100, 400, 100});
    image.SetSprite({"ui/bar.svg", {300, 60}});
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.25f);
    ExpectRect(image.DrawRect(), {100, 100, 100, 100});
    ExpectRect(image.SourceRect(), {0, 0, 0.25f, 1});
    image.SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);

    image.SetType(Image::Type::Simple);
    image.SetPreserveAspect(true);
    image.rectTransform().SetPivot({0.5f, 0.5f});
    // Moving the pivot to the centre would shift the box, so the position becomes the old centre:
    // 100 + 400 / 2 = 300 and 100 + 100 / 2 = 150. The picture then takes the full width, and its
    // height is 400 / 5 = 80, which leaves 10 units above and below.
    image.rectTransform().SetAnchoredPosition({300, 150});
    // A 5:1 picture in a 4:1 box: the full width, centred on the pivot vertically.
    ExpectRect(image.DrawRect(), {100, 110, 400, 80});

    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().sizeDelta(), (Vector2{300, 60}));
}

// Passes the time in rather than reading a clock, so each moment can be tested directly. A notice
// shown at 10.0 is still fading in at 10.05, fully opaque at 11.0 and gone by 12.5; without a
// current notice the result is empty.
TEST(UiToastTest, TheCurrentNoticeSitsNearTheBottomCentreWhileShown) {
    Notices notices;
    const ApproximateTextMetrics metrics;
    EXPECT_FALSE(ToastOverlay::Compute(notices, 0.0, {1920, 1080}, metrics));
    notices.Show("No video", 10.0);
    const auto shown = ToastOverlay::Compute(notices, 11.0, {1920, 1080}, metrics);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "No video");
    EXPECT_NEAR(shown->box.center().x, 960, 1e-3);
    // Canvas y grows upwards, so a lower edge under 270 puts the box in the bottom quarter of the
    // screen.
    EXPECT_LT(shown->box.y, 1080 / 4);
    EXPECT_GT(shown->box.width, metrics.RunWidth("No video", {ToastOverlay::kFontSize}));
    EXPECT_FLOAT_EQ(shown->opacity, 1.0f);
    EXPECT_LT(ToastOverlay::Compute(notices, 10.05, {1920, 1080}, metrics)->opacity, 1.0f);
    EXPECT_FALSE(ToastOverlay::Compute(notices, 12.5, {1920, 1080}, metrics));
}

// --- Buttons and the event path ---

TEST_F(UiTest, AClickCallsBindingsFirstThenListeners) {
    // The binding is added after both listeners and still runs first, so the order depends on the
    // kind of callback and not on when it was added. Listeners keep the order in which they were
    // added among themselves.
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    button.onClick().AddListener([&] { recorder_->calls.push_back("first listener"); });
    const ListenerId second =
        button.onClick().AddListener([&] { recorder_->calls.push_back("second listener"); });
    button.onClick().AddBinding(*recorder_, "OnClick_Poke");

    Click({100, 50});
    EXPECT_THAT(recorder_->calls, ElementsAre("poke", "first listener", "second listener"));

    recorder_->calls.clear();
    // Removing by id succeeds once. A second try with the same id finds nothing and returns false,
    // and the first listener is not affected.
    EXPECT_TRUE(button.onClick().RemoveListener(second));
    EXPECT_FALSE(button.onClick().RemoveListener(second));
    button.Press();
    EXPECT_THAT(recorder_->calls, ElementsAre("poke", "first listener"));

    recorder_->calls.clear();
    button.onClick().RemoveAllListeners();  // authored bindings stay
    button.Press();
    EXPECT_THAT(recorder_->calls, ElementsAre("poke"));
}

// A wrong handler name does not stop the press; it leaves a line in the log naming the component
// and the handler. The log is read after both the binding and the press, so the test does not fix
// which of the two writes it.
TEST_F(UiTest, ABindingToAnUnknownHandlerIsLogged) {
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    button.onClick().AddBinding(*recorder_, "OnClick_Missing");
    button.Press();
    EXPECT_THAT(engine_.log().lines(),
                Contains(HasSubstr("Recorder has no handler OnClick_Missing")));
}

TEST_F(UiTest, AButtonIgnoresPressesWhileNotInteractableOrInactive) {
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });

    // A disabled button refuses a press from code as well as one from the pointer, and shows this
    // through its state and the tint of its target graphic.
    button.SetInteractable(false);
    Click({100, 50});
    button.Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.state(), Selectable::State::Disabled);
    EXPECT_EQ(button.targetGraphic()->tint(), button.colors().disabled);

    // Interactable is restored before the object is switched off, so that being inactive is the
    // only thing left to refuse the press.
    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    button.Press();
    Click({100, 50});
    EXPECT_EQ(clicks, 0);

    // The listener added at the start is still attached after both kinds of switching off, so one
    // click now counts once.
    button.gameObject().SetActive(true);
    Click({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APressNeedsDownAndUpOverTheSameControl) {
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });

    // The type is written out because PointerDown also accepts a ScreenPoint, and the two mean
    // different units.
    events().PointerDown(Vector2{100, 50});
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    events().PointerUp(Vector2{900, 900});
    EXPECT_EQ(button.state(), Selectable::State::Normal);
    // The reverse case: a press that starts on empty canvas does not become a click by being
    // released over the button.
    events().PointerDown(Vector2{900, 900});
    events().PointerUp(Vector2{100, 50});
    EXPECT_EQ(clicks, 0);

    // A child label is hit; the press goes up to the button.
    Place(button.gameObject(), "Caption", {0, 0, 200, 100}).AddComponent<Label>("Play");
    Click({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AFullScreenImageBlocksPressesBehindIt) {
    Button& behind = PlaceButton(*canvasObject_, "Behind", {0, 0, 200, 100});
    int clicks = 0;
    behind.onClick().AddListener([&] { ++clicks; });
    // Created after the button under the same parent, so it is drawn and hit in front of it. A
    // half-transparent image blocks just as an opaque one does.
    Object& modal = Place(*canvasObject_, "Window", {0, 0, 1920, 1080});
    Image& shade = modal.AddComponent<Image>();
    shade.SetColor(Color::Black().WithAlpha(0.5f));

    Click({100, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events().Raycast({100, 50}), &shade);

    // Not blocking: fully transparent, or not a raycast target, or hidden.
    shade.SetColor(Color::Black().WithAlpha(0.0f));
    Click({100, 50});
    // The colour goes back to opaque before the raycast flag is cleared, and the flag is restored
    // before the object is hidden. Each of the three clicks therefore gets through for one reason
    // alone, giving the count of 3.
    shade.SetColor(Color::Black());
    shade.SetRaycastTarget(false);
    Click({100, 50});
    shade.SetRaycastTarget(true);
    modal.SetActive(false);
    Click({100, 50});
    EXPECT_EQ(clicks, 3);
}

// With equal sorting orders the canvas created later wins, so the first click hits the cover. An
// order of -1 puts the overlay below, and the second click reaches the button.
TEST_F(UiTest, ACanvasWithAHigherSortingOrderIsOnTop) {
    Object& overlayObject = engine_.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    PlaceImage(overlayObject, "Cover", {0, 0, 400, 400});
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });

    Click({100, 50});  // the later canvas in hierarchy order covers it
    overlay.SetSortingOrder(-1);
    Click({100, 50});
    EXPECT_EQ(clicks, 1);
    // The list runs from bottom to top, so the canvas with order -1 comes first.
    EXPECT_THAT(engine_.Module<UiModule>().Canvases(), ElementsAre(&overlay, canvas_));
}

// --- Scrollbar and slider ---

TEST_F(UiTest, AScrollbarReportsEveryChangeFromADragAndFromCode) {
    // Track 1000 wide from x 100, handle a fifth of it: 800 units of travel.
    Scrollbar& bar = PlaceTrack<Scrollbar>("GradientScrollbar", {100, 100, 1000, 50});
    bar.SetSize(0.2f);
    bar.SetValue(0.5f);
    bar.onValueChanged().AddBinding(*recorder_, "OnValue");
    std::vector<float> heard;
    bar.onValueChanged().AddListener([&](float v) { heard.push_back(v); });

    // At value 0.5 the handle has covered half of its 800 units of travel, so it starts at 100 +
    // 400 = 500 and is 200 wide.
    ExpectRect(bar.handleRect()->WorldRect(), {500, 100, 200, 50});
    Drag({600, 125}, {760, 125}, 4);  // grab the handle centre, move 40 units at a time
    // Each move of 40 is 40 / 800 = 0.05 of the travel. The press on the handle itself reports
    // nothing, so the first value heard is 0.55, and the first move already counts in full.
    const std::vector<float> expected{0.55f, 0.6f, 0.65f, 0.7f};
    EXPECT_THAT(recorder_->values, Pointwise(FloatNear(1e-5f), expected));
    EXPECT_EQ(heard, recorder_->values);

    recorder_->values.clear();
    bar.SetValue(0.1f);
    bar.SetValue(0.1f);   // no change, no report
    bar.SetValue(-3.0f);  // clamped
    // Changes the value without telling anyone, which is why 0.4 is missing from the reports but
    // is what the bar holds afterwards.
    bar.SetValueWithoutNotify(0.4f);
    EXPECT_THAT(recorder_->values, ElementsAre(0.1f, 0.0f));
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);
}

// Turning interaction off stops both ways of using the pointer, dragging the handle and pressing
// the track, and leaves the value as it was.
TEST_F(UiTest, AScrollbarTakesNoInputWhileNotInteractable) {
    Scrollbar& bar = PlaceTrack<Scrollbar>("GradientScrollbar", {100, 100, 1000, 50});
    bar.SetValue(0.5f);
    int reports = 0;
    bar.onValueChanged().AddListener([&](float) { ++reports; });
    bar.SetInteractable(false);
    Drag({600, 125}, {900, 125});
    Click({150, 125});
    EXPECT_EQ(reports, 0);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);

    bar.SetInteractable(true);
    // The press is so close to the left end that the handle stops at the end of its travel, which
    // is value 0. Press and release together make one report.
    Click({150, 125});  // the track jumps the handle to the press
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

TEST_F(UiTest, ScrollbarStepsAndDirectionShapeTheValue) {
    Scrollbar& bar = PlaceTrack<Scrollbar>("Bar", {0, 0, 1000, 50});
    bar.SetSize(0.0f);
    bar.SetNumberOfSteps(5);
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    bar.SetDirection(SlideDirection::RightToLeft);
    EXPECT_NEAR(bar.PointForValue(0.25f).x, 750, 1e-3);
    Click({100, 25});
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(UiTest, ASliderRoundsToWholeNumbersAndKeepsItsFillAndHandleInPlace) {
    Slider& slider = PlaceTrack<Slider>("ProgresSlider", {0, 0, 1000, 50});
    Object& fill = slider.gameObject().CreateChild("Fill");
    fill.AddComponent<Image>();
    // As with the handle, a zero size delta makes the fill exactly as wide as the span the slider
    // gives it, so value 3 of 10 covers 300 of 1000 units.
    RectTransform::Of(fill).SetSizeDelta({0, 0});
    slider.SetFillRect(&RectTransform::Of(fill));
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> heard;
    slider.onValueChanged().AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    ExpectRect(slider.fillRect()->WorldRect(), {0, 0, 300, 50});
    EXPECT_NEAR(slider.handleRect()->WorldRect().center().x, 300, 1e-3);

    // The press at 300 lands on the current value 3 and reports nothing. The moves mean 4.9 and
    // 6.8, which round to 5 and 7.
    Drag({300, 25}, {680, 25}, 2);  // 490 then 680 along the track
    EXPECT_THAT(heard, ElementsAre(3, 5, 7));
    slider.SetMaxValue(6);  // the value follows the bound and reports it
    EXPECT_THAT(heard, ElementsAre(3, 5, 7, 6));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
}

// --- Scroll view ---

class ScrollViewTest : public UiTest {
protected:
    // Runs after the base constructor, so the canvas is already there. The content is larger than
    // the view by 1500 across and 600 down, and those two numbers set the scroll range used below.
    ScrollViewTest() {
        Object& view = Place(*canvasObject_, "ScrollView", {100, 100, 500, 400});
        view.AddComponent<Image>();
        scroll_ = &view.AddComponent<ScrollView>();
        Object& content = view.CreateChild("Content");
        content_ = &RectTransform::Of(content);
        content_->SetAnchors({0, 1}, {0, 1});  // the top-left corner, as authored menus do
        // With pivot and anchor both at the upper-left corner, position (0, 0) shows the start of
        // the content. Scrolling right makes x negative, and scrolling down makes y positive.
        content_->SetPivot({0, 1});
        content_->SetSizeDelta({2000, 1000});
        scroll_->SetContent(content_);
    }
    ScrollView* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
};

// The horizontal position runs from 0 at the left to 1 at the right, while the vertical one is 1
// at the top and 0 at the bottom. Half of the 1500-unit range is x = -750, and the bottom is y =
// 600. Values outside 0 to 1 are clamped.
TEST_F(ScrollViewTest, NormalizedPositionsReadAndMoveTheContent) {
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // showing the top

    scroll_->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -750);
    scroll_->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 600);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);

    scroll_->SetHorizontalNormalizedPosition(1.7f);
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollViewTest, DraggingScrollsTheContentWithinItsBounds) {
    std::vector<Vector2> heard;
    scroll_->onValueChanged().AddListener([&](Vector2 p) { heard.push_back(p); });
    // With vertical scrolling off, the 50 units the pointer goes down must leave the content's y
    // at 0.
    scroll_->SetVertical(false);
    events().PointerDown(Vector2{500, 300});
    events().PointerMove(Vector2{495, 300});  // within the threshold: nothing moves yet
    EXPECT_TRUE(heard.empty());
    events().PointerMove(Vector2{490, 300});  // the drag starts here
    events().PointerMove(Vector2{200, 250});
    events().PointerUp(Vector2{200, 250});
    // Travel is counted from where the drag began, at 490, and not from the press at 500, so
    // reaching 200 moves the content by 290. The reported position is that distance over the
    // 1500-unit range.
    EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -290);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back().x, 290.0f / 1500.0f);

    Drag({500, 300}, {-5000, 300});
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 1.0f);
    Drag({200, 300}, {5000, 300});
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollViewTest, DraggingAButtonInsideTheViewScrollsInsteadOfClicking) {
    // The item fills the lower-left of the content, which puts it at 100 to 500 both ways on the
    // canvas, under the pointer at (300, 300). The drag begins at its first move, x 260, and
    // carries the item 160 to the left, so it then covers -60 to 340 and the later click still
    // hits it.
    Button& item = PlaceButton(content_->gameObject(), "Item", {0, 600, 400, 400});
    int clicks = 0;
    item.onClick().AddListener([&] { ++clicks; });
    // The button takes the press and the view takes the drag. Once the drag begins the press is
    // cancelled, so the release makes no click.
    Drag({300, 300}, {100, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(content_->anchoredPosition().x, 0);
    Click({300, 300});
    EXPECT_EQ(clicks, 1);
}

// The mouse wheel scrolls the view under the pointer, as a drag does, and nothing else: not with
// the pointer elsewhere, not through a cover laid over the view, not once the view is off.
TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointer) {
    // Wheel turns enter through the desktop input module and carry no position of their own, so
    // the pointer is moved over the view first.
    platform::DesktopInput& input = engine_.Module<platform::DesktopInput>();
    events().PointerMove(Vector2{300, 300});
    input.TurnWheel(-1.0f);  // down: the content rises to show what lies below
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, ScrollView::kWheelStep);
    // Far more than the range holds, so the content stops at its lower end, y = 600. The half turn
    // back then starts from 600.
    input.TurnWheel(-100.0f);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);
    input.TurnWheel(0.5f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 600.0f - ScrollView::kWheelStep * 0.5f);

    const float before = content_->anchoredPosition().y;
    // The view ends at x = 600, so the pointer is now outside it and the turn has no effect.
    events().PointerMove(Vector2{700, 300});  // beside the view
    input.TurnWheel(1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, before);

    events().PointerMove(Vector2{300, 300});
    // The cover belongs to the canvas and not to the view, so the topmost graphic under the
    // pointer no longer leads up to the scroll view.
    Object& cover = PlaceImage(*canvasObject_, "Cover", {0, 0, 1000, 1000}).gameObject();
    input.TurnWheel(1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, before);
    cover.SetActive(false);

    scroll_->gameObject().SetActive(false);
    input.TurnWheel(1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, before);
    // The pointer has not moved since before the view was switched off. The wheel works again at
    // once, so no new move is needed for the view to be found under it.
    scroll_->gameObject().SetActive(true);
    input.TurnWheel(1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, before - ScrollView::kWheelStep);
}

TEST_F(ScrollViewTest, AViewThatScrollsOnlyAcrossTakesTheWheelAcross) {
    scroll_->SetVertical(false);
    // Starts at the right end, x = -1500, so that turning the wheel up has somewhere to go. One
    // step moves the content right by the same amount it would otherwise move it vertically.
    scroll_->SetHorizontalNormalizedPosition(1.0f);
    events().PointerMove(Vector2{300, 300});
    engine_.Module<platform::DesktopInput>().TurnWheel(1.0f);  // up: back toward the left
    EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -1500.0f + ScrollView::kWheelStep);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0.0f);
}

// --- Toggle, drag events, input field ---

TEST_F(UiTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    Toggle& toggle = PlaceToggle("SwitchSound", {0, 0, 100, 100});
    Graphic& check = *toggle.graphic();
    std::vector<bool> heard;
    toggle.onValueChanged().AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check.enabled());

    Click({50, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    Click({50, 50});
    // The silent call turns the toggle on and shows the mark. The call after it then finds no
    // change and reports nothing, so only the two clicks are heard.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_THAT(heard, ElementsAre(true, false));
    EXPECT_TRUE(check.enabled());
}

TEST_F(UiTest, DragEventsReportBeginAndEndWithThePointerPosition) {
    Object& area = PlaceImage(*canvasObject_, "DragArea", {0, 0, 1920, 1080}).gameObject();
    DragEvents& drag = area.AddComponent<DragEvents>();
    std::vector<Vector2> begins;
    std::vector<Vector2> ends;
    drag.onBeginDrag().AddListener([&](Vector2 p) { begins.push_back(p); });
    drag.onEndDrag().AddListener([&](Vector2 p) { ends.push_back(p); });
    drag.onBeginDrag().AddBinding(*recorder_, "OnDrag_Begin");
    drag.onEndDrag().AddBinding(*recorder_, "OnDrag_End");

    events().PointerDown(Vector2{1000, 500});
    events().PointerMove(Vector2{995, 500});  // within the threshold: no drag yet
    EXPECT_TRUE(begins.empty());
    // The drag begins with the move that passes the threshold, and the position reported is that
    // move's, 980, not the press at 1000. The end uses the release point, 400, though the last
    // move stopped at 600.
    events().PointerMove(Vector2{980, 500});
    events().PointerMove(Vector2{600, 520});
    events().PointerUp(Vector2{400, 520});
    EXPECT_THAT(begins, ElementsAre(Vector2{980, 500}));
    EXPECT_THAT(ends, ElementsAre(Vector2{400, 520}));
    // The handlers read the position from the event system themselves, so these values also
    // require it to be updated before the handlers are called.
    EXPECT_THAT(recorder_->dragXs, ElementsAre(980, 400));

    Click({700, 700});  // a press without movement is no drag
    EXPECT_EQ(begins.size(), 1u);
}

TEST_F(UiTest, AnInputFieldTakesTextWhileFocused) {
    Object& object = PlaceImage(*canvasObject_, "Name", {0, 0, 400, 80}).gameObject();
    InputField& field = object.AddComponent<InputField>();
    Label& text = Place(object, "Text", {0, 0, 400, 80}).AddComponent<Label>();
    Label& hint = Place(object, "Placeholder", {0, 0, 400, 80}).AddComponent<Label>("Name...");
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    // The limit counts characters, not bytes: the first letter typed takes two bytes in UTF-8, yet
    // three more still fit after it.
    field.SetCharacterLimit(4);
    std::vector<std::string> ended;
    field.onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });

    events().TextInput("ignored");  // no focus yet
    EXPECT_EQ(field.text(), "");
    Click({200, 40});
    EXPECT_TRUE(field.isFocused());
    // The line break is dropped and the rest is kept. The text label follows the field, and the
    // placeholder is hidden once there is text.
    events().TextInput("Я\nb");
    EXPECT_EQ(text.text(), "Яb");
    EXPECT_FALSE(hint.enabled());
    events().TextInput("cdef");
    EXPECT_EQ(field.text(), "Яbcd");
    events().Backspace();
    events().Backspace();
    // Three presses take off one character each and leave the two-byte letter whole.
    events().Backspace();
    EXPECT_EQ(field.text(), "Я");

    Click({1000, 1000});  // a press elsewhere takes the focus away
    EXPECT_FALSE(field.isFocused());
    // The end of the edit is reported once, with the final text, when the focus is lost and not
    // for each change.
    EXPECT_THAT(ended, ElementsAre("Я"));
}

// --- Controls and parts destroyed in the middle of their callbacks ---

// Takes press and drag events as asked, noting "label:event" for each; on one chosen event it
// destroys a victim object, at once or at the end of the frame.
class Probe : public Component, public PointerHandler {
public:
    struct Setup {
        std::string label;
        // Says which kind of events the probe accepts. When one is refused, the event system goes
        // on looking among the parents, which is how the nested cases split press and drag.
        bool press = true;
        bool drag = true;
        // Left empty it matches no event name, so the probe just records.
        std::string destroyOn;  // down, up, click, begin, drag or end
        // A reference that turns null when its object is destroyed, so a probe can outlive its
        // victim and still check for it.
        ObjectRef victim;
        bool atOnce = true;
    };
    Probe(std::vector<std::string>& log, Setup setup) : setup(std::move(setup)), log_(log) {}

    bool TakesPress() const override { return setup.press; }
    bool TakesDrag() const override { return setup.drag; }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }

    Setup setup;

private:
    // Writes the log entry first, so the event that destroys something is itself recorded.
    // Destruction comes last because the victim can be the probe's own object, and after
    // DestroyImmediate none of its members may be used.
    void Note(const std::string& event) {
        log_.push_back(setup.label + ":" + event);
        Object* victim = setup.victim.Get();
        if (event != setup.destroyOn || victim == nullptr) {
            return;
        }
        if (setup.atOnce) {
            engine().DestroyImmediate(*victim);
        } else {
            engine().Destroy(*victim);
        }
    }

    std::vector<std::string>& log_;  // the test's, which outlives every probe
};

class MidCallbackTest : public UiTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // The image covers the whole canvas, so the probe placed last is hit at any point the tests
    // use.
    Probe& PlaceProbe(Object& parent, Probe::Setup setup) {
        Object& object = PlaceImage(parent, setup.label, {0, 0, 1920, 1080}).gameObject();
        // The setup is moved only now, after its label has named the object; moving it earlier
        // would leave the name empty or unspecified.
        return object.AddComponent<Probe>(log, std::move(setup));
    }
    // A press, two moves well past the drag threshold and a release, with a frame after each,
    // so that destruction at the end of a frame has happened (and freed the object) before the
    // next event.
    void PressDragRelease() {
        // The steps are 100 units, so the first move already begins the drag and also counts as
        // its first movement.
        const Vector2 points[] = {{500, 500}, {600, 500}, {700, 500}};
        events().PointerDown(points[0]);
        engine_.Frame(kFrame);
        events().PointerMove(points[1]);
        engine_.Frame(kFrame);
        events().PointerMove(points[2]);
        engine_.Frame(kFrame);
        events().PointerUp(points[2]);
        engine_.Frame(kFrame);
    }
    // A 500 × 400 view over 2000 × 1000 content.
    ScrollView& PlaceScrollView() {
        Object& view = Place(*canvasObject_, "ScrollView", {100, 100, 500, 400});
        view.AddComponent<Image>();
        ScrollView& scroll = view.AddComponent<ScrollView>();
        Object& content = view.CreateChild("Content");
        RectTransform::Of(content).SetSizeDelta({2000, 1000});
        scroll.SetContent(&RectTransform::Of(content));
        return scroll;
    }
    // Destroys at the end of a frame and runs it, so the object is gone from memory too.
    void DestroyAndFrame(Object& object) {
        engine_.Destroy(object);
        engine_.Frame(kFrame);
    }

    std::vector<std::string> log;
};

struct SelfDestroyCase {
    const char* name;
    const char* destroyOn;
    bool atOnce;
    std::vector<std::string> expected;
};

TEST_F(MidCallbackTest, AControlThatDestroysItselfHearsNothingMore) {
    const std::vector<std::string> all = {"c:down", "c:begin", "c:drag", "c:drag",
                                          "c:up",   "c:click", "c:end"};
    const auto upTo = [&all](std::size_t count) {
        // Takes the first entries of the full sequence, so the count must not exceed its length of
        // 7.
        return std::vector<std::string>(all.begin(), all.begin() + count);
    };
    // The expected counts follow from which pointer call raises which events. The press gives
    // "down", the first move "begin" and "drag", the second "drag", and the release "up", "click"
    // and "end". Destroying at once cuts the sequence right after the chosen event. Waiting for
    // the frame's end lets the rest of that same pointer call through, so "begin" ends at 3 and
    // "up" at 7.
    const SelfDestroyCase cases[] = {
        {"on press, at once", "down", true, upTo(1)},
        {"on press, at the frame's end", "down", false, upTo(1)},
        {"when the drag begins, at once", "begin", true, upTo(2)},
        // The first move of the drag comes with its beginning, before the frame ends.
        {"when the drag begins, at the frame's end", "begin", false, upTo(3)},
        {"while dragged, at once", "drag", true, upTo(3)},
        {"on release, at once", "up", true, upTo(5)},
        {"on click, at once", "click", true, upTo(6)},
        // The release's events all come before the frame ends.
        {"on release, at the frame's end", "up", false, upTo(7)},
    };
    for (const SelfDestroyCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Probe& probe = PlaceProbe(*canvasObject_, {"c", true, true, c.destroyOn, {}, c.atOnce});
        // The victim is set after the probe is placed, because its own object does not exist when
        // the setup is written.
        probe.setup.victim = probe.gameObject();
        PressDragRelease();
        EXPECT_EQ(log, c.expected);
        // The object must be gone by now, also because the next case creates another one with the
        // same name.
        EXPECT_EQ(engine_.Find("c"), nullptr);
        Click({500, 500});  // nothing left to call
        EXPECT_EQ(log, c.expected);
    }
}

struct PressInsideDragCase {
    const char* name;
    bool innerDestroys;  // else the outer one does
    const char* destroyOn;
    bool victimIsInner;
    bool atOnce;
    std::vector<std::string> expected;
};

// A pressable control inside a draggable one, as a button in a scrolled list: dragging cancels
// the press; either may destroy either in the middle.
TEST_F(MidCallbackTest, ControlsDestroyedByTheOtherOneAreNotCalled) {
    // With nothing destroyed, the outer control's beginning comes before the inner one's "up", and
    // no "inner:click" follows. In the third case that cancelling "up" destroys the outer object
    // and its child with it, so not even the first "outer:drag" arrives. In the last case the
    // frame after the press removes both before any move.
    const PressInsideDragCase cases[] = {
        {"nothing destroyed",
         false,
         "",
         false,
         true,
         {"inner:down", "outer:begin", "inner:up", "outer:drag", "outer:drag", "outer:end"}},
        {"the drag's beginning destroys the pressed control",
         false,
         "begin",
         true,
         true,
         {"inner:down", "outer:begin", "outer:drag", "outer:drag", "outer:end"}},
        {"the cancelled press destroys the dragged control and itself",
         true,
         "up",
         false,
         true,
         {"inner:down", "outer:begin", "inner:up"}},
        {"the press destroys both by the frame's end", true, "down", false, false, {"inner:down"}},
    };
    for (const PressInsideDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Probe& outer = PlaceProbe(*canvasObject_, {"outer", false, true, "", {}, c.atOnce});
        // The inner probe is a child of the outer one, so destroying the outer object takes both
        // away, while destroying the inner one leaves the outer control in its drag.
        Probe& inner = PlaceProbe(outer.gameObject(), {"inner", true, false, "", {}, c.atOnce});
        Probe& destroyer = c.innerDestroys ? inner : outer;
        destroyer.setup.destroyOn = c.destroyOn;
        destroyer.setup.victim = c.victimIsInner ? inner.gameObject() : outer.gameObject();
        PressDragRelease();
        EXPECT_EQ(log, c.expected);
        // In the first two cases the outer control survives. It is removed here so that it neither
        // receives the next case's events nor is found under the same name.
        if (Object* left = engine_.Find("outer")) {
            engine_.DestroyImmediate(*left);
        }
    }
}

TEST_F(MidCallbackTest, APressThatEndsAnEditDestroyingThePressedControlGoesNowhere) {
    Object& name = PlaceImage(*canvasObject_, "Name", {0, 0, 400, 80}).gameObject();
    InputField& field = name.AddComponent<InputField>();
    Probe& probe = PlaceProbe(*canvasObject_, {"c", true, false, "", {}, true});
    // The probe is placed after the field and would cover it. Moved up by 500 it leaves the field
    // at y 0 to 80 free, while (200, 600) still lands on it.
    RectTransform::Of(probe.gameObject()).SetAnchoredPosition({0, 500});
    const ObjectRef pressed = probe.gameObject();
    // Goes through the ObjectRef, because the probe is destroyed inside this call and a plain
    // reference to it would dangle afterwards.
    field.onEndEdit().AddListener([&](const std::string&) { engine_.DestroyImmediate(*pressed); });

    Click({200, 40});
    ASSERT_TRUE(field.isFocused());
    Click({200, 600});  // ends the edit first, which removes the control under the pointer
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(pressed, nullptr);
    // Not even "down" may be recorded: the control was under the pointer when the press arrived
    // but was gone before the press could be delivered.
    EXPECT_TRUE(log.empty());
}

TEST_F(MidCallbackTest, AFocusedFieldThatIsDestroyedTakesNoTextAndReportsNoEndOfEdit) {
    Object& name = PlaceImage(*canvasObject_, "Name", {0, 0, 400, 80}).gameObject();
    InputField& field = name.AddComponent<InputField>();
    int ended = 0;
    field.onEndEdit().AddListener([&](const std::string&) { ++ended; });
    Click({200, 40});
    ASSERT_EQ(events().focused(), &field);

    // After this the field reference is dead, so the checks below ask the event system what is
    // focused. Losing the focus by destruction does not count as finishing the edit, so the
    // listener stays silent.
    DestroyAndFrame(name);
    EXPECT_EQ(events().focused(), nullptr);
    events().TextInput("abc");
    events().Backspace();
    Click({1000, 1000});
    EXPECT_EQ(ended, 0);
}

TEST_F(MidCallbackTest, AButtonWhoseClickDestroysItsOwnObjectIsClickedOnce) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "at the frame's end");
        Button& button = PlaceButton(*canvasObject_, "Close", {0, 0, 200, 100});
        const ObjectRef object = button.gameObject();
        int clicks = 0;
        // The listener belongs to the button it destroys, so with immediate destruction the click
        // event has to cope with losing its own list of listeners while one of them is running.
        button.onClick().AddListener([&] {
            ++clicks;
            atOnce ? engine_.DestroyImmediate(*object) : engine_.Destroy(*object);
        });
        Click({100, 50});
        // Completes the deferred case; in the immediate case the object is already gone. The click
        // and drag below then go over the place where it was.
        engine_.Frame(kFrame);
        EXPECT_EQ(object, nullptr);
        Click({100, 50});
        Drag({100, 50}, {600, 50});
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(MidCallbackTest, AScrollViewDestroyedMidDragIsLeftAlone) {
    ScrollView& scroll = PlaceScrollView();
    int reports = 0;
    const ObjectRef viewRef = scroll.gameObject();
    scroll.onValueChanged().AddListener([&](Vector2) {
        // Destroys the view on the first report only. Any report after that would raise the count
        // and fail the check at the end.
        if (++reports == 1) {
            engine_.Destroy(*viewRef);
        }
    });

    events().PointerDown(Vector2{500, 300});
    events().PointerMove(Vector2{450, 300});  // the drag begins
    events().PointerMove(Vector2{400, 300});
    engine_.Frame(kFrame);
    EXPECT_EQ(viewRef, nullptr);
    // The pointer is still down and the drag was in progress, so the event system must notice on
    // its own that the control it was dragging no longer exists.
    events().PointerMove(Vector2{300, 300});
    events().PointerUp(Vector2{200, 300});
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(events().dragging());
}

TEST_F(MidCallbackTest, AScrollViewWithoutItsContentNeitherMovesNorReports) {
    ScrollView& scroll = PlaceScrollView();
    Object& content = scroll.content()->gameObject();
    // Done before the listener is attached, so this change is not counted.
    scroll.SetHorizontalNormalizedPosition(0.5f);
    int reports = 0;
    scroll.onValueChanged().AddListener([&](Vector2) { ++reports; });

    // Mid-drag, then for good.
    events().PointerDown(Vector2{500, 300});
    events().PointerMove(Vector2{450, 300});  // the drag begins
    events().PointerMove(Vector2{400, 300});
    // The move that begins the drag reports nothing and the next one reports once. The content is
    // destroyed after that, so the count has to stay at 1 through the rest of the drag, a second
    // drag and a change from code.
    ASSERT_EQ(reports, 1);
    DestroyAndFrame(content);
    events().PointerMove(Vector2{300, 300});
    events().PointerUp(Vector2{300, 300});
    Drag({500, 300}, {200, 300});
    scroll.SetHorizontalNormalizedPosition(1.0f);
    EXPECT_EQ(scroll.content(), nullptr);
    // Without content there is no range to measure, and the position reads as zero on both axes.
    EXPECT_EQ(scroll.normalizedPosition(), (Vector2{0, 0}));
    EXPECT_EQ(reports, 1);
}

TEST_F(MidCallbackTest, AScrollViewWhoseViewportIsDestroyedFallsBackToItsOwnRectangle) {
    Object& view = Place(*canvasObject_, "ScrollView", {100, 100, 500, 400});
    ScrollView& scroll = view.AddComponent<ScrollView>();
    Object& viewport = Place(view, "Viewport", {0, 0, 250, 200});
    scroll.SetViewport(&RectTransform::Of(viewport));
    DestroyAndFrame(viewport);
    // The viewport was 250 by 200, so getting 500 by 400 shows that the view's own rectangle is
    // now in use.
    ExpectRect(scroll.viewport().WorldRect(), {100, 100, 500, 400});
}

TEST_F(MidCallbackTest, AToggleWhoseCheckMarkIsDestroyedStillFlipsAndReports) {
    Toggle& toggle = PlaceToggle("SwitchSound", {0, 0, 100, 100});
    Graphic& check = *toggle.graphic();
    std::vector<bool> heard;
    toggle.onValueChanged().AddListener([&](bool on) { heard.push_back(on); });

    DestroyAndFrame(check.gameObject());
    // The toggle has an image of its own, so it can still be hit with the check mark gone, and its
    // value does not depend on having a graphic.
    Click({50, 50});
    toggle.SetIsOn(false);
    EXPECT_EQ(toggle.graphic(), nullptr);
    EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST_F(MidCallbackTest, AControlWhoseTargetGraphicIsDestroyedTintsNothing) {
    Button& button = PlaceButton(*canvasObject_, "Play", {0, 0, 200, 100});
    Image& face = PlaceImage(button.gameObject(), "Face", {0, 0, 200, 100});
    // Puts a child in place of the button's own image as the target, so that losing it can be told
    // apart from falling back to the image on the button.
    button.SetTargetGraphic(&face);
    DestroyAndFrame(face.gameObject());

    events().PointerDown(Vector2{100, 50});
    EXPECT_EQ(button.targetGraphic(), nullptr);
    // The state changes as usual although there is nothing to tint.
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    // Its own image is not the target and keeps its tint.
    EXPECT_EQ(button.gameObject().GetComponent<Image>()->tint(), Color::White());
    events().PointerUp(Vector2{100, 50});
}

TEST_F(MidCallbackTest, AnInputFieldWhoseLabelsAreDestroyedKeepsItsText) {
    Object& object = PlaceImage(*canvasObject_, "Name", {0, 0, 400, 80}).gameObject();
    InputField& field = object.AddComponent<InputField>();
    Object& text = Place(object, "Text", {0, 0, 400, 80});
    Object& hint = Place(object, "Placeholder", {0, 0, 400, 80});
    field.SetTextComponent(&text.AddComponent<Label>());
    field.SetPlaceholder(&hint.AddComponent<Label>("Name..."));
    DestroyAndFrame(text);
    DestroyAndFrame(hint);

    Click({200, 40});
    events().TextInput("ab");
    events().Backspace();
    // The field keeps the text itself and the labels merely show it, so typing and deleting go on
    // without them.
    EXPECT_EQ(field.text(), "a");
    EXPECT_EQ(field.textComponent(), nullptr);
    EXPECT_EQ(field.placeholder(), nullptr);
}

TEST_F(MidCallbackTest, ASliderWhoseFillAndHandleAreDestroyedStillTakesItsValue) {
    Slider& slider = PlaceTrack<Slider>("Volume", {0, 0, 1000, 50});
    Object& fill = slider.gameObject().CreateChild("Fill");
    slider.SetFillRect(&RectTransform::Of(fill));
    std::vector<float> heard;
    slider.onValueChanged().AddListener([&](float v) { heard.push_back(v); });
    DestroyAndFrame(fill);
    DestroyAndFrame(*slider.gameObject().FindChild("Handle"));

    // The press at 250 sets 0.25 at once and the single move sets 0.75, as the position is now
    // taken from the pointer along the 1000-unit track, with no handle to grab.
    Drag({250, 25}, {750, 25}, 1);  // the track is now the slider's own rectangle
    slider.SetValue(0.1f);
    EXPECT_EQ(slider.fillRect(), nullptr);
    EXPECT_EQ(slider.handleRect(), nullptr);
    EXPECT_THAT(heard, Pointwise(FloatNear(1e-4f), {0.25f, 0.75f, 0.1f}));
}

}  // namespace

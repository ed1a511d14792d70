/*
 * Runs short text scripts of the press, inspect, drag and swipe commands against a small menu
 * built in code, and checks both what reaches the menu and which error a refused command gives.
 * The fixture registers and loads the screen, then gives the script runner its commands; Run feeds
 * it a script and hands back the result. The controls are bound by name to one component, which
 * records presses and values in vectors for the tests to read. Engine, host and runner are built
 * in that order, since each takes the ones before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/script_runner.h"
#include "platform/automation/ui_commands.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/test_engine.h"

namespace {

using namespace platform;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The screen's controller: what the controls reached.
class Menu : public Component {
public:
    // One table serves all instances and is built on the first call. The strings have to match the
    // names given to AddBinding, where PlaceButton puts "OnClick_" before the button's name.
    // Locked and Hidden have no entry, as the tests expect presses on them to be refused.
    const HandlerTable& Handlers() const override {
        static const HandlerTable table(
            "Menu", {Handler("OnClick_Play", &Menu::OnClick_Play),
                     Handler("OnClick_Behind", &Menu::OnClick_Behind),
                     Handler("OnClick_CloseWindow", &Menu::OnClick_CloseWindow),
                     Handler("OnValueChanged_Scrollbar", &Menu::OnValueChanged_Scrollbar),
                     Handler("OnSlider_Volume", &Menu::OnSlider_Volume)});
        return table;
    }
    void OnClick_Play() { presses.push_back("Play"); }
    void OnClick_Behind() { presses.push_back("Behind"); }
    void OnClick_CloseWindow() { presses.push_back("CloseWindow"); }
    void OnValueChanged_Scrollbar(float value) { gradient.push_back(value); }
    void OnSlider_Volume(float value) { volume.push_back(value); }

    std::vector<std::string> presses;
    std::vector<float> gradient;
    std::vector<float> volume;
};

// With both anchors and the pivot at the lower left corner, the rect's x and y place the object's
// own lower left corner and the size delta is its full size. The Image makes the object visible to
// a press; at zero alpha the press is refused.
Object& Place(Object& parent, const std::string& name, Rect rect) {
    Object& object = parent.CreateChild(name);
    RectTransform& transform = RectTransform::Of(object);
    transform.SetAnchors({0, 0}, {0, 0});
    transform.SetPivot({0, 0});
    transform.SetAnchoredPosition({rect.x, rect.y});
    transform.SetSizeDelta({rect.width, rect.height});
    object.AddComponent<Image>();
    return object;
}

// The handler's name is derived from the button's, so "Play" is bound to "OnClick_Play". The
// button is returned so that the caller can lock or hide it.
Button& PlaceButton(Object& parent, const std::string& name, Rect rect, Menu& menu) {
    Button& button = Place(parent, name, rect).AddComponent<Button>();
    button.onClick().AddBinding(menu, "OnClick_" + name);
    return button;
}

// Fits any control that has SetHandleRect, here Scrollbar and Slider. The handle is a child of the
// track and exists before the control is pointed at it.
template <class Control>
Control& PlaceTrack(Object& parent, const std::string& name, Rect rect) {
    Object& object = Place(parent, name, rect);
    Object& handle = Place(object, "Handle", {0, 0, 0, 0});
    Control& control = object.AddComponent<Control>();
    control.SetHandleRect(&RectTransform::Of(handle));
    return control;
}

void BuildMenu(Engine& engine) {
    Menu& menu = engine.CreateObject("Menu").AddComponent<Menu>();
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    PlaceButton(canvas, "Play", {100, 100, 300, 100}, menu);
    // Its centre, (250, 650), lies in the area of the window created further down, which starts at
    // y = 540 and so covers it. Play, centred at (250, 150), stays clear.
    PlaceButton(canvas, "Behind", {100, 600, 300, 100}, menu);
    PlaceButton(canvas, "Locked", {500, 100, 300, 100}, menu).SetInteractable(false);
    PlaceButton(canvas, "Hidden", {900, 100, 300, 100}, menu).gameObject().SetActive(false);
    Scrollbar& gradient = PlaceTrack<Scrollbar>(canvas, "GradientScrollbar", {100, 300, 1700, 60});
    // Size and value are set before the binding is added, so the set-up records nothing in the
    // menu's gradient. The test of refused drags relies on finding it empty.
    gradient.SetSize(0.1f);
    gradient.SetValue(0.5f);
    gradient.onValueChanged().AddBinding(menu, "OnValueChanged_Scrollbar");
    Slider& volume = PlaceTrack<Slider>(canvas, "Volume", {100, 400, 900, 40});
    volume.SetMaxValue(10);
    volume.SetWholeNumbers(true);
    volume.onValueChanged().AddBinding(menu, "OnSlider_Volume");
    // A window over the upper half; its own close button sits on top of it.
    Object& window = Place(canvas, "Window", {0, 540, 1920, 540});
    PlaceButton(window, "CloseWindow", {1700, 900, 100, 100}, menu);
    // A strip from y = 0 to 60, below the lowest button at y = 100, so a swipe along y = 30 meets
    // no other control.
    Object& area = Place(canvas, "SwipeArea", {0, 0, 1920, 60});
    area.AddComponent<DragEvents>();
}

class UiCommandsTest : public ::testing::Test {
protected:
    UiCommandsTest() {
        engine_.screens().Register("Menu", 0, BuildMenu);
        engine_.LoadScreen("Menu");
        RegisterUiCommands(runner_);
    }
    // Drops the text output and keeps the result. A test that needs the replies calls runner_.Run
    // with a stream of its own.
    ScriptRunner::Result Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        return runner_.Run(in, out);
    }
    Menu& menu() { return *engine_.FindObjectOfType<Menu>(); }
    // Reaches inactive objects too. The name must exist and carry a T, as both lookups are
    // dereferenced directly.
    template <class T>
    T& Control(const char* name) {
        return *engine_.FindIncludingInactive(name)->GetComponent<T>();
    }

    Engine engine_{QuietOptions()};
    HeadlessHost host_{engine_};
    ScriptRunner runner_{engine_, host_, 60.0};
};

TEST_F(UiCommandsTest, PressReachesTheControlsHandlers) {
    ASSERT_TRUE(Run("press Play\npress CloseWindow\n").ok);
    EXPECT_THAT(menu().presses, ElementsAre("Play", "CloseWindow"));
}

// What a player reads on a control comes back as its caption, and a path names the object
// under another one, so that a name standing in several windows can be told apart.
TEST_F(UiCommandsTest, InspectReportsCaptionsAndTakesPaths) {
    Object& play = *engine_.Find("Play");
    play.CreateChild("Text").AddComponent<Label>("PLAY");
    Object& window = *engine_.Find("Window");
    Object& row = Place(window, "Row", {100, 700, 600, 100});
    Toggle& tick = Place(row, "Tick", {100, 700, 100, 100}).AddComponent<Toggle>();
    Label& words = window.CreateChild("Words").AddComponent<Label>("Allow ads");
    // The caption's label stands outside the toggle's own row, so the reply must come from this
    // link, whereas Play's caption comes from a label beneath it.
    tick.SetCaption(&words);
    // A second "Row" elsewhere, hidden: the path on screen wins over it.
    Object& hidden = Place(*engine_.Find("Canvas"), "Hidden2", {0, 0, 10, 10});
    Place(hidden, "Row", {0, 0, 10, 10}).CreateChild("Tick");
    hidden.SetActive(false);

    // The short path Row/Tick fits both rows and must yield the active one, while the longer path
    // through Hidden2 still reaches the inactive one.
    std::istringstream in(
        "inspect Play\ninspect Play/Text\ninspect Row/Tick\ninspect Hidden2/Row/Tick\n"
        "press Window/CloseWindow\n");
    std::ostringstream out;
    ASSERT_TRUE(runner_.Run(in, out).ok);
    std::vector<nlohmann::json> replies;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Plain "ok" lines are dropped and the rest parsed as JSON, so the four inspects must
        // leave four replies and the press none.
        if (line != "ok") {
            replies.push_back(nlohmann::json::parse(line));
        }
    }
    ASSERT_THAT(replies, SizeIs(4));
    EXPECT_EQ(replies[0]["caption"], "PLAY");
    EXPECT_EQ(replies[1]["name"], "Text");
    EXPECT_EQ(replies[1]["text"], "PLAY");
    EXPECT_EQ(replies[2]["caption"], "Allow ads");
    EXPECT_EQ(replies[2]["activeInHierarchy"], true);
    EXPECT_EQ(replies[3]["activeInHierarchy"], false);
    EXPECT_THAT(menu().presses, ElementsAre("CloseWindow"));

    // An unknown child, an unknown parent, an empty last part and an empty first part all have to
    // end in the same error, not in a match on the part that does exist.
    for (const char* path : {"Play/Nothing", "Nothing/Text", "Play/", "/Text"}) {
        SCOPED_TRACE(path);
        const auto result = Run(std::string("inspect ") + path + "\n");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr("no object named"));
    }
}

TEST_F(UiCommandsTest, PressFailsOnControlsAPlayerCouldNotPress) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each line fails for a different reason. Menu, for one, exists and is active but carries no
    // control, and the bare command gets its usage text.
    const Case cases[] = {
        {"press Nothing", "no object named 'Nothing'"},
        {"press Hidden", "'Hidden' is not active"},
        {"press Locked", "'Locked' is not interactable"},
        {"press Menu", "'Menu' is not a control"},
        {"press", "usage: press NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptRunner::Result result = Run(std::string(c.line) + "\n");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr(c.error));
    }
    // Play can be pressed in the other tests, so zero alpha is the one thing that makes it fail
    // here.
    Control<Image>("Play").SetColor(Color::White().WithAlpha(0.0f));
    EXPECT_THAT(Run("press Play\n").message, HasSubstr("'Play' is not visible"));
    EXPECT_TRUE(menu().presses.empty());
}

TEST_F(UiCommandsTest, APressOnACoveredControlGoesToWhatCoversItAndFails) {
    const ScriptRunner::Result result = Run("press Behind\n");
    EXPECT_FALSE(result.ok);
    // The point is the button's centre: 100 + 300 / 2 = 250 and 600 + 100 / 2 = 650. The window
    // there has no button, so nothing is recorded, and the same press succeeds once the window is
    // hidden.
    EXPECT_THAT(result.message, HasSubstr("'Behind' at (250.0, 650.0) is covered by 'Window'"));
    EXPECT_TRUE(menu().presses.empty());

    engine_.Find("Window")->SetActive(false);
    EXPECT_TRUE(Run("press Behind\n").ok);
    EXPECT_THAT(menu().presses, ElementsAre("Behind"));
}

TEST_F(UiCommandsTest, DragMovesAScrollbarToExactlyTheValueReportingEachChange) {
    ASSERT_TRUE(Run("drag GradientScrollbar 0.37\n").ok);
    EXPECT_EQ(Control<Scrollbar>("GradientScrollbar").value(), 0.37f);
    // More than one report shows that the value travelled through steps instead of being set in
    // one go.
    ASSERT_THAT(menu().gradient, SizeIs(testing::Gt(1u)));
    EXPECT_EQ(menu().gradient.back(), 0.37f);
    for (std::size_t i = 1; i < menu().gradient.size(); ++i) {
        // One way, from 0.5 down; the last report may only correct float rounding.
        EXPECT_LT(menu().gradient[i], menu().gradient[i - 1] + 1e-6f);
    }

    // Goes to both ends of the range in one script; the check on the value sees where the second
    // drag ended.
    ASSERT_TRUE(Run("drag GradientScrollbar 1\ndrag GradientScrollbar 0\n").ok);
    EXPECT_EQ(Control<Scrollbar>("GradientScrollbar").value(), 0.0f);
}

TEST_F(UiCommandsTest, DragMovesASliderThroughItsWholeNumbers) {
    ASSERT_TRUE(Run("drag Volume 7\n").ok);
    EXPECT_EQ(Control<Slider>("Volume").value(), 7.0f);
    // The numbers passed on the way are reported as well, so the last report is the one compared.
    EXPECT_EQ(menu().volume.back(), 7.0f);
}

TEST_F(UiCommandsTest, DragFailsOnWhatCannotBeDraggedThere) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"drag Play 0.5", "'Play' is not a scrollbar or a slider"},
        {"drag GradientScrollbar 1.5", "takes values from 0"},
        {"drag GradientScrollbar high", "usage: drag NAME V"},
        {"drag Missing 0.5", "no object named 'Missing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptRunner::Result result = Run(std::string(c.line) + "\n");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr(c.error));
    }
    // Locked after the table has run, since its cases need a scrollbar that can still be dragged.
    Control<Scrollbar>("GradientScrollbar").SetInteractable(false);
    EXPECT_THAT(Run("drag GradientScrollbar 0.2\n").message, HasSubstr("not interactable"));
    EXPECT_TRUE(menu().gradient.empty());
}

TEST_F(UiCommandsTest, SwipeDragsThroughThePointerPath) {
    DragEvents& area = Control<DragEvents>("SwipeArea");
    std::vector<Vector2> begins;
    std::vector<Vector2> ends;
    area.onBeginDrag().AddListener([&](Vector2 p) { begins.push_back(p); });
    area.onEndDrag().AddListener([&](Vector2 p) { ends.push_back(p); });

    ASSERT_TRUE(Run("swipe 1500 30 300 30\n").ok);
    ASSERT_THAT(begins, SizeIs(1));
    // The drag begins once the pointer has moved, so the first position reported is already left
    // of the 1500 where it was pressed. The end is reported exactly where the swipe stops.
    EXPECT_LT(begins[0].x, 1500);
    EXPECT_THAT(ends, ElementsAre(Vector2{300, 30}));
    EXPECT_THAT(Run("swipe 1 2 3\n").message, HasSubstr("usage: swipe"));
}

}  // namespace

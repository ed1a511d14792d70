// Handlers that controls bind by name are checked when their screen or template is built: a
// name the target lacks is logged as "Class.Handler missing" before anyone presses anything, and
// none of the game's own screens and templates binds a name that is not there.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handler_table.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "scenes/game_setup.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;

// A target with one handler, OnClick_Known.
class Probe final : public platform::Component {
public:
    void OnClick_Known() { ++calls; }
    const platform::HandlerTable& Handlers() const override {
        static const platform::HandlerTable table(
            "Probe", {platform::Handler("OnClick_Known", &Probe::OnClick_Known)});
        return table;
    }
    int calls = 0;
};

// Binds `handler` of `probe` to one kind of control on `object`.
using BindControl = std::function<void(Object& object, Probe& probe, const std::string& handler)>;

struct ControlCase {
    const char* kind;
    BindControl bind;
};

const ControlCase kControls[] = {
    {"button",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::Button>().onClick().AddBinding(p, h);
     }},
    {"toggle",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::Toggle>().onValueChanged().AddBinding(p, h);
     }},
    {"slider",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::Slider>().onValueChanged().AddBinding(p, h);
     }},
    {"scrollbar",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::Scrollbar>().onValueChanged().AddBinding(p, h);
     }},
    {"scroll view",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::ScrollView>().onValueChanged().AddBinding(p, h);
     }},
    {"drag end",
     [](Object& o, Probe& p, const std::string& h) {
         o.AddComponent<platform::DragEvents>().onEndDrag().AddBinding(p, h);
     }},
};

// A screen whose control binds `handler`, built by screen load or copied from a template.
void BuildBoundControl(Engine& engine, const ControlCase& control, const std::string& handler) {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    Probe& probe = canvas.AddComponent<Probe>();
    Object& item = canvas.CreateChild("Control");
    platform::RectTransform::Of(item);
    control.bind(item, probe, handler);
}

TEST(ScreenBindingsTest, AnUnknownHandlerIsNamedWhenItsScreenIsBuilt) {
    for (const ControlCase& control : kControls) {
        SCOPED_TRACE(control.kind);
        Engine engine{QuietOptions()};
        engine.screens().Register(
            "Known", 0, [&control](Engine& e) { BuildBoundControl(e, control, "OnClick_Known"); });
        engine.screens().Register(
            "Unknown", 1, [&control](Engine& e) { BuildBoundControl(e, control, "OnClick_Gone"); });
        ASSERT_TRUE(engine.LoadScreen("Known"));
        EXPECT_EQ(MissingLines(engine), std::vector<std::string>{});
        ASSERT_TRUE(engine.LoadScreen("Unknown"));
        EXPECT_EQ(MissingLines(engine), std::vector<std::string>{"Probe.OnClick_Gone missing"});
    }
}

TEST(ScreenBindingsTest, AnUnknownHandlerInATemplateIsNamedWhenItIsCopied) {
    Engine engine{QuietOptions()};
    engine.screens().Register("Empty", 0, [](Engine& e) { e.CreateObject("Canvas"); });
    ASSERT_TRUE(engine.LoadScreen("Empty"));
    engine.templates().Register("Tests/Bound", {"Bound", [](Object& root) {
                                                    Probe& probe = root.AddComponent<Probe>();
                                                    Object& item = root.CreateChild("Control");
                                                    kControls[0].bind(item, probe, "OnClick_Gone");
                                                }});
    engine.Instantiate(*engine.templates().Load("Tests/Bound"));
    EXPECT_EQ(MissingLines(engine), std::vector<std::string>{"Probe.OnClick_Gone missing"});
}

// Every screen the game registers (the play screen once with each hero, whose template it
// copies) and every template, as the game builds them.
TEST(ScreenBindingsTest, EveryScreenAndTemplateOfTheGameBindsOnlyHandlersThatExist) {
    Engine engine{QuietOptions()};
    RegisterGame(engine);
    for (const char* screen : {"StartScreen", "Levels", "Choose"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(engine.LoadScreen(screen));
        engine.Frame(1.0 / 60.0);
    }
    for (int hero = 0; hero < Variables::CharactersMax; ++hero) {
        SCOPED_TRACE(hero);
        Variables::CurrentCharacter = hero;
        ASSERT_TRUE(engine.LoadScreen("Game"));
        engine.Frame(1.0 / 60.0);
    }
    Variables::CurrentCharacter = 0;
    const std::vector<std::string_view> templates = engine.templates().assetPaths();
    EXPECT_FALSE(templates.empty());
    for (const std::string_view path : templates) {
        SCOPED_TRACE(std::string(path));
        engine.Instantiate(*engine.templates().Load(path));
    }
    EXPECT_EQ(MissingLines(engine), std::vector<std::string>{});
}

}  // namespace

#include "platform/automation/ui_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/automation/object_path.h"
#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_control.h"

namespace platform {

namespace {

using Args = ScriptRunner::Args;
using Error = ScriptRunner::Error;

// Moves a gesture takes between its down and its up.
constexpr int kGestureMoves = 8;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string PointText(Vector2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", point.x, point.y);
    return text;
}

// The copy gives strtof the terminating null that a string_view lacks. The whole text must be
// consumed, so "12px" is refused because parsing stops at "p", and isfinite refuses "nan" and
// "1e999". `out` is written even when the result is false.
bool ParseFloat(std::string_view text, float& out) {
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// The control named `name` if a player could use it now, else why not.
Error FindUsableControl(Engine& engine, std::string_view command, std::string_view name,
                        Selectable*& control) {
    // A name may stand in several windows; the one on screen is the one a player would press.
    const Object* object = FindByPath(engine, name);
    const std::string prefix = std::string(command) + ": " + Quoted(name);
    if (object == nullptr) {
        return std::string(command) + ": no object named " + Quoted(name);
    }
    control = object->GetComponent<Selectable>();
    if (control == nullptr) {
        return prefix + " is not a control";
    }
    if (!object->activeInHierarchy() || !control->isActiveAndEnabled()) {
        return prefix + " is not active";
    }
    const Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) {
        return prefix + " is not on a canvas";
    }
    const Graphic* graphic = control->targetGraphic();
    if (graphic == nullptr || !graphic->isActiveAndEnabled() || graphic->color().a <= 0.0f) {
        return prefix + " is not visible";
    }
    if (!control->interactable()) {
        return prefix + " is not interactable";
    }
    return std::nullopt;
}

// Names what a press at `point` reaches when it is not `control`, else nothing.
Error CheckReaches(EventSystem& events, std::string_view command, std::string_view name,
                   const Selectable& control, Vector2 point) {
    Graphic* hit = nullptr;
    const Component* target = events.PressTargetAt(point, &hit);
    // Compares the component that would take the press, not the graphic that was hit. `hit` only
    // helps to word the failure: null means no graphic at the point, otherwise its object is named
    // as the cover.
    if (target == &control) {
        return std::nullopt;
    }
    const std::string prefix =
        std::string(command) + ": " + Quoted(name) + " at " + PointText(point);
    if (hit == nullptr) {
        return prefix + " cannot be hit there";
    }
    return prefix + " is covered by " + Quoted(hit->gameObject().name());
}

// With 8 moves, a swipe from x 0 to x 80 moves through 10, 20 and so on up to 80, then lifts at
// 80. All events go out within one call, with no frames between them.
void Gesture(EventSystem& events, Vector2 from, Vector2 to) {
    events.PointerDown(from);
    for (int i = 1; i <= kGestureMoves; ++i) {
        const float t = static_cast<float>(i) / kGestureMoves;
        events.PointerMove(from + (to - from) * t);
    }
    events.PointerUp(to);
}

Error Press(ScriptRunner& runner, const Args& args) {
    if (args.size() != 1) {
        return "usage: press NAME";
    }
    Selectable* control = nullptr;
    if (auto error = FindUsableControl(runner.engine(), "press", args[0], control)) {
        return error;
    }
    EventSystem& events = runner.engine().Module<EventSystem>();
    const Vector2 centre = RectTransform::Of(control->gameObject()).WorldRect().center();
    // Checked before pressing: the press may close or destroy the control.
    Error reach = CheckReaches(events, "press", args[0], *control, centre);
    // Sent even when the check failed, so whatever does lie at the centre gets the press and the
    // command still reports the error. `control` must not be touched after this.
    events.PointerDown(centre);
    events.PointerUp(centre);
    return reach;
}

Error Drag(ScriptRunner& runner, const Args& args) {
    float target = 0.0f;
    // The size test comes first because Args does not check its index.
    if (args.size() != 2 || !ParseFloat(args[1], target)) {
        return "usage: drag NAME V (V a number)";
    }
    Selectable* control = nullptr;
    if (auto error = FindUsableControl(runner.engine(), "drag", args[0], control)) {
        return error;
    }
    auto* value = dynamic_cast<SlideControl*>(control);
    if (value == nullptr) {
        return "drag: " + Quoted(args[0]) + " is not a scrollbar or a slider";
    }
    // Both ends are allowed. to_string prints six decimals, so a range of 0 to 1 reads "0.000000
    // to 1.000000" in the reply.
    if (target < value->lowestValue() || target > value->highestValue()) {
        return "drag: " + Quoted(args[0]) + " takes values from " +
               std::to_string(value->lowestValue()) + " to " +
               std::to_string(value->highestValue()) + ", not " + std::string(args[1]);
    }
    EventSystem& events = runner.engine().Module<EventSystem>();
    // The drag starts where the control's present value lies, so the reach check is made at that
    // point and not at the centre as for a press.
    const Vector2 from = value->PointForValue(value->value());
    const Vector2 to = value->PointForValue(target);
    Error reach = CheckReaches(events, "drag", args[0], *control, from);
    events.PointerDown(from);
    // The same steps as Gesture, written out because the value has to be corrected after the last
    // move but before the pointer is lifted.
    for (int i = 1; i <= kGestureMoves; ++i) {
        events.PointerMove(from + (to - from) * (static_cast<float>(i) / kGestureMoves));
    }
    // Float rounding along the track may leave the value a hair off the one asked for.
    if (!reach && value->value() != target) {
        value->SetValue(target);
    }
    events.PointerUp(to);
    return reach;
}

// Names no control and checks no reach: once the four numbers parse, the command succeeds whatever
// lies under the path.
Error Swipe(ScriptRunner& runner, const Args& args) {
    float numbers[4] = {};
    if (args.size() != 4) {
        return "usage: swipe X1 Y1 X2 Y2 (canvas units)";
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (!ParseFloat(args[i], numbers[i])) {
            return "usage: swipe X1 Y1 X2 Y2 (canvas units), not " + Quoted(args[i]);
        }
    }
    Gesture(runner.engine().Module<EventSystem>(), {numbers[0], numbers[1]},
            {numbers[2], numbers[3]});
    return std::nullopt;
}

}  // namespace

// A handler already registered under one of these names is replaced, so the order of registration
// decides which one runs.
void RegisterUiCommands(ScriptRunner& runner) {
    runner.AddCommand("press", Press);
    runner.AddCommand("drag", Drag);
    runner.AddCommand("swipe", Swipe);
}

}  // namespace platform

#pragma once
// The one pointer (mouse and touch alike): hits the topmost graphic over all canvases and
// sends press, click and drag events to the controls above it; holds the text-input focus.

#include <string_view>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_module.h"

namespace platform {

class Component;
class Graphic;
class InputField;

// A point in window pixels, origin top-left, y down.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class EventSystem final : public EngineModule {
public:
    // How far (canvas units) the pointer moves before a drag of a view or a drag area begins.
    static constexpr float kDragThreshold = 10.0f;

    explicit EventSystem(Engine& engine);

    // Canvas units; the host calls these between frames.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    // Window pixels, through the top canvas's scale.
    void PointerDown(ScreenPoint pixel);
    void PointerMove(ScreenPoint pixel);
    void PointerUp(ScreenPoint pixel);

    // Text typed while an input field has the focus, and the backspace key.
    void TextInput(std::string_view utf8);
    void Backspace();
    InputField* focused() const;
    void SetFocus(InputField* field);

    // The pointer's last position in canvas units, and in window pixels.
    Vector2 pointerPosition() const { return position_; }
    ScreenPoint pointerScreenPosition() const;
    bool pointerHeld() const { return held_; }
    bool dragging() const { return dragging_; }

    // The topmost graphic with the raycast flag and some opacity under `position`, or nullptr.
    Graphic* Raycast(Vector2 position);
    // The component a press at `position` would go to (nullptr when none takes it), and the
    // graphic it would hit.
    Component* PressTargetAt(Vector2 position, Graphic** hit = nullptr);

    // A control being disabled drops out of the pointer's state; a destroyed one drops out by
    // itself, its handle resolving to null.
    void Forget(const Component& component);

    // Canvas ↔ window conversion through the top canvas (the reference scale without one).
    Vector2 ScreenToCanvas(ScreenPoint pixel) const;
    ScreenPoint CanvasToScreen(Vector2 point) const;

private:
    static Component* HandlerAbove(const Graphic* hit, bool (PointerHandler::*takes)() const);
    PointerEvent Event(Vector2 position) const;
    Vector2 ScreenSize() const;
    void BeginDragIfDue(const PointerEvent& event);

    Engine& engine_;
    UiModule& ui_;
    std::vector<UiModule::DrawItem> items_;  // reused for hits; read only within Raycast
    Vector2 position_;
    Vector2 pressPosition_;
    bool held_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    // Each handler call may destroy any of these, so they are resolved again before every use.
    ComponentRef<Component> pressTarget_;
    ComponentRef<Component> dragTarget_;
    ComponentRef<InputField> focused_;
};

}  // namespace platform

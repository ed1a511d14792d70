/*
 * Turns raw pointer input into press, drag and click calls on controls, and typed text into edits
 * of the focused field. PointerDown picks a press target and a drag target from one hit,
 * PointerMove may start a drag and cancel the press, and PointerUp delivers the release, a
 * possible click and the drag's end. Pixel input is converted to canvas units first and then takes
 * the same path. Handlers can disable or destroy controls, so the targets are fetched again after
 * each call that could have changed them.
 */
#include "platform/ui/event_system.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"

namespace platform {

namespace {

// A cast across to a separate base class, null when the component handles no pointer input. The
// stored targets came through HandlerAbove, so their results are used without a test.
PointerHandler* HandlerOf(Component* component) {
    return dynamic_cast<PointerHandler*>(component);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), ui_(engine.Module<UiModule>()) {}

Graphic* EventSystem::Raycast(Vector2 position) {
    const std::vector<Canvas*>& canvases = ui_.Canvases();
    // Canvases and their items are walked from the back, since what is drawn last lies on top.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        items_.clear();
        ui_.CollectGraphics(**canvas, items_);
        for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
            const Graphic& graphic = *item->graphic;
            // Only the graphic's own alpha counts, not its tint. A clipped graphic can be hit only
            // inside its clip area, even where its rectangle reaches further.
            if (graphic.raycastTarget() && graphic.color().a > 0.0f &&
                graphic.WorldRect().Contains(position) &&
                (!item->clipped || item->clip.Contains(position))) {
                return item->graphic;
            }
        }
    }
    return nullptr;
}

Component* EventSystem::HandlerAbove(const Graphic* hit, bool (PointerHandler::*takes)() const) {
    if (hit == nullptr) {
        return nullptr;
    }
    // Starts at the hit object itself and climbs, so pressing a label inside a button finds the
    // button. A disabled handler is passed over and the search goes on to the parents.
    for (const Object* o = &hit->gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& component : o->components()) {
            const PointerHandler* handler = HandlerOf(component.get());
            if (handler != nullptr && (handler->*takes)() && component->isActiveAndEnabled()) {
                return component.get();
            }
        }
    }
    return nullptr;
}

Component* EventSystem::PressTargetAt(Vector2 position, Graphic** hit) {
    Graphic* graphic = Raycast(position);
    if (hit != nullptr) {
        *hit = graphic;
    }
    return HandlerAbove(graphic, &PointerHandler::TakesPress);
}

// The last member is the movement since position_, so a move must build its event before it
// updates position_.
PointerEvent EventSystem::Event(Vector2 position) const {
    return {position, pressPosition_, position - position_};
}

void EventSystem::PointerDown(Vector2 position) {
    if (held_) {
        PointerMove(position);  // a second finger: the one pointer just moves
        return;
    }
    position_ = position;
    pressPosition_ = position;
    held_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    const Graphic* hit = Raycast(position);
    // The two targets may differ: on a button inside a draggable parent, the button gets the press
    // and the parent the drag.
    pressTarget_ = HandlerAbove(hit, &PointerHandler::TakesPress);
    dragTarget_ = HandlerAbove(hit, &PointerHandler::TakesDrag);
    // A press anywhere but on the focused field, empty space included, ends text input.
    if (focused_ != nullptr && pressTarget_.Get() != focused_.Get()) {
        SetFocus(nullptr);
    }
    if (Component* pressed = pressTarget_.Get()) {
        HandlerOf(pressed)->OnPointerDown(Event(position));
    }
}

void EventSystem::PointerMove(Vector2 position) {
    const PointerEvent event = Event(position);
    position_ = position;
    if (!held_) {
        return;
    }
    // Starting a drag runs handlers, so the target is resolved only afterwards. The move that
    // starts a drag also sends the first OnDrag, with the same event.
    BeginDragIfDue(event);
    if (Component* dragged = dragTarget_.Get(); dragging_ && dragged != nullptr) {
        HandlerOf(dragged)->OnDrag(event);
    }
}

void EventSystem::BeginDragIfDue(const PointerEvent& event) {
    Component* dragged = dragTarget_.Get();
    if (dragging_ || dragged == nullptr) {
        return;
    }
    // Measured in a straight line from the press: from (100, 100) to (106, 108) is exactly 10
    // units and starts the drag. Without the threshold, the first move starts it.
    if (HandlerOf(dragged)->UsesDragThreshold() &&
        (event.position - pressPosition_).Length() < kDragThreshold) {
        return;
    }
    dragging_ = true;
    HandlerOf(dragged)->OnBeginDrag(event);
    // Dragging something else than the pressed control cancels its press.
    if (Component* cancelled = pressTarget_.Get();
        cancelled != nullptr && pressTarget_ != dragTarget_) {
        // Cleared before the call, so that PointerUp sends no second release. When one control
        // takes both press and drag, its press survives and can still end in a click.
        pressTarget_ = nullptr;
        eligibleForClick_ = false;
        HandlerOf(cancelled)->OnPointerUp(event);
    }
}

void EventSystem::PointerUp(Vector2 position) {
    if (!held_) {
        return;
    }
    // A release at a new place counts as a move first, so the drag covers the last stretch and may
    // even begin here.
    if (position != position_) {
        PointerMove(position);
    }
    const PointerEvent event = Event(position);
    held_ = false;
    if (Component* pressed = pressTarget_.Get()) {
        HandlerOf(pressed)->OnPointerUp(event);
        // The up handler may have closed or destroyed the control.
        const bool sameControl =
            pressTarget_.Get() == pressed &&
            HandlerAbove(Raycast(position), &PointerHandler::TakesPress) == pressed;
        // A click needs the release to land on the pressed control again. The old pointer is only
        // compared until the handle has confirmed that the control still exists and was not
        // forgotten.
        if (eligibleForClick_ && sameControl) {
            HandlerOf(pressed)->OnPointerClick(event);
        }
    }
    if (Component* dragged = dragTarget_.Get(); dragging_ && dragged != nullptr) {
        HandlerOf(dragged)->OnEndDrag(event);
    }
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
    eligibleForClick_ = false;
}

void EventSystem::PointerDown(ScreenPoint pixel) {
    PointerDown(ScreenToCanvas(pixel));
}

void EventSystem::PointerMove(ScreenPoint pixel) {
    PointerMove(ScreenToCanvas(pixel));
}

void EventSystem::PointerUp(ScreenPoint pixel) {
    PointerUp(ScreenToCanvas(pixel));
}

void EventSystem::TextInput(std::string_view utf8) {
    // A field can keep the focus while it is not interactable; text typed then is dropped.
    if (InputField* field = focused_.Get(); field != nullptr && field->IsInteractable()) {
        field->AppendText(utf8);
    }
}

void EventSystem::Backspace() {
    if (InputField* field = focused_.Get(); field != nullptr && field->IsInteractable()) {
        field->Backspace();
    }
}

InputField* EventSystem::focused() const {
    return focused_.Get();
}

void EventSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    if (field == previous) {
        return;
    }
    // Changed before the old field is told, so its handler already sees the new focus.
    focused_ = field;
    if (previous != nullptr) {
        previous->OnFocusLost();
    }
}

// Clears the references silently: no release, drag end or focus loss is sent. The pointer stays
// held, and the rest of the gesture runs without that target.
void EventSystem::Forget(const Component& component) {
    if (pressTarget_.Get() == &component) {
        pressTarget_ = nullptr;
    }
    if (dragTarget_.Get() == &component) {
        dragTarget_ = nullptr;
    }
    if (focused_.Get() == &component) {
        focused_ = nullptr;
    }
}

Vector2 EventSystem::ScreenToCanvas(ScreenPoint pixel) const {
    if (const Canvas* top = ui_.TopCanvas()) {
        return top->ScreenToCanvas({pixel.x, pixel.y});
    }
    // The same arithmetic as in Canvas, with the blend of 0.5 that a new canvas starts with.
    const Vector2 screen = ScreenSize();
    const float scale = Canvas::ScaleFactorFor(screen, Canvas::kReferenceResolution, 0.5f);
    return {pixel.x / scale, (screen.y - pixel.y) / scale};
}

ScreenPoint EventSystem::CanvasToScreen(Vector2 point) const {
    if (const Canvas* top = ui_.TopCanvas()) {
        const Vector2 pixel = top->CanvasToScreen(point);
        return {pixel.x, pixel.y};
    }
    const Vector2 screen = ScreenSize();
    const float scale = Canvas::ScaleFactorFor(screen, Canvas::kReferenceResolution, 0.5f);
    return {point.x * scale, screen.y - point.y * scale};
}

Vector2 EventSystem::ScreenSize() const {
    const Device& device = engine_.device();
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

ScreenPoint EventSystem::pointerScreenPosition() const {
    return CanvasToScreen(position_);
}

}  // namespace platform

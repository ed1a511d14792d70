#include "platform/ui/event_system.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"

namespace platform {

namespace {

PointerHandler* HandlerOf(Component* component) {
    return dynamic_cast<PointerHandler*>(component);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), ui_(engine.Module<UiModule>()) {}

Graphic* EventSystem::Raycast(Vector2 position) {
    const std::vector<Canvas*>& canvases = ui_.Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        items_.clear();
        ui_.CollectGraphics(**canvas, items_);
        for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
            const Graphic& graphic = *item->graphic;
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
    pressTarget_ = HandlerAbove(hit, &PointerHandler::TakesPress);
    dragTarget_ = HandlerAbove(hit, &PointerHandler::TakesDrag);
    if (focused_ != nullptr && pressTarget_ != focused_) {
        SetFocus(nullptr);
    }
    if (pressTarget_ != nullptr) {
        HandlerOf(pressTarget_)->OnPointerDown(Event(position));
    }
}

void EventSystem::PointerMove(Vector2 position) {
    const PointerEvent event = Event(position);
    position_ = position;
    if (!held_) {
        return;
    }
    BeginDragIfDue(event);
    if (dragging_ && dragTarget_ != nullptr) {
        HandlerOf(dragTarget_)->OnDrag(event);
    }
}

void EventSystem::BeginDragIfDue(const PointerEvent& event) {
    if (dragging_ || dragTarget_ == nullptr) {
        return;
    }
    if (HandlerOf(dragTarget_)->UsesDragThreshold() &&
        (event.position - pressPosition_).Length() < kDragThreshold) {
        return;
    }
    dragging_ = true;
    HandlerOf(dragTarget_)->OnBeginDrag(event);
    // Dragging something else than the pressed control cancels its press.
    if (pressTarget_ != nullptr && pressTarget_ != dragTarget_) {
        Component* cancelled = pressTarget_;
        pressTarget_ = nullptr;
        eligibleForClick_ = false;
        HandlerOf(cancelled)->OnPointerUp(event);
    }
}

void EventSystem::PointerUp(Vector2 position) {
    if (!held_) {
        return;
    }
    if (position != position_) {
        PointerMove(position);
    }
    const PointerEvent event = Event(position);
    held_ = false;
    if (Component* pressed = pressTarget_) {
        HandlerOf(pressed)->OnPointerUp(event);
        // The up handler may have closed the control; Forget clears it then.
        const bool sameControl =
            pressTarget_ == pressed &&
            HandlerAbove(Raycast(position), &PointerHandler::TakesPress) == pressed;
        if (eligibleForClick_ && sameControl) {
            HandlerOf(pressed)->OnPointerClick(event);
        }
    }
    if (dragging_ && dragTarget_ != nullptr) {
        HandlerOf(dragTarget_)->OnEndDrag(event);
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
    if (focused_ != nullptr && focused_->IsInteractable()) {
        focused_->AppendText(utf8);
    }
}

void EventSystem::Backspace() {
    if (focused_ != nullptr && focused_->IsInteractable()) {
        focused_->Backspace();
    }
}

void EventSystem::SetFocus(InputField* field) {
    if (field == focused_) {
        return;
    }
    InputField* previous = focused_;
    focused_ = field;
    if (previous != nullptr) {
        previous->OnFocusLost();
    }
}

void EventSystem::Forget(const Component& component) {
    if (pressTarget_ == &component) {
        pressTarget_ = nullptr;
    }
    if (dragTarget_ == &component) {
        dragTarget_ = nullptr;
    }
    if (focused_ == &component) {
        focused_ = nullptr;
    }
}

Vector2 EventSystem::ScreenToCanvas(ScreenPoint pixel) const {
    if (const Canvas* top = ui_.TopCanvas()) {
        return top->ScreenToCanvas({pixel.x, pixel.y});
    }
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

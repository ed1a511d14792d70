#pragma once
// What a component takes from the pointer: the event system sends each event to the nearest
// component at or above the hit graphic that takes that kind of event.

#include "platform/core/math.h"

namespace platform {

// Positions in canvas units.
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // since the previous event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Down, up and click.
    virtual bool TakesPress() const { return false; }
    // Begin, move and end of a drag.
    virtual bool TakesDrag() const { return false; }
    // False lets a drag start at once, without the pointer first moving a little.
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // Down and up over the same control, with no drag of another control in between.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace platform

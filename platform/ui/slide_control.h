#pragma once
// What the scrollbar and the slider share: a value set by dragging a handle along a track,
// the handle kept in place, and every change of the value, from a drag or from code, reported.

#include <algorithm>

#include "platform/core/component_ref.h"
#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"

namespace platform {

class RectTransform;

class SlideControl : public Selectable {
public:
    float value() const { return value_; }
    // Cleaned to the control's range; reports a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    SlideDirection direction() const { return direction_; }
    void SetDirection(SlideDirection direction);

    // A child rectangle whose anchors the control sets.
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* rect);

    // The reported value changes; a binding's handler gets the value or no argument.
    ControlEvent<float>& onValueChanged() { return onValueChanged_; }

    // The track in canvas units.
    virtual Rect TrackRect() const = 0;
    // The canvas point of the handle's centre for `value`.
    Vector2 PointForValue(float value) const;
    // The smallest and the largest value the control takes.
    float lowestValue() const { return std::min(ValueAt(0.0f), ValueAt(1.0f)); }
    float highestValue() const { return std::max(ValueAt(0.0f), ValueAt(1.0f)); }

    bool TakesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void CheckReferences(ReferenceCheck& check) const override {
        onValueChanged_.CheckBindings(check);
    }

    void Inspect(nlohmann::json& out) const override;

protected:
    // `value` brought inside the control's range.
    virtual float Clean(float value) const = 0;
    // Where a clean value lies between the track's start (0) and end (1), direction aside.
    virtual float FractionOf(float value) const = 0;
    // The value at a fraction of the track, direction aside.
    virtual float ValueAt(float fraction) const = 0;
    // The handle's share of the track, 0 for a handle that marks a point.
    virtual float HandleShare() const = 0;

    void Set(float value, bool notify);
    // The current value's place along the track, the direction applied.
    float TrackPosition() const;
    // Places the handle; a control with more parts adds them.
    virtual void UpdateVisuals() const;
    // Stretches `rect` across its parent and sets its anchors along `axis` to [from, to].
    static void SetAnchorsAlong(RectTransform& rect, int axis, float from, float to);

private:
    float Directed(float fraction) const;
    void DragTo(Vector2 point);

    float value_ = 0.0f;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    ComponentRef<RectTransform> handleRect_;
    Vector2 grabOffset_;  // pointer minus handle centre when pressed on the handle
    ControlEvent<float> onValueChanged_;
};

}  // namespace platform

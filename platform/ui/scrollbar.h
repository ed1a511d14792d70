#pragma once
// A 0-to-1 value set by dragging a handle along a track; every change of the value, from a
// drag or from code, is reported.

#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"

namespace platform {

class RectTransform;

class Scrollbar final : public Selectable {
public:
    float value() const { return value_; }
    // Clamped to 0..1 and snapped to the steps; reports a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The handle's share of the track, 0 to 1.
    float size() const { return size_; }
    void SetSize(float size);
    SlideDirection direction() const { return direction_; }
    void SetDirection(SlideDirection direction);
    // 0 or 1 = continuous; otherwise the value takes that many evenly spaced values.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    // A child rectangle whose anchors the scrollbar sets; its parent is the track.
    RectTransform* handleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* rect);

    // The reported value changes; a binding's handler gets the value or no argument.
    ControlEvent<float>& onValueChanged() { return onValueChanged_; }

    // The track in canvas units: the handle's parent, else the scrollbar's own rectangle.
    Rect TrackRect() const;
    // The canvas point of the handle's centre for `value`.
    Vector2 PointForValue(float value) const;

    bool TakesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    void Inspect(nlohmann::json& out) const override;

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals() const;
    void DragTo(Vector2 point);

    float value_ = 0.0f;
    float size_ = 0.2f;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    int numberOfSteps_ = 0;
    RectTransform* handleRect_ = nullptr;
    Vector2 grabOffset_;
    ControlEvent<float> onValueChanged_;
};

}  // namespace platform

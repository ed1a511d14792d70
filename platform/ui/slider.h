#pragma once
// A value between a minimum and a maximum set by dragging along a track; the handle and the
// fill are child rectangles it keeps in place for the host to draw.

#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"

namespace platform {

class RectTransform;

class Slider final : public Selectable {
public:
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing a bound brings the value inside it, reporting the change.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SlideDirection direction() const { return direction_; }
    void SetDirection(SlideDirection direction);

    float value() const { return value_; }
    // Clamped to the bounds and rounded when whole numbers are on; reports a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    // The fill runs from the track's start to the value; the handle sits at the value. Both
    // are children of the slider whose anchors the slider sets.
    RectTransform* fillRect() const { return fillRect_; }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* rect);

    // The reported value changes; a binding's handler gets the value or no argument.
    ControlEvent<float>& onValueChanged() { return onValueChanged_; }

    // The track in canvas units: the handle's parent, else the fill's, else the slider's own.
    Rect TrackRect() const;
    // The canvas point of the handle's centre for `value` (the middle of the track across).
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

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    float value_ = 0.0f;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
    Vector2 grabOffset_;  // pointer minus handle centre when pressed on the handle
    ControlEvent<float> onValueChanged_;
};

}  // namespace platform

#pragma once
// A value between a minimum and a maximum set by dragging along a track; the handle and the
// fill are child rectangles it keeps in place for the host to draw.

#include "platform/ui/slide_control.h"

namespace platform {

class Slider final : public SlideControl {
public:
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing a bound brings the value inside it, reporting the change.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    // The fill runs from the track's start to the value; the handle sits at the value. Both
    // are children of the slider whose anchors the slider sets.
    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* rect);

    // The handle's parent, else the fill's, else the slider's own rectangle.
    Rect TrackRect() const override;

    void Inspect(nlohmann::json& out) const override;

private:
    // Clamped to the bounds and rounded when whole numbers are on.
    float Clean(float value) const override;
    float FractionOf(float value) const override;
    float ValueAt(float fraction) const override;
    float HandleShare() const override { return 0.0f; }
    void UpdateVisuals() const override;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    ComponentRef<RectTransform> fillRect_;
};

}  // namespace platform

#pragma once
// A 0-to-1 value set by dragging a handle along a track; every change of the value, from a
// drag or from code, is reported.

#include "platform/ui/slide_control.h"

namespace platform {

class Scrollbar final : public SlideControl {
public:
    // The handle's share of the track, 0 to 1.
    float size() const { return size_; }
    void SetSize(float size);
    // 0 or 1 = continuous; otherwise the value takes that many evenly spaced values.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    // The handle's parent, else the scrollbar's own rectangle.
    Rect TrackRect() const override;

private:
    // Clamped to 0..1 and snapped to the steps.
    float Clean(float value) const override;
    float FractionOf(float value) const override { return value; }
    float ValueAt(float fraction) const override { return fraction; }
    float HandleShare() const override { return size_; }

    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

}  // namespace platform

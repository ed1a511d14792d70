/*
 * Supplies the range arithmetic that SlideControl builds on and adds a fill beside the handle.
 * Changing a bound or the rounding mode passes the current value through Set again, so it is
 * cleaned under the new rule, redrawn and reported if it moved. The handle has no length here, so
 * its start and end anchors coincide at the value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

Rect ParentRectOf(const RectTransform& rect) {
    const RectTransform* parent = RectTransform::ParentOf(rect.gameObject());
    return parent != nullptr ? parent->WorldRect() : rect.WorldRect();
}

}  // namespace

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(this->value(), true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(this->value(), true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value(), true);
}

float Slider::Clean(float value) const {
    // The bounds may be stored in either order, but std::clamp needs the lower one first.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

float Slider::FractionOf(float value) const {
    // Equal bounds would divide by zero; the handle then rests at fraction 0.
    if (maxValue_ == minValue_) {
        return 0.0f;
    }
    // Holds for swapped bounds too: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
    return std::clamp((value - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

float Slider::ValueAt(float fraction) const {
    return minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f);
}

float Slider::normalizedValue() const {
    return FractionOf(value());
}

void Slider::SetNormalizedValue(float fraction) {
    // SetValue still cleans the result: with whole numbers from 0 to 10, 0.37 becomes 3.7 and is
    // stored as 4.
    SetValue(ValueAt(fraction));
}

RectTransform* Slider::fillRect() const {
    return fillRect_.Get();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() const {
    if (RectTransform* fill = fillRect_.Get()) {
        const int axis = SlideAxis(direction());
        const float position = TrackPosition();
        // A reversed track starts at the far end: fraction 0.25 has position 0.75, so the fill
        // spans 0.75 to 1.
        if (SlideReversed(direction())) {
            SetAnchorsAlong(*fill, axis, position, 1.0f);
        } else {
            SetAnchorsAlong(*fill, axis, 0.0f, position);
        }
    }
    SlideControl::UpdateVisuals();
}

Rect Slider::TrackRect() const {
    if (const RectTransform* handle = handleRect()) {
        // Anchors are fractions of the parent's rectangle, so the parent is the track that pointer
        // positions must be measured against.
        return ParentRectOf(*handle);
    }
    if (const RectTransform* fill = fillRect_.Get()) {
        return ParentRectOf(*fill);
    }
    return RectTransform::Of(gameObject()).WorldRect();
}

void Slider::Inspect(nlohmann::json& out) const {
    SlideControl::Inspect(out);
    out["minValue"] = minValue_;
    out["maxValue"] = maxValue_;
}

}  // namespace platform

#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Stretches `rect` across the track and sets its anchors along `axis` to [from, to].
void SetAnchorsAlong(RectTransform& rect, int axis, float from, float to) {
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    Along(min, axis) = from;
    Along(max, axis) = to;
    rect.SetAnchors(min, max);
}

Rect ParentRectOf(const RectTransform& rect) {
    const RectTransform* parent = RectTransform::ParentOf(rect.gameObject());
    return parent != nullptr ? parent->WorldRect() : rect.WorldRect();
}

}  // namespace

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(SlideDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::Clean(float value) const {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float clean = Clean(value);
    const bool changed = clean != value_;
    value_ = clean;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) {
        return 0.0f;
    }
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() const {
    const int axis = SlideAxis(direction_);
    const float position = SlideReversed(direction_) ? 1.0f - normalizedValue() : normalizedValue();
    if (fillRect_ != nullptr) {
        if (SlideReversed(direction_)) {
            SetAnchorsAlong(*fillRect_, axis, position, 1.0f);
        } else {
            SetAnchorsAlong(*fillRect_, axis, 0.0f, position);
        }
    }
    if (handleRect_ != nullptr) {
        SetAnchorsAlong(*handleRect_, axis, position, position);
    }
}

Rect Slider::TrackRect() const {
    if (handleRect_ != nullptr) {
        return ParentRectOf(*handleRect_);
    }
    if (fillRect_ != nullptr) {
        return ParentRectOf(*fillRect_);
    }
    return RectTransform::Of(gameObject()).WorldRect();
}

Vector2 Slider::PointForValue(float value) const {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float range = maxValue_ - minValue_;
    float fraction = range != 0.0f ? (Clean(value) - minValue_) / range : 0.0f;
    if (SlideReversed(direction_)) {
        fraction = 1.0f - fraction;
    }
    Vector2 point = track.center();
    Along(point, axis) = StartAlong(track, axis) + ExtentAlong(track, axis) * fraction;
    return point;
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) {
        return;
    }
    // Grabbing the handle keeps it under the finger; pressing the track jumps to the point.
    if (handleRect_ != nullptr && handleRect_->WorldRect().Contains(event.position)) {
        grabOffset_ = event.position - handleRect_->WorldRect().center();
        return;
    }
    grabOffset_ = {};
    DragTo(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) {
        DragTo(event.position);
    }
}

void Slider::DragTo(Vector2 point) {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float extent = ExtentAlong(track, axis);
    if (extent <= 0.0f) {
        return;
    }
    Vector2 target = point - grabOffset_;
    float fraction =
        std::clamp((Along(target, axis) - StartAlong(track, axis)) / extent, 0.0f, 1.0f);
    if (SlideReversed(direction_)) {
        fraction = 1.0f - fraction;
    }
    SetNormalizedValue(fraction);
}

void Slider::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["value"] = value_;
    out["minValue"] = minValue_;
    out["maxValue"] = maxValue_;
}

}  // namespace platform

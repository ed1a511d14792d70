#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

float Scrollbar::Clean(float value) const {
    float clean = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps_ > 1) {
        const auto intervals = static_cast<float>(numberOfSteps_ - 1);
        clean = std::round(clean * intervals) / intervals;
    }
    return clean;
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
    const float clean = Clean(value);
    const bool changed = clean != value_;
    value_ = clean;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SlideDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    Set(value_, true);
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() const {
    if (handleRect_ == nullptr) {
        return;
    }
    const int axis = SlideAxis(direction_);
    const float position = SlideReversed(direction_) ? 1.0f - value_ : value_;
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    Along(min, axis) = position * (1.0f - size_);
    Along(max, axis) = Along(min, axis) + size_;
    handleRect_->SetAnchors(min, max);
}

Rect Scrollbar::TrackRect() const {
    if (handleRect_ != nullptr) {
        if (const RectTransform* parent = RectTransform::ParentOf(handleRect_->gameObject())) {
            return parent->WorldRect();
        }
    }
    return RectTransform::Of(gameObject()).WorldRect();
}

Vector2 Scrollbar::PointForValue(float value) const {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float extent = ExtentAlong(track, axis);
    float position = Clean(value);
    if (SlideReversed(direction_)) {
        position = 1.0f - position;
    }
    Vector2 point = track.center();
    Along(point, axis) =
        StartAlong(track, axis) + position * extent * (1.0f - size_) + extent * size_ * 0.5f;
    return point;
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) {
        return;
    }
    // Grabbing the handle keeps it under the finger; pressing the track centres it there.
    if (handleRect_ != nullptr && handleRect_->WorldRect().Contains(event.position)) {
        grabOffset_ = event.position - handleRect_->WorldRect().center();
        return;
    }
    grabOffset_ = {};
    DragTo(event.position);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) {
        DragTo(event.position);
    }
}

void Scrollbar::DragTo(Vector2 point) {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float extent = ExtentAlong(track, axis);
    const float travel = extent * (1.0f - size_);
    if (travel <= 0.0f) {
        return;
    }
    Vector2 centre = point - grabOffset_;
    const float corner = Along(centre, axis) - extent * size_ * 0.5f - StartAlong(track, axis);
    float position = std::clamp(corner / travel, 0.0f, 1.0f);
    if (SlideReversed(direction_)) {
        position = 1.0f - position;
    }
    SetValue(position);
}

void Scrollbar::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["value"] = value_;
}

}  // namespace platform

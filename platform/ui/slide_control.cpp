/*
 * Converts between a value and a handle position along one axis. New values go through Set, which
 * applies the subclass's Clean, stores the result, updates the visuals and then reports a change.
 * A press in OnPointerDown fixes grabOffset_ for the OnDrag calls that follow, and DragTo turns
 * the point into a fraction and hands the value to SetValue. PointForValue runs the same mapping
 * the other way.
 */
#include "platform/ui/slide_control.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

void SlideControl::SetValue(float value) {
    Set(value, true);
}

void SlideControl::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void SlideControl::Set(float value, bool notify) {
    const float clean = Clean(value);
    const bool changed = clean != value_;
    value_ = clean;
    // Runs even when the value is unchanged, since a new range can move the handle under the same
    // value. It precedes the report, so a handler finds the handle already placed.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

void SlideControl::SetDirection(SlideDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

RectTransform* SlideControl::handleRect() const {
    return handleRect_.Get();
}

void SlideControl::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

// The flip is its own inverse, so it serves both value to position and position to value: when
// reversed, 0.25 becomes 0.75 and back.
float SlideControl::Directed(float fraction) const {
    return SlideReversed(direction_) ? 1.0f - fraction : fraction;
}

float SlideControl::TrackPosition() const {
    return Directed(FractionOf(value_));
}

void SlideControl::SetAnchorsAlong(RectTransform& rect, int axis, float from, float to) {
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    Along(min, axis) = from;
    Along(max, axis) = to;
    rect.SetAnchors(min, max);
}

void SlideControl::UpdateVisuals() const {
    RectTransform* handle = handleRect_.Get();
    if (handle == nullptr) {
        return;
    }
    const float share = HandleShare();
    // The handle's start covers what the handle leaves free: share 0.2 at position 0.5 gives
    // anchors 0.4 and 0.6.
    const float start = TrackPosition() * (1.0f - share);
    SetAnchorsAlong(*handle, SlideAxis(direction_), start, start + share);
}

Vector2 SlideControl::PointForValue(float value) const {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float extent = ExtentAlong(track, axis);
    const float share = HandleShare();
    const float position = Directed(FractionOf(Clean(value)));
    Vector2 point = track.center();
    Along(point, axis) =
        StartAlong(track, axis) + position * extent * (1.0f - share) + extent * share * 0.5f;
    return point;
}

void SlideControl::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) {
        return;
    }
    // Grabbing the handle keeps it under the finger; pressing the track brings the handle's
    // centre to the point.
    if (const RectTransform* handle = handleRect_.Get();
        handle != nullptr && handle->WorldRect().Contains(event.position)) {
        grabOffset_ = event.position - handle->WorldRect().center();
        return;
    }
    // Drops the offset of an earlier grab, which would shift this press.
    grabOffset_ = {};
    DragTo(event.position);
}

void SlideControl::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) {
        DragTo(event.position);
    }
}

void SlideControl::DragTo(Vector2 point) {
    const Rect track = TrackRect();
    const int axis = SlideAxis(direction_);
    const float extent = ExtentAlong(track, axis);
    const float share = HandleShare();
    const float travel = extent * (1.0f - share);
    // A handle as long as the track has no travel to divide by.
    if (travel <= 0.0f) {
        return;
    }
    const Vector2 centre = point - grabOffset_;
    // On a track from 0 to 100 with share 0.2, a centre at 50 gives corner 40, and 40 / 80 is 0.5.
    const float corner = Along(centre, axis) - extent * share * 0.5f - StartAlong(track, axis);
    SetValue(ValueAt(Directed(std::clamp(corner / travel, 0.0f, 1.0f))));
}

void SlideControl::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["value"] = value_;
}

}  // namespace platform

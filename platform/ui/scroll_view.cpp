/*
 * Moves a content rectangle behind a viewport and reports where it stands as a fraction per axis.
 * Drag and wheel input each work out a target anchored position and pass it to one routine that
 * applies the scroll flags, clamps and reports; setting a position from code takes its own path.
 * Edges are compared in canvas units, while the content is placed in its parent's units, so each
 * shift is divided by the parent's scale. The wheel connection lasts from enable to disable, and a
 * drag counts only between its begin and end events.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slide_direction.h"

namespace platform {

void ScrollView::SetContent(RectTransform* content) {
    content_ = content;
}

void ScrollView::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

RectTransform* ScrollView::content() const {
    return content_.Get();
}

// The fallback goes through RectTransform::Of, which adds a layout rectangle if the object has no
// transform and throws std::logic_error if it carries a plain one.
RectTransform& ScrollView::viewport() const {
    RectTransform* viewport = viewport_.Get();
    return viewport != nullptr ? *viewport : RectTransform::Of(gameObject());
}

// The fraction is the part of the hidden length that lies before the view's start. With a view
// from 0 to 100 and content from -200 to 100, 200 units are hidden and the result is (0 + 200) /
// 200 = 1, the top or right end.
float ScrollView::NormalizedPosition(int axis) const {
    const RectTransform* content = content_.Get();
    if (content == nullptr) {
        return 0.0f;
    }
    const Rect view = viewport().WorldRect();
    const Rect contentRect = content->WorldRect();
    const float hidden = ExtentAlong(contentRect, axis) - ExtentAlong(view, axis);
    // Nothing is hidden here, so the division below would be by zero or by a negative length.
    if (hidden <= 0.0f) {
        return StartAlong(view, axis) > StartAlong(contentRect, axis) ? 1.0f : 0.0f;
    }
    return (StartAlong(view, axis) - StartAlong(contentRect, axis)) / hidden;
}

// Works on either axis even when its scroll flag is off, since the flags are read only for drags
// and the wheel.
void ScrollView::SetNormalizedPosition(int axis, float position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const Rect view = viewport().WorldRect();
    const Rect contentRect = content->WorldRect();
    const float hidden = ExtentAlong(contentRect, axis) - ExtentAlong(view, axis);
    if (hidden <= 0.0f) {
        return;
    }
    // Inverts the formula of NormalizedPosition: with the view starting at 0 and 200 units hidden,
    // a position of 0.25 puts the content's start at -50.
    const float wantedStart = StartAlong(view, axis) - std::clamp(position, 0.0f, 1.0f) * hidden;
    const float scale = Along(ContentParentScale(*content), axis);
    if (scale == 0.0f) {
        return;
    }
    Vector2 anchored = content->anchoredPosition();
    // The canvas distance becomes parent units: a shift of -50 under a parent scale of 2 changes
    // the anchored position by -25.
    Along(anchored, axis) += (wantedStart - StartAlong(contentRect, axis)) / scale;
    const Vector2 before = normalizedPosition();
    content->SetAnchoredPosition(anchored);
    // Compared after the move, so setting the position it already has reports nothing, and
    // handlers find the content in its new place.
    if (normalizedPosition() != before) {
        onValueChanged_.Invoke(normalizedPosition());
    }
}

float ScrollView::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition(0, position);
}

float ScrollView::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition(1, position);
}

Vector2 ScrollView::normalizedPosition() const {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}

Vector2 ScrollView::ContentParentScale(const RectTransform& content) {
    const RectTransform* parent = RectTransform::ParentOf(content.gameObject());
    return parent != nullptr ? parent->WorldScale() : Vector2{1.0f, 1.0f};
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    const RectTransform* content = content_.Get();
    if (content == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // The drag keeps its starting points and measures each event from them, so clamping at an edge
    // adds up no error: the content moves again once the pointer comes back to where it left the
    // edge.
    dragging_ = true;
    contentStart_ = content->anchoredPosition();
    pointerStart_ = event.position;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    RectTransform* content = content_.Get();
    if (!dragging_ || content == nullptr) {
        return;
    }
    const Vector2 scale = ContentParentScale(*content);
    const Vector2 moved = event.position - pointerStart_;
    Vector2 target = contentStart_;
    // An axis with a zero parent scale can't be converted and keeps its starting position.
    if (scale.x != 0.0f) {
        target.x += moved.x / scale.x;
    }
    if (scale.y != 0.0f) {
        target.y += moved.y / scale.y;
    }
    MoveContentTo(*content, target);
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
    dragging_ = false;
}

// Takes the reading before the move and compares it after the clamp, so a push against an edge
// that the clamp fully undoes is not reported, and a move is reported once with its final
// position.
void ScrollView::MoveContentTo(RectTransform& content, Vector2 anchoredPosition) {
    const Vector2 before = normalizedPosition();
    Vector2 position = content.anchoredPosition();
    if (horizontal_) {
        position.x = anchoredPosition.x;
    }
    if (vertical_) {
        position.y = anchoredPosition.y;
    }
    content.SetAnchoredPosition(position);
    ClampContent(content);
    if (normalizedPosition() != before) {
        onValueChanged_.Invoke(normalizedPosition());
    }
}

void ScrollView::ClampContent(RectTransform& content) const {
    const Rect view = viewport().WorldRect();
    const Rect contentRect = content.WorldRect();
    const Vector2 scale = ContentParentScale(content);
    Vector2 position = content.anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewStart = StartAlong(view, axis);
        const float viewEnd = viewStart + ExtentAlong(view, axis);
        const float start = StartAlong(contentRect, axis);
        const float end = start + ExtentAlong(contentRect, axis);
        // Larger content covers the view; smaller content stays inside it.
        float shift = 0.0f;
        if (ExtentAlong(contentRect, axis) >= ExtentAlong(view, axis)) {
            // At most one edge needs correcting. Content from 20 to 320 in a view from 0 to 100
            // leaves a gap at the start and shifts by -20; content from -250 to 50 leaves one at
            // the end and shifts by 50.
            shift = start > viewStart ? viewStart - start : (end < viewEnd ? viewEnd - end : 0.0f);
        } else {
            // The tests are mirrored for small content: from 80 to 120 in a view from 0 to 100 it
            // sticks out by 20 and shifts by -20.
            shift = start < viewStart ? viewStart - start : (end > viewEnd ? viewEnd - end : 0.0f);
        }
        if (shift != 0.0f && Along(scale, axis) != 0.0f) {
            Along(position, axis) += shift / Along(scale, axis);
        }
    }
    content.SetAnchoredPosition(position);
}

void ScrollView::Wheel(float notches) {
    RectTransform* content = content_.Get();
    // Ignored during a drag, whose next event would place the content from its own starting point
    // and undo the step.
    if (content == nullptr || dragging_ || notches == 0.0f || !PointerOver()) {
        return;
    }
    const Vector2 scale = ContentParentScale(*content);
    Vector2 target = content->anchoredPosition();
    const float step = notches * kWheelStep;
    // Vertical scrolling comes first. A notch up lowers the content to show more of its top: 110
    // canvas units, or 55 in the content's units under a parent scale of 2.
    if (vertical_ && scale.y != 0.0f) {
        target.y -= step / scale.y;
    } else if (horizontal_ && scale.x != 0.0f) {
        target.x += step / scale.x;
    }
    MoveContentTo(*content, target);
}

// The pointer must be inside the viewport, and the graphic hit there must belong to this object or
// a descendant, found by walking up the parents. Hitting no graphic counts as not over.
bool ScrollView::PointerOver() const {
    EventSystem& events = engine().Module<EventSystem>();
    const Vector2 pointer = events.pointerPosition();
    if (!viewport().WorldRect().Contains(pointer)) {
        return false;
    }
    const Graphic* hit = events.Raycast(pointer);
    for (const Object* object = hit != nullptr ? &hit->gameObject() : nullptr; object != nullptr;
         object = object->parent()) {
        if (object == &gameObject()) {
            return true;
        }
    }
    return false;
}

void ScrollView::OnEnable() {
    wheel_ = engine().Module<DesktopInput>().onWheel().Connect(*this, &ScrollView::Wheel);
}

void ScrollView::OnDisable() {
    engine().Module<DesktopInput>().onWheel().Disconnect(wheel_);
    wheel_ = 0;
    // Without this, drag events arriving after the view is enabled again would move the content
    // from old starting points.
    dragging_ = false;
    engine().Module<EventSystem>().Forget(*this);
}

void ScrollView::Inspect(nlohmann::json& out) const {
    const Vector2 position = normalizedPosition();
    out["normalizedPosition"] = {position.x, position.y};
}

}  // namespace platform

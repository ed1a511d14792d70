#include "platform/ui/scroll_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slide_direction.h"

namespace platform {

RectTransform& ScrollView::viewport() const {
    return viewport_ != nullptr ? *viewport_ : RectTransform::Of(gameObject());
}

float ScrollView::NormalizedPosition(int axis) const {
    if (content_ == nullptr) {
        return 0.0f;
    }
    const Rect view = viewport().WorldRect();
    const Rect content = content_->WorldRect();
    const float hidden = ExtentAlong(content, axis) - ExtentAlong(view, axis);
    if (hidden <= 0.0f) {
        return StartAlong(view, axis) > StartAlong(content, axis) ? 1.0f : 0.0f;
    }
    return (StartAlong(view, axis) - StartAlong(content, axis)) / hidden;
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
    if (content_ == nullptr) {
        return;
    }
    const Rect view = viewport().WorldRect();
    const Rect content = content_->WorldRect();
    const float hidden = ExtentAlong(content, axis) - ExtentAlong(view, axis);
    if (hidden <= 0.0f) {
        return;
    }
    const float wantedStart = StartAlong(view, axis) - std::clamp(position, 0.0f, 1.0f) * hidden;
    const float scale = Along(ContentParentScale(), axis);
    if (scale == 0.0f) {
        return;
    }
    Vector2 anchored = content_->anchoredPosition();
    Along(anchored, axis) += (wantedStart - StartAlong(content, axis)) / scale;
    const Vector2 before = normalizedPosition();
    content_->SetAnchoredPosition(anchored);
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

Vector2 ScrollView::ContentParentScale() const {
    const RectTransform* parent = RectTransform::ParentOf(content_->gameObject());
    return parent != nullptr ? parent->WorldScale() : Vector2{1.0f, 1.0f};
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    if (content_ == nullptr || !isActiveAndEnabled()) {
        return;
    }
    dragging_ = true;
    contentStart_ = content_->anchoredPosition();
    pointerStart_ = event.position;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_ || content_ == nullptr) {
        return;
    }
    const Vector2 scale = ContentParentScale();
    const Vector2 moved = event.position - pointerStart_;
    Vector2 target = contentStart_;
    if (scale.x != 0.0f) {
        target.x += moved.x / scale.x;
    }
    if (scale.y != 0.0f) {
        target.y += moved.y / scale.y;
    }
    MoveContentTo(target);
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
    dragging_ = false;
}

void ScrollView::MoveContentTo(Vector2 anchoredPosition) {
    const Vector2 before = normalizedPosition();
    Vector2 position = content_->anchoredPosition();
    if (horizontal_) {
        position.x = anchoredPosition.x;
    }
    if (vertical_) {
        position.y = anchoredPosition.y;
    }
    content_->SetAnchoredPosition(position);
    ClampContent();
    if (normalizedPosition() != before) {
        onValueChanged_.Invoke(normalizedPosition());
    }
}

void ScrollView::ClampContent() {
    const Rect view = viewport().WorldRect();
    const Rect content = content_->WorldRect();
    const Vector2 scale = ContentParentScale();
    Vector2 position = content_->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewStart = StartAlong(view, axis);
        const float viewEnd = viewStart + ExtentAlong(view, axis);
        const float start = StartAlong(content, axis);
        const float end = start + ExtentAlong(content, axis);
        // Larger content covers the view; smaller content stays inside it.
        float shift = 0.0f;
        if (ExtentAlong(content, axis) >= ExtentAlong(view, axis)) {
            shift = start > viewStart ? viewStart - start : (end < viewEnd ? viewEnd - end : 0.0f);
        } else {
            shift = start < viewStart ? viewStart - start : (end > viewEnd ? viewEnd - end : 0.0f);
        }
        if (shift != 0.0f && Along(scale, axis) != 0.0f) {
            Along(position, axis) += shift / Along(scale, axis);
        }
    }
    content_->SetAnchoredPosition(position);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    engine().Module<EventSystem>().Forget(*this);
}

void ScrollView::OnDestroy() {
    engine().Module<EventSystem>().Forget(*this);
}

void ScrollView::Inspect(nlohmann::json& out) const {
    const Vector2 position = normalizedPosition();
    out["normalizedPosition"] = {position.x, position.y};
}

}  // namespace platform

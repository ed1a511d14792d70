#pragma once
// A content rectangle moved inside a viewport by dragging or by the mouse wheel over it, kept
// within its bounds; its position reads as 0..1 fractions (vertical 1 = top, horizontal 0 =
// left).

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/signal.h"
#include "platform/ui/control_event.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class RectTransform;

class ScrollView final : public Component, public PointerHandler {
public:
    // Canvas units a wheel notch moves the content: about three lines of body text.
    static constexpr float kWheelStep = 110.0f;

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    // The visible window; the scroll view's own rectangle unless set (or once the set one is
    // destroyed). Without content (none set, or destroyed) the view neither moves nor reports.
    RectTransform& viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }

    // How far the content is scrolled: 0 shows its left (bottom) edge, 1 its right (top)
    // edge. Content no larger than the viewport reads 1 when it starts past the viewport's
    // start, else 0, and does not move. Setting clamps to 0..1.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    Vector2 normalizedPosition() const;

    // Reports the normalized position whenever the content moves.
    ControlEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    // Wheel notches (positive up) while the pointer is over the view and nothing covers it
    // there: up shows more of the top, or of the left in a view that scrolls only across.
    void Wheel(float notches);
    void CheckReferences(ReferenceCheck& check) const override {
        onValueChanged_.CheckBindings(check);
    }

    void Inspect(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float position);
    // Puts the content at `anchoredPosition` along the axes that scroll, kept in bounds,
    // and reports a change of the normalized position.
    void MoveContentTo(RectTransform& content, Vector2 anchoredPosition);
    void ClampContent(RectTransform& content) const;
    // Canvas units per unit of `content`'s anchored position.
    static Vector2 ContentParentScale(const RectTransform& content);
    // The pointer is over the view, and the view's own pictures are what it hits there.
    bool PointerOver() const;

    ComponentRef<RectTransform> content_;
    ComponentRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
    Vector2 contentStart_;
    Vector2 pointerStart_;
    ControlEvent<Vector2> onValueChanged_;
    ConnectionId wheel_ = 0;
};

}  // namespace platform

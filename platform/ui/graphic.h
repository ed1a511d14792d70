#pragma once
// Anything the UI draws in a rectangle: a colour, a tint set by its control's state, and
// whether pointer hits stop on it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/world/visual.h"

namespace platform {

class RectTransform;

class Graphic : public Component, public Visual {
public:
    Color color() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    // A control's state tint, multiplied into the colour when drawn.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color_ * tint_; }

    // A hit on a graphic with this flag and some opacity stops there, covered or not.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform& rectTransform() const;
    Rect WorldRect() const;

    void Inspect(nlohmann::json& out) const override;

private:
    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
};

}  // namespace platform

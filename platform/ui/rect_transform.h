#pragma once
// A UI layout rectangle: anchors in the parent rectangle, a pivot, a size delta and the
// anchored position (kept as the transform's local position so animations move it).

#include "platform/world/transform.h"

namespace platform {

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Fractions of the parent rectangle, (0, 0) its lower-left corner.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vector2 min, Vector2 max);
    // Fraction of the own rectangle that stays put when it is sized, scaled and placed.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // The size minus the span of the anchors in the parent rectangle.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 delta) { sizeDelta_ = delta; }
    // The pivot's offset from the point the anchors mark (blended by the pivot).
    Vector2 anchoredPosition() const { return localPosition(); }
    void SetAnchoredPosition(Vector2 position) { SetLocalPosition(position); }
    // Changes the size delta so that the size along `axis` becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The own rectangle relative to the pivot, in own (unscaled) units.
    Rect rect() const;
    // The rectangle in canvas units, through the parent rectangles up to the canvas; local
    // scales apply about each pivot. A root canvas's rectangle is the whole canvas.
    Rect WorldRect() const;
    // The product of the local scales from the canvas down to this rectangle.
    Vector2 WorldScale() const;
    // Canvas point → own units relative to the pivot (the frame `rect()` is in).
    Vector2 CanvasToLocal(Vector2 point) const;

    // The layout rectangle of `object`, added when it has no transform yet. Throws
    // std::logic_error when the object already carries a plain Transform.
    static RectTransform& Of(Object& object);
    // The nearest layout rectangle among the ancestors of `object`, or nullptr.
    static const RectTransform* ParentOf(const Object& object);

    void Inspect(nlohmann::json& out) const override;

private:
    struct Placement {
        Vector2 pivot;  // canvas units
        Vector2 scale;  // from own units to canvas units
    };
    Placement Place() const;
    bool IsRootCanvas() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform

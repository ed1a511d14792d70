/*
 * Computes UI rectangles from anchors, pivot, size delta and anchored position. rect gives the
 * size in own units and Place the pivot and scale in canvas units; WorldRect, WorldScale and
 * CanvasToLocal build on these. Both recurse through the nearest ancestor rectangles until a root
 * canvas or the end of the chain. Nothing is cached, so a changed ancestor shows at the next
 * query, at the cost of a walk up the tree.
 */
#include "platform/ui/rect_transform.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

// A canvas with a layout rectangle above it is not a root and is laid out like any other child.
bool RectTransform::IsRootCanvas() const {
    return gameObject().GetComponent<Canvas>() != nullptr && ParentOf(gameObject()) == nullptr;
}

Rect RectTransform::rect() const {
    if (IsRootCanvas()) {
        const Vector2 size = gameObject().GetComponent<Canvas>()->size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    const RectTransform* parent = ParentOf(gameObject());
    const Rect parentRect = parent != nullptr ? parent->rect() : Rect{};
    // Anchors that coincide give a span of zero, so the size is the delta alone. With anchors 0 to
    // 1 in a parent 800 wide and a delta of -20, the width is 780.
    const Vector2 size =
        Times({parentRect.width, parentRect.height}, anchorMax_ - anchorMin_) + sizeDelta_;
    // The origin is the pivot: a width of 780 with pivot 0.5 starts at -390.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

RectTransform::Placement RectTransform::Place() const {
    if (IsRootCanvas()) {
        // Matches rect(), whose corner is also (0, 0) for a root canvas, so its children measure
        // from the canvas's lower-left corner.
        return {{0.0f, 0.0f}, {1.0f, 1.0f}};
    }
    const RectTransform* parent = ParentOf(gameObject());
    const Placement parentPlace = parent != nullptr ? parent->Place() : Placement{{}, {1.0f, 1.0f}};
    const Rect parentRect = parent != nullptr ? parent->rect() : Rect{};
    // The anchors mark a point (or a span) in the parent rectangle, which the pivot blends.
    const Vector2 parentCorner{parentRect.x, parentRect.y};
    const Vector2 parentSize{parentRect.width, parentRect.height};
    const Vector2 minPoint = parentCorner + Times(parentSize, anchorMin_);
    const Vector2 maxPoint = parentCorner + Times(parentSize, anchorMax_);
    const Vector2 reference = minPoint + Times(maxPoint - minPoint, pivot_);
    const Vector2 localPivot = reference + anchoredPosition();
    // The offset is scaled by the parent only; the own scale applies about the pivot and must not
    // move it. In an unscaled root canvas 800 wide, anchors at 0.5 and an anchored x of 10 put the
    // pivot at 410.
    return {parentPlace.pivot + Times(parentPlace.scale, localPivot),
            Times(parentPlace.scale, localScale())};
}

Rect RectTransform::WorldRect() const {
    const Placement place = Place();
    const Rect own = rect();
    Rect world{place.pivot.x + place.scale.x * own.x, place.pivot.y + place.scale.y * own.y,
               own.width * place.scale.x, own.height * place.scale.y};
    // A mirroring scale flips the rectangle about its pivot; keep the corner lower-left.
    if (world.width < 0.0f) {
        // The corner moves before the sign is changed: x 50 with width -100 becomes x -50 with
        // width 100.
        world.x += world.width;
        world.width = -world.width;
    }
    if (world.height < 0.0f) {
        world.y += world.height;
        world.height = -world.height;
    }
    return world;
}

Vector2 RectTransform::WorldScale() const {
    return Place().scale;
}

Vector2 RectTransform::CanvasToLocal(Vector2 point) const {
    const Placement place = Place();
    const Vector2 offset = point - place.pivot;
    // An axis scaled to zero has no inverse, so it yields the pivot's coordinate, 0.
    return {place.scale.x != 0.0f ? offset.x / place.scale.x : 0.0f,
            place.scale.y != 0.0f ? offset.y / place.scale.y : 0.0f};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = ParentOf(gameObject());
    const Rect parentRect = parent != nullptr ? parent->rect() : Rect{};
    Vector2 parentSize{parentRect.width, parentRect.height};
    Vector2 span = anchorMax_ - anchorMin_;
    const int index = static_cast<int>(axis);
    // Inverts the size formula of rect(): for 300 in a parent 800 wide with an anchor span of 0.5,
    // the delta is 300 - 400 = -100. A later change of the parent's size still changes the result.
    At(sizeDelta_, index) = size - At(parentSize, index) * At(span, index);
}

RectTransform& RectTransform::Of(Object& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    if (object.GetComponent<Transform>() != nullptr) {
        throw std::logic_error("'" + object.name() +
                               "' has a plain Transform and cannot take a layout rectangle");
    }
    return object.AddComponent<RectTransform>();
}

// Ancestors without a layout rectangle are skipped, so a plain Transform in between adds neither
// offset nor scale.
const RectTransform* RectTransform::ParentOf(const Object& object) {
    for (const Object* o = object.parent(); o != nullptr; o = o->parent()) {
        if (const RectTransform* rect = o->GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

void RectTransform::Inspect(nlohmann::json& out) const {
    const Vector2 position = anchoredPosition();
    const Rect world = WorldRect();
    out["position"] = {position.x, position.y};
    out["size"] = {sizeDelta_.x, sizeDelta_.y};
    // Unlike the position and size above, which are the raw layout inputs, this is the resulting
    // rectangle in canvas units.
    out["rect"] = {world.x, world.y, world.width, world.height};
}

}  // namespace platform

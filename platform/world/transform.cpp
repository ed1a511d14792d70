/*
 * Places objects in the world by combining local position, rotation and scale up the parent chain.
 * WorldMatrix builds the exact map used for points and positions, while scale and rotation are
 * gathered separately as a plain product and sum. Nothing is cached: each query walks to the root,
 * so a change to an ancestor shows at once and there is no update order to keep.
 */
#include "platform/world/transform.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"

namespace platform {

namespace {

// A 2D affine map: the columns (a, b) and (c, d), then the translation t.
struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    Vector2 t;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    Affine Then(const Affine& inner) const {
        // The product applies `inner` first and this map second, so the order matters:
        // parent.Then(local) takes a child's own space through the parent to the world.
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, Apply(inner.t)};
    }
};

Affine LocalMatrix(const Transform& transform) {
    const float radians = transform.localRotation() * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector2 scale = transform.localScale();
    // Scales first, then rotates, then translates. With a 90 degree rotation and scale (2, 1), the
    // point (1, 0) goes to (0, 2) before the translation.
    return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y,
            transform.localPosition()};
}

// The map from `object`'s own space to the world; objects without a transform add nothing.
Affine WorldMatrix(const Object* object) {
    // Past the root the identity map ends the recursion.
    if (object == nullptr) {
        return {};
    }
    const Affine parent = WorldMatrix(object->parent());
    const Transform* own = object->GetComponent<Transform>();
    return own != nullptr ? parent.Then(LocalMatrix(*own)) : parent;
}

}  // namespace

Vector2 Transform::position() const {
    // The local position is given in the parent's space, so this object's own rotation and scale
    // play no part.
    return WorldMatrix(gameObject().parent()).Apply(localPosition_);
}

void Transform::SetPosition(Vector2 position) {
    const Affine parent = WorldMatrix(gameObject().parent());
    const float determinant = parent.a * parent.d - parent.b * parent.c;
    if (determinant == 0.0f) {
        return;  // a parent scaled to nothing maps every local position to the same point
    }
    const Vector2 p = position - parent.t;
    // Applies the inverse of the parent's 2x2 part after its translation has been removed. For a
    // parent at (1, 0) with scale 2, world (5, 0) leaves p = (4, 0) and determinant 4, giving
    // local (2, 0).
    localPosition_ = {(parent.d * p.x - parent.c * p.y) / determinant,
                      (parent.a * p.y - parent.b * p.x) / determinant};
}

Vector2 Transform::lossyScale() const {
    return LossyScaleOf(gameObject());
}

float Transform::rotation() const {
    return RotationOf(gameObject());
}

Vector2 Transform::PointToWorld(const Object& object, Vector2 localPoint) {
    return WorldMatrix(&object).Apply(localPoint);
}

Vector2 Transform::LossyScaleOf(const Object& object) {
    Vector2 scale{1.0f, 1.0f};
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        if (const Transform* t = o->GetComponent<Transform>()) {
            // Signs are kept, so mirrored parent and child cancel out; callers that need sizes
            // take absolute values.
            scale = {scale.x * t->localScale_.x, scale.y * t->localScale_.y};
        }
    }
    return scale;
}

float Transform::RotationOf(const Object& object) {
    float degrees = 0.0f;
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        if (const Transform* t = o->GetComponent<Transform>()) {
            // The sum is not wrapped: 270 under 180 gives 450.
            degrees += t->localRotation_;
        }
    }
    return degrees;
}

Transform& Transform::Of(Object& object) {
    if (Transform* existing = object.GetComponent<Transform>()) {
        return *existing;
    }
    return object.AddComponent<Transform>();
}

const Transform* Transform::ParentOf(const Object& object) {
    // Starts at the parent, so the object's own transform is never returned, and ancestors without
    // a transform are passed over.
    for (const Object* o = object.parent(); o != nullptr; o = o->parent()) {
        if (const Transform* t = o->GetComponent<Transform>()) {
            return t;
        }
    }
    return nullptr;
}

void Transform::Inspect(nlohmann::json& out) const {
    const Vector2 p = position();
    out["position"] = {p.x, p.y};
}

}  // namespace platform

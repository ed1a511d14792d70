#pragma once
// Position, rotation and scale of an object, relative to its parent's transform.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Transform : public Component {
public:
    Vector2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector2 position) { localPosition_ = position; }
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 scale) { localScale_ = scale; }

    // Through the chain of parent transforms; objects without one count as identity.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    Vector2 lossyScale() const;
    // Degrees, the sum of the local rotations up the chain.
    float rotation() const;

    // A point given in `object`'s own space (its transform included), in world space.
    static Vector2 PointToWorld(const Object& object, Vector2 localPoint);
    // Product of the local scales of `object` and its ancestors; rotation is not considered.
    static Vector2 LossyScaleOf(const Object& object);
    static float RotationOf(const Object& object);

    // The transform of `object`, added when it has none.
    static Transform& Of(Object& object);
    // The nearest transform of an ancestor of `object`, or nullptr.
    static const Transform* ParentOf(const Object& object);

    void Inspect(nlohmann::json& out) const override;

private:
    Vector2 localPosition_;
    float localRotation_ = 0.0f;
    Vector2 localScale_{1.0f, 1.0f};
};

}  // namespace platform

/*
 * Turns a contact area's local box or circle into a world shape and tests two such shapes for
 * overlap. Awake takes a registration number from the contact system, which OnEnable and OnDisable
 * then use to join and leave its phases. The overlap test works on the computed shapes alone, so
 * they can be computed once and compared many times.
 */
#include "platform/world/contact_area_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/world/contact_system.h"
#include "platform/world/transform.h"

namespace platform {

namespace {

using WorldShape = ContactArea2D::WorldShape;

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Boxes overlap when their centres are no further apart on both axes than their half sizes
    // together; touching edges count.
    return std::fabs(a.center.x - b.center.x) <= a.halfSize.x + b.halfSize.x &&
           std::fabs(a.center.y - b.center.y) <= a.halfSize.y + b.halfSize.y;
}

bool CirclesOverlap(const WorldShape& a, const WorldShape& b) {
    const Vector2 d = a.center - b.center;
    const float reach = a.radius + b.radius;
    // Comparing squares avoids a square root.
    return d.x * d.x + d.y * d.y <= reach * reach;
}

bool CircleOverlapsBox(const WorldShape& circle, const WorldShape& box) {
    // The box point nearest the circle's centre. A centre inside the box is its own nearest point,
    // so the distance is 0 and they overlap.
    const Vector2 nearest{
        std::clamp(circle.center.x, box.center.x - box.halfSize.x, box.center.x + box.halfSize.x),
        std::clamp(circle.center.y, box.center.y - box.halfSize.y, box.center.y + box.halfSize.y)};
    const Vector2 d = circle.center - nearest;
    return d.x * d.x + d.y * d.y <= circle.radius * circle.radius;
}

}  // namespace

void ContactArea2D::SetBox(Vector2 size, Vector2 offset) {
    shape_ = ContactShape::Box;
    size_ = size;
    offset_ = offset;
}

void ContactArea2D::SetCircle(float radius, Vector2 offset) {
    shape_ = ContactShape::Circle;
    radius_ = radius;
    offset_ = offset;
}

ContactArea2D::WorldShape ContactArea2D::ComputeWorldShape() const {
    const Object& object = gameObject();
    const Vector2 scale = Transform::LossyScaleOf(object);
    // Mirrored objects have negative scale, which must not yield negative extents: size (1, 1) at
    // scale (-2, 3) gives half sizes (1, 1.5).
    const Vector2 absScale{std::fabs(scale.x), std::fabs(scale.y)};
    return {shape_,
            Transform::PointToWorld(object, offset_),
            {std::fabs(size_.x) * absScale.x * 0.5f, std::fabs(size_.y) * absScale.y * 0.5f},
            std::fabs(radius_) * std::max(absScale.x, absScale.y)};
}

bool ContactArea2D::Overlap(const WorldShape& first, const WorldShape& second) {
    const bool firstBox = first.shape == ContactShape::Box;
    const bool secondBox = second.shape == ContactShape::Box;
    if (firstBox && secondBox) {
        return BoxesOverlap(first, second);
    }
    if (!firstBox && !secondBox) {
        return CirclesOverlap(first, second);
    }
    return firstBox ? CircleOverlapsBox(second, first) : CircleOverlapsBox(first, second);
}

void ContactArea2D::Awake() {
    // Taken once, so an area keeps its place in the contact order however often it is switched off
    // and on.
    contactId_ = engine().Module<ContactSystem>().Register();
}

void ContactArea2D::OnEnable() {
    ++enableCount_;
    engine().Module<ContactSystem>().SwitchedOn(*this, contactId_);
}

void ContactArea2D::OnDisable() {
    // The engine's teardown may have let its modules go.
    if (ContactSystem* system = engine().FindModule<ContactSystem>()) {
        system->SwitchedOff(contactId_);
    }
}

}  // namespace platform

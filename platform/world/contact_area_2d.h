#pragma once
// A trigger area, a box or a circle, whose new overlaps with other objects' areas call the
// contact steps of both objects.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class ContactShape { Box, Circle };

class ContactArea2D : public Component {
public:
    // The area's shape in world space.
    struct WorldShape {
        ContactShape shape;
        Vector2 center;
        Vector2 halfSize;  // box
        float radius;      // circle
    };

    ContactShape shape() const { return shape_; }
    Vector2 size() const { return size_; }
    void SetBox(Vector2 size, Vector2 offset = {});
    float radius() const { return radius_; }
    void SetCircle(float radius, Vector2 offset = {});
    Vector2 offset() const { return offset_; }
    // Only trigger contacts exist: the areas report overlaps and never push each other.
    bool isTrigger() const { return true; }

    // Box sizes and offsets follow the transform's scale; a circle takes the larger of the two
    // scale factors. Boxes stay axis-aligned.
    WorldShape ComputeWorldShape() const;
    static bool Overlap(const WorldShape& first, const WorldShape& second);

    // Counts the times the area was switched on, so that a contact lost to a switch-off that
    // came and went between two contact phases still begins anew.
    std::uint32_t enableCount() const { return enableCount_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ContactShape shape_ = ContactShape::Box;
    Vector2 size_{1.0f, 1.0f};
    float radius_ = 0.5f;
    Vector2 offset_;
    std::uint32_t enableCount_ = 0;
    std::uint64_t contactId_ = 0;  // the contact system's registration number
};

}  // namespace platform

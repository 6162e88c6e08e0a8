/*
 * Turns a radius, a full height and an axis into a Bullet capsule at the object's scale. The
 * setters ignore non-finite numbers and report accepted changes through shapeChanged(), and
 * createShape() reads the stored values when a shape is built.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height)) return;
    height_ = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Refusing other values keeps direction_ within 0 to 2, which createShape() relies on to index
    // the scale vector.
    if (axis < 0 || axis > 2) {
        Log::warning("CapsuleCollider: direction " + std::to_string(axis) + " is not 0, 1 or 2; it stays " +
                     std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> CapsuleCollider::createShape(const glm::vec3& scale, bool) const {
    const glm::vec3 s = glm::abs(scale);
    const float along = s[direction_];
    // The cross-section stays round, so the larger of the two other axes' scales applies to the
    // radius.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float radius = std::max(radius_ * across, 0.001f);
    // Bullet's height excludes the end caps. With radius 0.5, height 2, direction 1 and scale (1,
    // 2, 3), the radius is 1.5 and the cylinder 2 * 2 - 3 = 1. Clamping at 0 leaves a sphere when
    // the caps use up the height.
    const float cylinder = std::max(height_ * along - 2.0f * radius, 0.0f);
    auto shape = std::make_unique<physics_detail::ColliderShape>();
    switch (direction_) {
        case 0: shape->shape = std::make_unique<btCapsuleShapeX>(radius, cylinder); break;
        case 2: shape->shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder); break;
        default: shape->shape = std::make_unique<btCapsuleShape>(radius, cylinder); break;
    }
    return shape;
}

void CapsuleCollider::describe(ClassInfo<CapsuleCollider>& c) {
    c.base<Collider>();
    c.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    c.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    c.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace engine

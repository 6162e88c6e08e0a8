/*
 * Builds a Bullet sphere from a radius and the object's scale, and has shapeChanged() called
 * whenever a new radius is accepted.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsEntries.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = std::abs(radius);
    shapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> SphereCollider::createShape(const glm::vec3& scale, bool) const {
    const glm::vec3 s = glm::abs(scale);
    auto shape = std::make_unique<physics_detail::ColliderShape>();
    // A sphere has one radius, so the largest axis wins: radius 0.5 with scale (1, -3, 2) gives
    // 1.5. The floor of 0.001 keeps a zero radius or zero scale from making an empty shape.
    shape->shape = std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), 0.001f));
    return shape;
}

void SphereCollider::describe(ClassInfo<SphereCollider>& c) {
    c.base<Collider>();
    c.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace engine

#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsEntries.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

// Shapes thinner than this (metres) are given this size so that Bullet's margins stay valid.
constexpr float minimumExtent = 0.001f;

void BoxCollider::setSize(glm::vec3 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) return;
    size_ = glm::abs(size);
    shapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> BoxCollider::createShape(const glm::vec3& scale, bool) const {
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(minimumExtent));
    auto shape = std::make_unique<physics_detail::ColliderShape>();
    auto box = std::make_unique<btBoxShape>(physics_detail::toBt(half));
    // Bullet keeps the margin inside the box; it must not exceed the thinnest half extent.
    box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
    shape->shape = std::move(box);
    return shape;
}

void BoxCollider::describe(ClassInfo<BoxCollider>& c) {
    c.base<Collider>();
    c.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace engine

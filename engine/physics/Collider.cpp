/*
 * Connects a collider's component life cycle to the physics world: enabling enters it, disabling
 * only switches it off there, and destruction makes it leave. Property changes are stored first
 * and then passed on, so the physics world reads the new values.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

Collider::~Collider() { leavePhysics(); }

void Collider::onEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->enter(*this);
}

void Collider::onDisable() {
    // physics_ is null for a collider that never entered a physics world, and there is then
    // nothing to switch off.
    if (physics_) physics_->disable(*this);
}
void Collider::onDestroy() { leavePhysics(); }

void Collider::leavePhysics() {
    if (physics_) physics_->leave(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // Setting the same value again does not trigger a role change.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (physics_) physics_->roleChanged(*this);
}

void Collider::setCenter(glm::vec3 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) return;
    center_ = local;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Before the collider has entered a physics world, the new values are simply kept in its
    // fields.
    if (physics_) physics_->shapeChanged(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // entry_ is read only once physics_ is known to be set.
    if (!physics_ || entry_->role == physics_detail::Role::Off) return nullptr;
    // The walk starts at the collider's own object, so the nearest active body wins; a disabled
    // one is passed over in favour of a body further up.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(component.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::describe(ClassInfo<Collider>& c) {
    c.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
    c.property("center", &Collider::center, &Collider::setCenter);
}

}  // namespace engine

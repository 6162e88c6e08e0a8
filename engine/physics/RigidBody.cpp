/*
 * Carries a component's mass, drag, gravity and force calls over to a Bullet body. Settings are
 * kept on the component, and changes to mass, kinematic state, gravity and centre of mass are
 * announced to the physics world through settingsChanged(). Velocities and forces go straight to
 * the Bullet body behind entry_ and are not kept here, so they have no effect while entry_ is
 * null. onEnable() enters the physics world; disabling, destroying and the destructor leave it
 * through one shared function. The force and point velocity maths share the cached
 * worldCenterOfMass().
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

using namespace physics_detail;

namespace {

// Kept above zero because Bullet takes a mass of zero to mean a static body.
constexpr float minimumMass = 0.001f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Refuses non-finite input with a warning naming the object and the call.
bool usable(const RigidBody& rb, const glm::vec3& v, const char* what) {
    if (finite(v)) return true;
    Log::warning(std::string("RigidBody on '") + rb.gameObject().name() + "': " + what + " ignores a non-finite vector");
    return false;
}

}  // namespace

RigidBody::~RigidBody() { leavePhysics(); }

void RigidBody::onEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->enter(*this);
}

void RigidBody::onDisable() { leavePhysics(); }
void RigidBody::onDestroy() { leavePhysics(); }

// The test makes this a no-op for a body that is not registered, so every exit path can call it
// without knowing whether another one ran first.
void RigidBody::leavePhysics() {
    if (physics_) physics_->leave(*this);
}

void RigidBody::setMass(float kg) {
    // The negated comparison also catches NaN, for which every comparison is false. Infinity
    // passes it and needs the second test. So 0.0005, -1, NaN and infinity are all refused and the
    // old mass stays.
    if (!(kg >= minimumMass) || !std::isfinite(kg)) {
        Log::warning("RigidBody on '" + gameObject().name() + "': mass " + std::to_string(kg) +
                     " kg refused, it stays " + std::to_string(mass_) + " kg");
        return;
    }
    mass_ = kg;
    if (physics_) physics_->settingsChanged(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // An unchanged value returns early, which spares the physics world a needless
    // settingsChanged().
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (physics_) physics_->settingsChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (physics_) physics_->settingsChanged(*this);
}

// Negative and non-finite values both end up as no drag: -2 and NaN are stored as 0.
void RigidBody::setDrag(float perSecond) { drag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f; }
void RigidBody::setAngularDrag(float perSecond) { angularDrag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f; }

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (!usable(*this, local, "setCenterOfMass")) return;
    centerOfMass_ = local;
    // The cache is keyed on the transform's stamp, which does not move when just the offset
    // changes. Without this reset worldCenterOfMass() would go on returning the point for the old
    // offset.
    worldCenterOfMassStamp_ = std::numeric_limits<std::uint64_t>::max();
    if (physics_) physics_->settingsChanged(*this);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.hierarchyStamp();
    if (stamp != worldCenterOfMassStamp_) {
        // Rotation and position are applied but not scale, as the offset is in metres. With the
        // object at (5, 0, 0), turned 90 degrees about z, an offset of (0, 1, 0) becomes (-1, 0,
        // 0) and the result is (4, 0, 0).
        worldCenterOfMass_ = t.position() + t.rotation() * centerOfMass_;
        worldCenterOfMassStamp_ = stamp;
    }
    return worldCenterOfMass_;
}

glm::vec3 RigidBody::velocity() const { return entry_ ? toGlm(entry_->body->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::setVelocity(const glm::vec3& v) {
    // The vector is checked last, so a body that would ignore the call anyway logs no warning.
    if (!entry_ || kinematic_ || !usable(*this, v, "setVelocity")) return;
    entry_->body->setLinearVelocity(toBt(v));
    // Bullet does not integrate a sleeping body, so a new velocity would have no effect until
    // something else woke it.
    entry_->body->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return entry_ ? toGlm(entry_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!entry_ || kinematic_ || !usable(*this, w, "setAngularVelocity")) return;
    entry_->body->setAngularVelocity(toBt(w));
    entry_->body->activate(true);
}

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    if (!entry_ || kinematic_ || !usable(*this, f, "addForce")) return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(toBt(f)); break;
        // Bullet divides a force by the mass, so multiplying first cancels it: 2 m/s² on a 3 kg
        // body is applied as 6 N and gives 2 m/s² again.
        case ForceMode::Acceleration: body.applyCentralForce(toBt(f * mass_)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(toBt(f)); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + toBt(f)); break;
    }
}

void RigidBody::addRelativeForce(const glm::vec3& local, ForceMode mode) {
    // Just the rotation is applied, so object scale does not change the strength. addForce() makes
    // all the checks.
    addForce(transform().rotation() * local, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    if (!entry_ || kinematic_ || !usable(*this, f, "addForceAtPosition") || !usable(*this, point, "addForceAtPosition"))
        return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
    // position.
    const btVector3 arm = toBt(point - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: body.applyForce(toBt(f), arm); break;
        case ForceMode::Acceleration: body.applyForce(toBt(f * mass_), arm); break;
        case ForceMode::Impulse: body.applyImpulse(toBt(f), arm); break;
        // An impulse of f * mass_ changes the linear velocity by exactly f, while the arm still
        // adds the matching spin. Setting the velocity directly, as addForce() does, would lose
        // that spin.
        case ForceMode::VelocityChange: body.applyImpulse(toBt(f * mass_), arm); break;
    }
}

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!entry_ || kinematic_ || !usable(*this, t, "addTorque")) return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(toBt(t)); break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration with the body's present inertia.
            const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
            // Bullet multiplies torque by the inverse inertia, so the inertia itself is applied
            // first. With 0.5 on each axis, a wanted 4 rad/s² becomes a torque of 8, and 8 * 0.5
            // is 4 again. A zero determinant means that the matrix cannot be inverted, and no
            // torque is applied.
            if (inverse.determinant() != 0.0f) body.applyTorque(inverse.inverse() * toBt(t));
            break;
        }
        case ForceMode::Impulse: body.applyTorqueImpulse(toBt(t)); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + toBt(t)); break;
    }
}

void RigidBody::addRelativeTorque(const glm::vec3& local, ForceMode mode) {
    addTorque(transform().rotation() * local, mode);
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& point) const {
    // Spin adds a part at right angles to the arm: turning at (0, 0, 2) rad/s, a point 3 m along x
    // from the centre of mass gains (0, 6, 0) m/s.
    return velocity() + glm::cross(angularVelocity(), point - worldCenterOfMass());
}

void RigidBody::sleep() {
    if (!entry_ || kinematic_) return;
    btRigidBody& body = *entry_->body;
    // Cleared before sleeping, or the body would carry on with its old motion when it wakes.
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (entry_ && !kinematic_) entry_->body->activate(true);
}

bool RigidBody::isSleeping() const { return entry_ && entry_->body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    if (!usable(*this, position, "teleport")) return;
    // The transform is set before the entry_ test, so the object moves even when it has no active
    // body.
    transform().setPosition(position);
    transform().setRotation(rotation);
    if (!entry_) return;
    btRigidBody& body = *entry_->body;
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Forces gathered since the last step would otherwise push the body away from its new place.
    body.clearForces();
    // Comes after the transform is written, so the new pose is already there when the physics
    // world is told.
    physics_->moved(*this);
    if (!kinematic_) body.activate(true);
}

void RigidBody::describe(ClassInfo<RigidBody>& c) {
    c.property("mass", &RigidBody::mass, &RigidBody::setMass);
    c.property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic);
    c.property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
    c.property("drag", &RigidBody::drag, &RigidBody::setDrag);
    c.property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag);
    // The by-value setter matches the type that the getter returns; setCenterOfMass() itself takes
    // a reference.
    c.property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMassValue);
}

}  // namespace engine

#pragma once
// A dynamic or kinematic rigid body on its object. The colliders on the same object, and on
// children that have no body of their own, form its compound shape. Settings live on the
// component; the motion state lives in the physics world while the body is active in it.
#include <cstdint>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
}

/// How addForce and friends read their vector.
enum class ForceMode {
    Force,          ///< newtons, spread over the step (depends on mass)
    Acceleration,   ///< m/s², spread over the step (ignores mass)
    Impulse,        ///< N·s, applied at once (depends on mass)
    VelocityChange  ///< m/s, applied at once (ignores mass)
};

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    /// Mass in kg; values below 0.001 kg (or not finite) are refused with a warning.
    float mass() const { return mass_; }
    void setMass(float kg);

    /// Linear velocity in m/s, world axes. Zero while the body is not in a physics world.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& metresPerSecond);
    /// Angular velocity in rad/s, world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& radiansPerSecond);

    /// A kinematic body ignores forces and gravity and follows its transform every step.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    /// Linear drag per second: each step scales velocity by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    /// Angular drag per second, the same law on angular velocity (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    /// Centre of mass as an offset in metres from the object's origin along its own axes
    /// (default: the origin).
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    /// The centre of mass in world space (kept until the body's pose or centre of mass changes).
    glm::vec3 worldCenterOfMass() const;

    /// A force (see ForceMode) through the centre of mass, world axes. Wakes the body.
    void addForce(const glm::vec3& world, ForceMode mode = ForceMode::Force);
    /// The same along the body's own axes.
    void addRelativeForce(const glm::vec3& local, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it also turns the body about its centre of mass.
    void addForceAtPosition(const glm::vec3& world, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// A torque in world axes: N·m (Force), rad/s² (Acceleration), N·m·s (Impulse) or rad/s
    /// (VelocityChange).
    void addTorque(const glm::vec3& world, ForceMode mode = ForceMode::Force);
    /// The same along the body's own axes.
    void addRelativeTorque(const glm::vec3& local, ForceMode mode = ForceMode::Force);
    /// Velocity in m/s of the body's material point at a world position.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    /// Puts the body to rest until something touches it or a force or velocity wakes it.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    /// Moves the body (and its object) with zero velocity.
    void teleport(const glm::vec3& position, const glm::quat& rotation);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<RigidBody>& c);

private:
    friend class PhysicsWorld;

    void setCenterOfMassValue(glm::vec3 local) { setCenterOfMass(local); }
    void leavePhysics();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 centerOfMass_{0.0f};
    // worldCenterOfMass() at the transform's hierarchy stamp; the largest stamp: none yet.
    mutable glm::vec3 worldCenterOfMass_{0.0f};
    mutable std::uint64_t worldCenterOfMassStamp_ = std::numeric_limits<std::uint64_t>::max();

    PhysicsWorld* physics_ = nullptr;           // set while registered with a physics world
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine

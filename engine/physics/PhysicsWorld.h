#pragma once
// The physics of one World: a Bullet dynamics world holding the active rigid bodies and
// colliders. Each physics step (fixedStep) it takes poses that game code set on transforms,
// steps Bullet once, writes the bodies' poses back, then dispatches the step's contact events
// (trigger enter / exit, collision enter) to both objects of each contact, in a fixed order.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/System.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class World;

struct RaycastHit {
    glm::vec3 point{0.0f};   ///< world position of the hit, metres
    glm::vec3 normal{0.0f};  ///< unit surface normal at the hit, world axes
    float distance = 0.0f;   ///< metres from the origin along the direction
    GameObject* object = nullptr;  ///< the body's object for a body, else the collider's object
    RigidBody* body = nullptr;     ///< nullptr for a static collider
};

class PhysicsWorld : public System {
public:
    /// Adds itself to the world's systems and takes in the colliders and bodies already active.
    /// One per World: a second one logs an error and stays out of the world.
    explicit PhysicsWorld(World& world);
    /// Must run before its World is destroyed.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics of World::current(), or nullptr.
    static PhysicsWorld* current();
    /// The physics of a world, or nullptr.
    static PhysicsWorld* of(const World& world);

    /// Gravity acceleration in m/s², default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& metresPerSecondSquared);

    /// Closest non-trigger hit along a ray (direction normalised inside), ignoring one body.
    /// False for a zero direction, a non-positive distance or no hit.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const RigidBody* ignore = nullptr) const;
    /// Sphere cast, same contract; the hit distance is how far the sphere's centre travelled.
    /// Shapes the sphere overlaps at its start are not reported.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const RigidBody* ignore = nullptr) const;

    /// Steps Bullet exactly once by dt seconds (see the class comment for the order).
    void fixedStep(float dt) override;
    /// Adds every body's pose and velocity, in a fixed order.
    void hashState(std::uint64_t& hash) const override;

    /// Contacts closer than this many metres count as touching (for enter / exit events).
    static constexpr float contactOffset = 0.01f;

private:
    friend class RigidBody;
    friend class Collider;

    // Called by the components while they are active (see RigidBody and Collider).
    void enter(RigidBody& body);
    void leave(RigidBody& body);
    void settingsChanged(RigidBody& body);  // mass, kinematic, gravity or centre of mass
    void moved(RigidBody& body);            // teleported: the body takes its object's pose
    void enter(Collider& collider);
    void disable(Collider& collider);  // out until enabled again; a static one keeps its Bullet objects
    void leave(Collider& collider);
    void shapeChanged(Collider& collider);
    void roleChanged(Collider& collider);  // trigger switch

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
// The base of the collider components. A collider on an object with a RigidBody, or on a
// child of one (with no body of its own in between), is part of that body; any other collider
// is static. A trigger collider reports overlaps instead of colliding.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderEntry;
struct ColliderShape;
}

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports enter / exit of bodies and does not collide.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space (scaled with the object), metres.
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 local);

    /// The body this collider belongs to in the physics world, or nullptr when static (or not
    /// in a physics world).
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<Collider>& c);

protected:
    friend class PhysicsWorld;

    /// The Bullet shape of this collider at the object's world scale, to be placed at center();
    /// onBody when it is part of a moving body. nullptr (after logging why) when the data can't
    /// form a shape.
    virtual std::unique_ptr<physics_detail::ColliderShape> createShape(const glm::vec3& scale, bool onBody) const = 0;
    /// Setters call this: the shape is rebuilt before the next step or query.
    void shapeChanged();

private:
    void leavePhysics();

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    PhysicsWorld* physics_ = nullptr;  // set while registered with a physics world, disabled too
    physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine

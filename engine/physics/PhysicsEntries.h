#pragma once
// Private to the physics library: the Bullet objects behind bodies and colliders, and the
// conversions between GLM and Bullet. Game code never includes this header.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class GameObject;
class RigidBody;
}

namespace engine::physics_detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// A collider's Bullet shape with the data a triangle mesh shape points into.
struct ColliderShape {
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btTriangleInfoMap> edges;  // which triangle edges are inside the surface
    std::unique_ptr<btCollisionShape> shape;  // declared last: destroyed before the mesh data
};

struct BodyEntry;

/// Anything Bullet holds a collision object for. The serial numbers entries in the order they
/// entered the physics world; contact events are ordered by it.
struct Entry {
    std::uint64_t serial = 0;
    bool isBody = false;
};

struct BodyEntry : Entry {
    RigidBody* component = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body with no solid collider: it collides with nothing
    std::unique_ptr<btRigidBody> body;
    std::vector<struct ColliderEntry*> parts;  // solid colliders forming the compound, in serial order
    bool inWorld = false;
    bool dirty = true;  // the compound or settings must be rebuilt before the next step or query
    glm::vec3 syncedPosition{0.0f};  // the object's pose as the physics last wrote or read it
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class Role {
    Pending,   // waiting to be placed before the next step or query
    Unusable,  // its data forms no shape; placed again when it changes
    Part,      // a child of its body's compound
    Own,       // its own collision object: static, or a trigger (static or following a body)
    Off        // its component is disabled; a static one keeps its collision object for its return
};

/// A collider. Placed as its own collision object (Own), it watches its transform: when that
/// moves, the entry queues itself on the physics world's list of moved colliders, which the
/// next step brings up to date; colliders that do not move cost nothing per step.
/// A static one that is disabled keeps its shape and collision object, still in the broadphase
/// but meeting nothing there, so that coming back where it was (a pickup) makes nothing anew.
struct ColliderEntry final : Entry, TransformWatch {
    void worldPoseChanged() override {
        if (queued) return;
        queued = true;
        movedList->push_back(this);
    }

    Collider* component = nullptr;
    Role role = Role::Pending;
    BodyEntry* owner = nullptr;  // the body it belongs to (a part or a trigger following it)
    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btRigidBody> object;  // Own, or kept while off until placed again
    glm::vec3 shapeScale{1.0f};           // Own: the world scale its shape was made for
    bool inWorld = false;                 // object is in Bullet's world (a kept one: meeting nothing)
    glm::mat4 partChain{1.0f};  // Part: object-to-body transform the compound child was built from
    glm::vec3 syncedPosition{0.0f};  // Own: the world pose it was placed at
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<ColliderEntry*>* movedList = nullptr;  // Own: where it queues itself when it moves
    bool queued = false;                                // in that list
};

}  // namespace engine::physics_detail

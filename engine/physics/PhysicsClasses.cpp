/*
 * Fills the shared class registry with the physics component types, each under a text name.
 */
#include "engine/physics/PhysicsClasses.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void registerPhysicsClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<RigidBody>("RigidBody");
    // The base has its own entry beside the concrete shapes; MeshCollider::describe names it as
    // its base.
    registry.add<Collider>("Collider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
}

}  // namespace engine

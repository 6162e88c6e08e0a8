#pragma once
// Registers the physics components with the class registry under the names scene files use:
// "RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider".

namespace engine {

void registerPhysicsClasses();

}  // namespace engine

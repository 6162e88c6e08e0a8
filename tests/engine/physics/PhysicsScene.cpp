/*
 * Builds the static part of the test scene and adds dynamic boxes on demand. The constructor hands
 * the fixture's world to small factories; each creates an object there, attaches a collider and
 * returns a reference that the fixture keeps. addBox later puts bodies into the same world, each
 * with its own ContactLog.
 */
#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace physics_test {

namespace {

GameObject& makeGround(World& world) {
    GameObject& o = world.createObject("Ground");
    auto& mesh = o.addComponent<MeshCollider>();
    const float h = Layout::groundHalf;
    mesh.setVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    // Both triangles are wound so that (second - first) x (third - first) points along +Y, the
    // side bodies land on.
    mesh.setTriangles({0, 2, 1, 0, 3, 2});
    return o;
}

GameObject& makeRamp(World& world) {
    GameObject& o = world.createObject("Ramp");
    auto& mesh = o.addComponent<MeshCollider>();
    // No triangles are set: the six corners alone span the wedge, as a convex shape.
    mesh.setConvex(true);
    const float z0 = Layout::rampStartZ, z1 = Layout::rampEndZ, top = Layout::rampHeight;
    mesh.setVertices({{-5, 0, z0}, {5, 0, z0}, {-5, 0, z1}, {5, 0, z1}, {-5, top, z1}, {5, top, z1}});
    return o;
}

GameObject& makeBox(World& world, const std::string& name, const std::string& tag, const glm::vec3& position,
                    const glm::vec3& size, bool isTrigger) {
    GameObject& o = world.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(isTrigger);
    o.addComponent<ContactLog>();
    return o;
}

}  // namespace

// The world and physics members are declared before these references, so both exist when the
// factories run. The wall's centre lies at -20 - 0.15 = -20.15, which puts its near face at z =
// -20.
PhysicsScene::PhysicsScene()
    : ground(makeGround(world)),
      ramp(makeRamp(world)),
      wall(makeBox(world, "Wall", "Untagged", {0, 2.5f, Layout::wallZ - Layout::wallThickness / 2},
                   {20, 5, Layout::wallThickness}, false)),
      trigger(makeBox(world, "Gate", "Checkpoint", {20, 2, 0}, {4, 4, 4}, true)),
      crate(makeBox(world, "Crate", "Obstacle", {-20, 0.5f, 0}, {1, 1, 1}, false)) {}

GameObject& PhysicsScene::addBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                 float mass) {
    GameObject& o = world.createObject(name);
    o.setTag("Player");
    o.transform().setPosition(position);
    o.addComponent<ContactLog>();
    o.addComponent<BoxCollider>().setSize(size);
    o.addComponent<RigidBody>().setMass(mass);
    return o;
}

}  // namespace physics_test

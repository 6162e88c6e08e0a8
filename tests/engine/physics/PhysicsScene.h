#pragma once
// A small physics scene built in code for the tests: flat triangle-mesh ground, a ramp, a wall,
// a trigger box and a tagged solid box, plus helpers to add car-sized bodies and to record the
// contact callbacks an object receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

/// Logs the contact callbacks of its object as "enter Name/Tag", "exit Name/Tag", "hit Name/Tag".
struct ContactLog : engine::Component {
    std::vector<std::string> events;
    void onTriggerEnter(engine::GameObject& other) override { events.push_back("enter " + label(other)); }
    void onTriggerExit(engine::GameObject& other) override { events.push_back("exit " + label(other)); }
    void onCollisionEnter(engine::GameObject& other) override { events.push_back("hit " + label(other)); }
    static std::string label(const engine::GameObject& o) { return o.name() + "/" + o.tag(); }
};

/// Places of the scene's parts (metres).
struct Layout {
    static constexpr float groundHalf = 500.0f;   // the ground spans [-500, 500] on X and Z at y = 0
    static constexpr float rampStartZ = 20.0f;    // the ramp rises from y = 0 here...
    static constexpr float rampEndZ = 30.0f;      // ...to its top edge here
    static constexpr float rampHeight = 3.0f;
    static constexpr float wallZ = -20.0f;        // a 0.3 m thick wall across -Z
    static constexpr float wallThickness = 0.3f;
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene();

    /// A dynamic box body of the given size (metres) and mass (kg), resting pose at position.
    engine::GameObject& addBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                               float mass = 1.0f);
    /// A car-sized box body: 2 x 1.5 x 4.5 m, 1200 kg.
    engine::GameObject& addCar(const std::string& name, const glm::vec3& position) {
        return addBox(name, position, {2.0f, 1.5f, 4.5f}, 1200.0f);
    }
    static engine::RigidBody& bodyOf(engine::GameObject& o) { return *o.getComponent<engine::RigidBody>(); }
    /// Runs physics steps of 0.02 s through the frame loop.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.frame(0.02f);
    }

    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::GameObject& ground;
    engine::GameObject& ramp;
    engine::GameObject& wall;
    engine::GameObject& trigger;  // a 4 m trigger cube centred at (20, 2, 0), tag "Checkpoint"
    engine::GameObject& crate;    // a 1 m solid cube centred at (-20, 0.5, 0), tag "Obstacle"
};

}  // namespace physics_test

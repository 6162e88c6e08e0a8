// Fast bodies do not pass through the ground, ramps or walls; runs are deterministic.
#include <algorithm>
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physics_test::Layout;
using physics_test::PhysicsScene;

namespace {

class FastBodyTest : public PhysicsScene {};

TEST_F(FastBodyTest, CarLaunchedOffTheRampAt50LandsOnTheGround) {
    // The car sits on the slope, pitched up with it, and leaves along it at 50 m/s.
    const float slope = std::atan(Layout::rampHeight / (Layout::rampEndZ - Layout::rampStartZ));
    const glm::vec3 normal(0, std::cos(slope), -std::sin(slope));
    const glm::vec3 along(0, std::sin(slope), std::cos(slope));
    const float z = Layout::rampStartZ + 4.0f;
    const glm::vec3 surface(0, std::tan(slope) * (z - Layout::rampStartZ), z);
    GameObject& car = addCar("Car", surface + normal * 0.76f);
    car.transform().setEulerAngles({-glm::degrees(slope), 0, 0});
    RigidBody& body = bodyOf(car);
    body.setVelocity(along * 50.0f);
    float lowest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        step();
        lowest = std::min(lowest, car.transform().position().y);
        highest = std::max(highest, car.transform().position().y);
    }
    EXPECT_GT(highest, Layout::rampHeight + 1.0f) << "it flew off the ramp";
    EXPECT_GT(car.transform().position().z, Layout::rampEndZ + 20.0f) << "and landed well past it";
    // The landing may press the 1.5 m thick box a little into the ground for a step or two;
    // a centre below 0.4 m would be half its thickness gone through.
    EXPECT_GT(lowest, 0.4f) << "it never sank into the ground";
    for (int i = 0; i < 100; ++i) {
        step();
        ASSERT_GT(car.transform().position().y, 0.7f) << "it slides on the ground, any face down";
        ASSERT_LT(car.transform().position().y, 2.3f);
        ASSERT_LT(std::abs(body.velocity().y), 1.0f);
    }
}

struct ShotCase {
    const char* name;
    bool car;  // else a 0.2 m ball, thinner than one step's travel
    glm::vec3 from;
    glm::vec3 velocity;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class FastShotTest : public PhysicsScene, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FastShotTest, StopsAtTheSurface) {
    const ShotCase& c = GetParam();
    GameObject* shot = nullptr;
    if (c.car) {
        shot = &addCar("Shot", c.from);
    } else {
        shot = &world.createObject("Shot");
        shot->transform().setPosition(c.from);
        shot->addComponent<SphereCollider>().setRadius(0.1f);
        shot->addComponent<RigidBody>();
    }
    bodyOf(*shot).setVelocity(c.velocity);
    for (int i = 0; i < 100; ++i) {
        step();
        const glm::vec3 p = shot->transform().position();
        ASSERT_GT(p.y, 0.0f) << "below the ground after step " << i;
        ASSERT_GT(p.z, Layout::wallZ - Layout::wallThickness) << "through the wall after step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, FastShotTest,
                         ::testing::Values(ShotCase{"CarAtTheWall", true, {0, 0.76f, -5}, {0, 0, -50}},
                                           ShotCase{"BallAtTheWall", false, {3, 1, -5}, {0, 0, -50}},
                                           ShotCase{"CarDownOnTheGround", true, {30, 10, 0}, {0, -50, 0}},
                                           ShotCase{"BallDownOnTheGround", false, {30, 10, 0}, {0, -50, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Builds the scene in a fresh world, launches a car and a ball and returns the state hash.
std::uint64_t runOnce(float carSpeed) {
    struct Run : PhysicsScene {
        void TestBody() override {}
        std::uint64_t go(float speed) {
            GameObject& car = addCar("Car", {0, 0.76f, 5});
            bodyOf(car).setVelocity({0, 0, speed});
            GameObject& ball = world.createObject("Ball");
            ball.transform().setPosition({1, 6, 22});
            ball.addComponent<SphereCollider>();
            ball.addComponent<RigidBody>().setMass(40);
            step(200);
            return world.stateHash();
        }
    } run;
    return run.go(carSpeed);
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameHash) {
    const std::uint64_t first = runOnce(50.0f);
    EXPECT_EQ(runOnce(50.0f), first);
    EXPECT_NE(runOnce(49.0f), first);
}

TEST_F(FastBodyTest, HashCoversBodyVelocity) {
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1});
    bodyOf(box).setUseGravity(false);
    std::uint64_t a = 0, b = 0;
    physics.hashState(a);
    bodyOf(box).setVelocity({0, 1, 0});
    physics.hashState(b);
    EXPECT_NE(a, b);
}

}  // namespace

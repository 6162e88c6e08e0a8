// Rigid bodies: falling and resting, kinematic bodies, force modes, transform sync both ways.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// Adds nothing to the shared scene; it gives the unparameterised tests their own suite name.
class BodyTest : public PhysicsScene {};

struct DropCase {
    const char* name;
    glm::vec3 from;
    // Half the cube plus the height of the surface: 0.5 on ground at 0, and 1.5 on the static box,
    // whose top is at 1.
    float restY;  // centre height of a 1 m cube at rest
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class BodyDropTest : public PhysicsScene, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BodyDropTest, FallsAndComesToRest) {
    GameObject& box = addBox("Box", GetParam().from, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    // Ten steps are 0.2 s at 50 steps a second, so the box is still in the air and its speed can
    // be read before it lands.
    step(10);
    EXPECT_LT(box.transform().position().y, GetParam().from.y) << "it falls";
    EXPECT_LT(body.velocity().y, -1.0f);
    // Another 4.8 s leaves time for the landing, for the remaining motion to die out and for the
    // body to fall asleep.
    step(240);
    EXPECT_NEAR(box.transform().position().y, GetParam().restY, 0.03f);
    EXPECT_NEAR(box.transform().position().x, GetParam().from.x, 0.05f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    EXPECT_TRUE(body.isSleeping()) << "a body at rest falls asleep";
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BodyDropTest,
                         ::testing::Values(DropCase{"TriangleGround", {5, 4, -5}, 0.5f},
                                           DropCase{"StaticBox", {-20, 4, 0}, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, KinematicBodyStaysPutUnderGravityAndFollowsItsTransform) {
    GameObject& platform = addBox("Platform", {5, 3, 5}, {4, 0.5f, 4});
    RigidBody& body = bodyOf(platform);
    body.setKinematic(true);
    GameObject& rider = addBox("Rider", {5, 5, 5}, {1, 1, 1});
    step(100);
    // Exact equality is meant: a step must not touch this transform at all, not even with a
    // rounding error.
    EXPECT_EQ(platform.transform().position(), glm::vec3(5, 3, 5)) << "gravity and the rider don't move it";
    // The platform's top is at 3 + 0.25 = 3.25, and half the rider adds 0.5, which gives 3.75.
    EXPECT_NEAR(rider.transform().position().y, 3.75f, 0.03f) << "the rider rests on it";

    platform.transform().setPosition({40, 3, 40});
    // The step carries the new transform into the physics side. The ray below proves it by hitting
    // the platform's top at 3.25 in the new place.
    step();
    EXPECT_EQ(platform.transform().position(), glm::vec3(40, 3, 40)) << "the step does not write back";
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({40, 10, 40}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object, &platform);
    EXPECT_NEAR(hit.point.y, 3.25f, 0.01f);
    // One second without support. A rider left sleeping in mid-air when the platform went away
    // would still be at 3.75 and fail here.
    step(50);
    EXPECT_LT(rider.transform().position().y, 1.0f) << "the rider lost its support and fell";
}

/// Pushes its body every physics step.
struct Pusher : Behaviour {
    glm::vec3 amount{0.0f};
    ForceMode mode = ForceMode::Force;
    bool relative = true;
    bool once = false;
    // Needs a RigidBody on the same object, as the pointer is dereferenced unchecked.
    void fixedUpdate() override {
        auto& body = *gameObject().getComponent<RigidBody>();
        if (relative) body.addRelativeForce(amount, mode);
        else body.addForce(amount, mode);
        // Disabling itself after the first push makes an impulse or velocity change act in one
        // step only; repeated for 50 steps it would add up to 50 times the speed.
        if (once) setEnabled(false);
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float amount;  // along the body's own +Z, which the body's 90 degree yaw turns to world +X
    bool once;
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// The cases reach 2 m/s by different sums: a force of 4 on mass 2 for one second gives 4 / 2 * 1 =
// 2, an impulse of 4 on mass 2 gives 4 / 2 = 2 at once, and the two modes that ignore mass take
// the amount 2 as it is.
TEST_P(ForceModeTest, ReachesTwoMetresPerSecondAlongWorldX) {
    const ForceCase& c = GetParam();
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1}, c.mass);
    box.transform().setEulerAngles({0, 90, 0});
    // Gravity would otherwise add to v.y, which has to stay at zero.
    bodyOf(box).setUseGravity(false);
    auto& pusher = box.addComponent<Pusher>();
    pusher.amount = {0, 0, c.amount};
    pusher.mode = c.mode;
    pusher.once = c.once;
    step();    // behaviours start after the first frame's physics step
    // The 50 pushes of 0.02 s add up to one second. In the single-push cases the body coasts after
    // the first of these steps, so 2 m/s holds only if a new body has no noticeable drag.
    step(50);  // one second of pushing
    const glm::vec3 v = bodyOf(box).velocity();
    EXPECT_NEAR(v.x, 2.0f, 0.01f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"AccelerationIgnoresMass", ForceMode::Acceleration, 1000, 2, false},
                                           ForceCase{"AccelerationLightBody", ForceMode::Acceleration, 1, 2, false},
                                           ForceCase{"ForceDividesByMass", ForceMode::Force, 2, 4, false},
                                           ForceCase{"ImpulseDividesByMass", ForceMode::Impulse, 2, 4, true},
                                           ForceCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 7, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, TorqueAndForceAtAnOffsetPointTurnTheBody) {
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    body.setUseGravity(false);
    // Keeps the 3 rad/s from decaying during the step before it is read.
    body.setAngularDrag(0.0f);
    // A velocity change skips the inertia, so the amount is the angular velocity in radians per
    // second.
    body.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-3f);
    const glm::vec3 edge = body.worldCenterOfMass() + glm::vec3(1, 0, 0);
    // With w = (0, 3, 0) and r = (1, 0, 0) the cross product is (0, 0, -3); the body itself does
    // not move, so that is the whole point velocity.
    EXPECT_NEAR(body.pointVelocity(edge).z, -3.0f, 0.01f) << "w x r: turning about +Y moves +X towards -Z";

    // Clears the first spin, so that what is measured below comes from the off-centre push alone.
    body.setAngularVelocity({0, 0, 0});
    // The arm (1, 0, 0) crossed with the impulse (0, 0, 1) is (0, -1, 0), hence the negative spin.
    // Both velocities are read without a step in between, so an impulse has to act at once.
    body.addForceAtPosition({0, 0, 1}, body.worldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(body.angularVelocity().y, -0.5f) << "a push at +X along +Z spins the body about -Y";
}

TEST_F(BodyTest, DragSlowsTheBody) {
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    body.setUseGravity(false);
    body.setDrag(1.0f);
    body.setVelocity({10, 0, 0});
    step(50);
    // Each step multiplies the speed by 1 - drag * 0.02 = 0.98, which leaves about 3.64 of 10
    // after 50 steps. Damping by exp(-drag * t) would give about 3.68 and miss the tolerance.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.01f);
}

TEST_F(BodyTest, GameCodeMovingTheTransformMovesTheBody) {
    GameObject& box = addBox("Box", {5, 0.5f, 5}, {1, 1, 1});
    step(20);
    box.transform().setPosition({-3, 6, 8});
    step();
    const glm::vec3 p = box.transform().position();
    EXPECT_NEAR(p.x, -3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 8.0f, 1e-3f);
    EXPECT_LT(p.y, 6.0f) << "it falls from where it was put";
    // One step of falling from rest covers only millimetres, so a larger drop would mean the body
    // kept moving from somewhere else.
    EXPECT_GT(p.y, 5.9f);
}

TEST_F(BodyTest, TeleportMovesWithZeroVelocity) {
    GameObject& box = addBox("Box", {5, 20, 5}, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    step(30);
    // Makes sure there is speed to lose; otherwise the zero velocity after the teleport would
    // prove nothing.
    ASSERT_LT(body.velocity().y, -3.0f);
    const glm::quat turned = Transform::quatFromEuler({0, 45, 0});
    body.teleport({0, 10, 0}, turned);
    // Velocity, transform and ray query are all checked before the next step, so teleport must
    // update them itself and not leave that to the step.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(box.transform().position(), glm::vec3(0, 10, 0));
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 20, 0}, {0, -1, 0}, 30, hit)) << "queries see the new pose at once";
    EXPECT_EQ(hit.body, &body);
    step();
    // Had the old speed of more than 3 m/s survived, this one step would move the box by over 0.06
    // m.
    EXPECT_NEAR(box.transform().position().y, 10.0f, 0.01f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(box.transform().rotation(), turned)), 1.0f, 1e-4f);
}

TEST_F(BodyTest, ReactivatedBodyStartsAtRestWhereItsObjectIs) {
    GameObject& box = addBox("Box", {5, 20, 5}, {1, 1, 1});
    step(30);
    // The body has been falling for 30 steps by now; that speed has to be gone as soon as the
    // object is inactive and must not return with it.
    box.setActive(false);
    EXPECT_EQ(bodyOf(box).velocity(), glm::vec3(0.0f));
    box.transform().setPosition({0, 3, 0});
    box.setActive(true);
    step();
    EXPECT_NEAR(box.transform().position().y, 3.0f, 0.01f);
    // Allows for the speed gravity adds in a single step, but not for what the earlier fall had
    // built up.
    EXPECT_GT(bodyOf(box).velocity().y, -0.3f);
}

TEST_F(BodyTest, CenterOfMassOffsetIsWhereForcesAct) {
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    body.setUseGravity(false);
    body.setCenterOfMass({0, -0.5f, 0});
    EXPECT_EQ(body.worldCenterOfMass(), glm::vec3(0, 49.5f, 0));
    // The point is the centre of mass itself, so the lever arm is zero and the impulse gives pure
    // translation.
    body.addForceAtPosition({1, 0, 0}, {0, 49.5f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-5f) << "a push through the centre of mass does not spin";
    step(10);
    // If the step wrote the centre of mass to the transform without undoing the offset, y would
    // read 49.5.
    EXPECT_NEAR(box.transform().position().y, 50.0f, 1e-4f) << "the object keeps its origin, not the centre of mass";
}

TEST_F(BodyTest, TheCentreOfMassFollowsMovesWithinAStep) {
    GameObject& box = addBox("Box", {0, 50, 0}, {1, 1, 1});
    RigidBody& body = bodyOf(box);
    body.setUseGravity(false);
    body.setAngularDrag(0.0f);
    body.setCenterOfMass({0, -0.5f, 0});
    step();
    body.addTorque({0, 2, 0}, ForceMode::VelocityChange);
    // Read once and used for both point-velocity checks, since moving the transform must leave the
    // spin as it is.
    const glm::vec3 w = body.angularVelocity();
    // Works out v + w x r from the centre passed in, so a body that still used an old centre would
    // disagree. After the move to (10, 20, 0) the old centre (0, 49.5, 0) would give z = -22 where
    // -2 is right.
    const auto expectPointVelocity = [&](const glm::vec3& centre) {
        const glm::vec3 edge = centre + glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::distance(body.pointVelocity(edge), body.velocity() + glm::cross(w, edge - centre)), 0.0f, 1e-4f);
    };
    expectPointVelocity({0, 49.5f, 0});

    box.transform().setPosition({10, 20, 0});  // game code moves it between steps
    EXPECT_EQ(body.worldCenterOfMass(), glm::vec3(10, 19.5f, 0));
    expectPointVelocity({10, 19.5f, 0});
    box.transform().setEulerAngles({0, 0, 180});  // upside down: the centre of mass goes above
    // The half turn about Z maps the offset (0, -0.5, 0) to (0, 0.5, 0), so 20 becomes 20.5. The
    // tolerance covers rounding in the rotation.
    EXPECT_NEAR(glm::distance(body.worldCenterOfMass(), glm::vec3(10, 20.5f, 0)), 0.0f, 1e-5f);

    // The identity rotation turns the body upright again, so the offset points down once more: 30
    // - 0.5 = 29.5. The last check also relies on this call ending the spin of 2 rad/s.
    body.teleport({-4, 30, 2}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(body.worldCenterOfMass(), glm::vec3(-4, 29.5f, 2));
    // No step follows, so the setter must move the world-space centre at once.
    body.setCenterOfMass({0, 0, 0});
    EXPECT_EQ(body.worldCenterOfMass(), glm::vec3(-4, 30, 2));
    body.addForceAtPosition({1, 0, 0}, {-4, 30, 2}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-5f) << "pushed through the new centre of mass";
}

TEST_F(BodyTest, RefusesBadMass) {
    LogCapture log;
    GameObject& box = addBox("Box", {0, 5, 0}, {1, 1, 1}, 3.0f);
    bodyOf(box).setMass(-1.0f);
    // NaN fails every ordered comparison, so a test such as mass <= 0 does not catch it; it needs
    // a check of its own.
    bodyOf(box).setMass(std::nanf(""));
    EXPECT_EQ(bodyOf(box).mass(), 3.0f);
    // One message for each refused call, so the second refusal must not be swallowed as a repeat.
    EXPECT_EQ(log.count("mass"), 2);
    // A NaN velocity that got into the step would spread to the position and from there into the
    // transform.
    bodyOf(box).setVelocity({std::nanf(""), 0, 0});
    step();
    EXPECT_TRUE(std::isfinite(box.transform().position().x));
}

}  // namespace

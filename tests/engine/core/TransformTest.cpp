// Poses and the hierarchy: Euler angles compose Z, then X, then Y, in a left-handed frame.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, EulerAnglesTurnTheAxesAsTheGameExpects) {
    struct Case {
        glm::vec3 euler, forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},          // a right turn about Y
        {{90, 0, 0}, {0, -1, 0}},         // pitching down about X
        {{0, 0, 90}, {0, 0, 1}},          // a roll keeps forward
        {{90, 90, 0}, {0, -1, 0}},        // X before Y: pitched down stays down
    };
    for (const Case& c : cases) expectNear(Transform::quatFromEuler(c.euler) * glm::vec3(0, 0, 1), c.forward);
    // Z is applied first: the roll tips up toward -X, then the yaw carries that to +Z.
    expectNear(Transform::quatFromEuler({0, 90, 90}) * glm::vec3(0, 1, 0), {0, 0, 1});
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 270), glm::vec3(0, 180, 0)}) {
        expectNear(Transform::eulerFromQuat(Transform::quatFromEuler(e)), e);
    }
}

TEST(TransformTest, WorldPoseComposesThroughParentsAndReparentingKeepsIt) {
    World world;
    GameObject& parent = world.createObject("parent");
    GameObject& child = world.createObject("child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {12, 0, 0});
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_EQ(world.activeScene().roots.back(), &child);

    child.transform().setPosition({0, 5, 0});
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {0, 5, 0});
    EXPECT_EQ(parent.transform().child(0), &child.transform());
    EXPECT_EQ(parent.transform().child(1), nullptr);
}

TEST(TransformTest, MovingUnderAnInactiveParentDeactivates) {
    World world;
    GameObject& off = world.createObject("off");
    off.setActive(false);
    GameObject& o = world.createObject("o");
    o.transform().setParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    o.transform().setParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
}

}  // namespace

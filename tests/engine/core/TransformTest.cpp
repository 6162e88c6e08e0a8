// Poses and the hierarchy: Euler angles compose Z, then X, then Y, in a left-handed frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares Transform with poses worked out by hand or composed afresh, allowing 1e-4 on each axis.
// It goes from angle conversion to world poses through parents, and from there to the cached world
// pose with its stamp and watches. The cache tests depend on an order: a pose is read first, so
// that it is cached, then something changes, then it is read again. The last test leaves poses
// aside and checks how a new parent affects activity.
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
    // Each case turns the forward axis, +Z, and compares where it ends up.
    for (const Case& c : cases) expectNear(Transform::quatFromEuler(c.euler) * glm::vec3(0, 0, 1), c.forward);
    // Z is applied first: the roll tips up toward -X, then the yaw carries that to +Z.
    expectNear(Transform::quatFromEuler({0, 90, 90}) * glm::vec3(0, 1, 0), {0, 0, 1});
}

// Many triples describe the same rotation, so this works only for angles in the form eulerFromQuat
// returns. That is why the inputs use 350 and 270, not -10 and -90.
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
    // The parent's turn of 90 about Y carries the child's local (0, 0, 2) to (2, 0, 0). Adding the
    // parent's (10, 0, 0) gives (12, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    // By default setParent keeps the world pose and works out a new local one, so the position
    // must read the same before and after. Passing false as the second argument keeps the local
    // pose instead.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {12, 0, 0});
    EXPECT_EQ(parent.transform().childCount(), 0);
    // An object without a parent becomes a root of the active scene, added at the end.
    EXPECT_EQ(world.activeScene().roots.back(), &child);

    child.transform().setPosition({0, 5, 0});
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {0, 5, 0});
    EXPECT_EQ(parent.transform().child(0), &child.transform());
    // An index past the last child gives null.
    EXPECT_EQ(parent.transform().child(1), nullptr);
}

/// The world matrix and rotation composed afresh from the local poses up the chain.
void compose(const Transform& t, glm::mat4& m, glm::quat& q) {
    m = glm::mat4(1.0f);
    q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Goes from the transform up to its root, so each ancestor is multiplied in on the left of
    // what has been gathered so far.
    for (const Transform* at = &t; at; at = at->parent()) {
        m = glm::translate(glm::mat4(1.0f), at->localPosition()) * glm::mat4_cast(at->localRotation()) *
            glm::scale(glm::mat4(1.0f), at->localScale()) * m;
        // The rotation is gathered apart from the matrix. With uneven scales along the chain the
        // matrix may hold shear, and a clean rotation could not be read back from it.
        q = at->localRotation() * q;
    }
}

void expectWorldPoseIsCurrent(const Transform& t) {
    SCOPED_TRACE(t.gameObject().name());
    glm::mat4 m;
    glm::quat q;
    compose(t, m, q);
    // Three different values with mixed signs, so that a swapped axis or a lost sign shows up.
    const glm::vec3 p(1.0f, -2.0f, 3.0f);
    // The fourth column of the matrix holds the translation.
    expectNear(t.position(), glm::vec3(m[3]));
    expectNear(t.transformPoint(p), glm::vec3(m * glm::vec4(p, 1.0f)));
    expectNear(t.inverseTransformPoint(p), glm::vec3(glm::inverse(m) * glm::vec4(p, 1.0f)));
    // The directions come from the rotation alone, so the scales in the chain must not stretch or
    // bend them.
    expectNear(t.forward(), q * glm::vec3(0, 0, 1));
    expectNear(t.up(), q * glm::vec3(0, 1, 0));
}

TEST(TransformTest, TheCachedWorldPoseFollowsEveryChange) {
    // A chain a > b > c > d > e and a root f; each case reads every pose, changes one thing,
    // and the whole chain must show the change.
    struct Case {
        const char* what;
        // Receives the transforms in the order a to f, so t[0] is the head of the chain, t[4] its
        // leaf and t[5] the separate root.
        std::function<void(std::vector<Transform*>&)> change;
    };
    const Case cases[] = {
        {"the root moves", [](auto& t) { t[0]->setPosition({5, 1, -2}); }},
        {"a middle link turns", [](auto& t) { t[2]->setLocalEulerAngles({10, 30, 0}); }},
        {"a middle link scales", [](auto& t) { t[1]->setLocalScale({2, 0.5f, 3}); }},
        {"the leaf moves in the world", [](auto& t) { t[4]->setPosition({0, 7, 0}); }},
        {"turned about a point", [](auto& t) { t[1]->rotateAround({1, 0, 0}, {0, 1, 0}, 45); }},
        {"a link goes under another root, keeping its local pose", [](auto& t) { t[2]->setParent(t[5], false); }},
        {"a link goes under another root, keeping its world pose, and that root moves",
         [](auto& t) {
             // Keeps the world pose, so this step alone would move nothing. Turning f afterwards
             // shows that d now follows its new parent.
             t[3]->setParent(t[5]);
             t[5]->setLocalEulerAngles({0, 90, 0});
         }},
        {"the chain goes under another root", [](auto& t) { t[0]->setParent(t[5], false); }},
        {"a link becomes a root", [](auto& t) { t[2]->setParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so that one change cannot hide or cause a fault in the
        // next.
        World world;
        std::vector<Transform*> t;
        GameObject* parent = nullptr;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            // The new object becomes the parent for the next name, which builds the chain.
            parent = &world.createObject(name, parent);
            t.push_back(&parent->transform());
            // No link has an identity pose, so leaving out any one ancestor changes the result.
            parent->transform().setLocalPosition({1, 2, 0.5f});
            parent->transform().setLocalEulerAngles({0, 20, 5});
        }
        t.push_back(&world.createObject("f").transform());
        t[5]->setPosition({-3, 0, 4});
        // Reading every pose fills the caches. Without this pass a change that fails to mark a
        // pose stale would go unnoticed, as the pose would be worked out for the first time
        // afterwards.
        for (const Transform* each : t) expectWorldPoseIsCurrent(*each);
        // Taken from the leaf: in each case the change touches the leaf or something above it, and
        // its stamp must grow.
        const std::uint64_t stampBefore = t[4]->hierarchyStamp();
        c.change(t);
        for (const Transform* each : t) expectWorldPoseIsCurrent(*each);
        EXPECT_GT(t[4]->hierarchyStamp(), stampBefore);
    }
}

TEST(TransformTest, AWatchIsToldOnceAChangeMakesTheWorldPoseStale) {
    struct Count : TransformWatch {
        int told = 0;
        void worldPoseChanged() override { ++told; }
    } watch;
    World world;
    GameObject& parent = world.createObject("parent");
    GameObject& child = world.createObject("child", &parent);
    // The watch sits on the child while the first moves are made on the parent, so the notice has
    // to travel down the hierarchy.
    child.transform().addWatch(watch);
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setPosition({2, 0, 0});
    EXPECT_EQ(watch.told, 1) << "until the pose is read, it stays stale";
    // Reading brings the pose up to date, and with that the next change is told again.
    expectNear(child.transform().position(), {2, 0, 0});
    child.transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(watch.told, 2);
    // Called for its effect alone: it makes the pose current, so that the new parent below counts
    // as a fresh change.
    child.transform().position();
    child.transform().setParent(nullptr);
    EXPECT_EQ(watch.told, 3) << "a new parent is a change";
    child.transform().removeWatch(watch);
    // Makes the pose current once more. Otherwise the count could stay at 3 merely because the
    // pose was already stale, not because the watch was removed.
    child.transform().position();
    child.transform().setPosition({0, 0, 0});
    EXPECT_EQ(watch.told, 3);
}

// The object's own flag stays set throughout, so it is active again as soon as it leaves the
// inactive parent.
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

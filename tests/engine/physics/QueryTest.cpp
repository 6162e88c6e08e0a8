// Raycasts and sphere casts: closest solid hit, triggers and an ignored body skipped.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace engine;
using physics_test::Layout;
using physics_test::PhysicsScene;

namespace {

class QueryTest : public PhysicsScene {};

TEST_F(QueryTest, RayHitsTheGroundWithPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 2, so a distance counted in direction lengths would come out as 5
    // instead of the 10 m expected below.
    ASSERT_TRUE(physics.raycast({3, 10, 4}, {0, -2, 0}, 100, hit)) << "the direction is normalised inside";
    EXPECT_EQ(hit.object, &ground);
    // The ground has a collider but no RigidBody, so a hit on it names an object and no body.
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({3, 10, 4}, {0, -1, 0}, 9.5f, hit)) << "too short";
}

TEST_F(QueryTest, RayOnALargeBoxIsExact) {
    GameObject& slab = world.createObject("Slab");
    // The slab's top is at -20.5 + 0.5 = -20. The rays start below the ground mesh at y = 0, so
    // the ground cannot be hit first.
    slab.transform().setPosition({0, -20.5f, 0});
    slab.addComponent<BoxCollider>().setSize({800, 1, 800});
    RaycastHit hit;
    // The starts cover the centre, an off-centre point and one 10 m from the slab's edge at x =
    // -400, because precision could differ across a box this large.
    for (const glm::vec3 from : {glm::vec3(0, -19, 0), glm::vec3(123.4f, -19, -321.5f), glm::vec3(-390, -19.9f, 10)}) {
        ASSERT_TRUE(physics.raycast(from, {0, -1, 0}, 5, hit));
        EXPECT_EQ(hit.object, &slab);
        EXPECT_NEAR(hit.point.y, -20.0f, 1e-3f) << "wheel suspension needs millimetres, not centimetres";
    }
}

TEST_F(QueryTest, RaySkipsTriggersAndTheIgnoredBody) {
    RaycastHit hit;
    // The gate spans y = 0 to 4 under this ray, so a trigger counted as solid would be returned
    // before the ground.
    ASSERT_TRUE(physics.raycast({20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &ground) << "the trigger box is not hit";

    GameObject& car = addCar("Car", {5, 0.76f, 5});
    ASSERT_TRUE(physics.raycast({5, 10, 5}, {0, -1, 0}, 100, hit)) << "a body is seen before any step";
    EXPECT_EQ(hit.body, &bodyOf(car));
    EXPECT_EQ(hit.object, &car);
    // The top of the car is its centre plus half its height: 0.76 + 0.75 = 1.51.
    EXPECT_NEAR(hit.point.y, 1.51f, 1e-3f);
    // Passing the car's body as the one to ignore lets the same ray go on to the ground beneath
    // it.
    ASSERT_TRUE(physics.raycast({5, 10, 5}, {0, -1, 0}, 100, hit, &bodyOf(car)));
    EXPECT_EQ(hit.object, &ground);

    car.setActive(false);
    ASSERT_TRUE(physics.raycast({5, 10, 5}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &ground) << "a deactivated body left the world";
}

TEST_F(QueryTest, RayPassesAnInactiveStaticUntilItIsBack) {
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({-20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &crate);
    // Deactivating and reactivating the crate must show in the next query, with no step in
    // between. The sphere cast is checked as well as the ray, so both kinds of query have to
    // respect the change.
    crate.setActive(false);
    ASSERT_TRUE(physics.raycast({-20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &ground);
    ASSERT_TRUE(physics.sphereCast({-20, 10, 0}, 0.2f, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &ground);
    crate.setActive(true);
    ASSERT_TRUE(physics.raycast({-20, 10, 0}, {0, -1, 0}, 100, hit)) << "seen again before any step";
    EXPECT_EQ(hit.object, &crate);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(QueryTest, WheelRaysFromACarReachTheGround) {
    GameObject& car = addCar("Car", {-40, 1.0f, 10});
    RigidBody& body = bodyOf(car);
    // One second of simulation lets the car drop 0.25 m and settle with its centre 0.75 m above
    // the ground.
    step(50);
    for (const glm::vec3 corner : {glm::vec3(-0.9f, 0, 1.8f), glm::vec3(0.9f, 0, 1.8f), glm::vec3(-0.9f, 0, -1.8f),
                                   glm::vec3(0.9f, 0, -1.8f)}) {
        RaycastHit hit;
        const glm::vec3 from = car.transform().transformPoint(corner);
        // The rays start at centre height inside the car's own box, so its body has to be ignored.
        // From there the ground is half the car's height away, 0.75 m.
        ASSERT_TRUE(physics.raycast(from, -car.transform().up(), 2.0f, hit, &body));
        EXPECT_EQ(hit.object, &ground);
        EXPECT_NEAR(hit.distance, 0.75f, 0.03f);
    }
}

// A scene's worth of statics arriving at once has its tree of bounds rebuilt after a few steps;
// what the tree held, what comes back to it later and what leaves it must all stay exact.
TEST_F(QueryTest, RaysFindEachOfAFieldOfStaticsAsItChanges) {
    std::vector<GameObject*> posts;
    std::vector<glm::vec3> tops;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            GameObject& post = world.createObject("Post");
            // Posts stand 20 m apart on X and 10 m apart on Z, each 2 m high with its top at y =
            // 2. Post k has i = k / 20 and j = k % 20.
            post.transform().setPosition({-200.0f + 20.0f * static_cast<float>(i), 1, -300.0f + 10.0f * static_cast<float>(j)});
            post.addComponent<BoxCollider>().setSize({2, 2, 2});
            posts.push_back(&post);
            tops.push_back(post.transform().position() + glm::vec3(0, 1, 0));
        }
    // Returns the post under the ray, or null. Where a post is gone, the 10 m ray starting at y =
    // 7 still reaches the ground, but that hit is 2 m below the expected top and is turned into
    // null. The tops were stored at creation, so this also works for destroyed posts.
    const auto hitFromAbove = [&](std::size_t k) {
        RaycastHit hit;
        if (!physics.raycast(tops[k] + glm::vec3(0, 5, 0), {0, -1, 0}, 10, hit)) return static_cast<GameObject*>(nullptr);
        return std::abs(hit.point.y - tops[k].y) < 1e-3f ? hit.object : nullptr;
    };
    step(5);
    for (std::size_t k = 0; k < posts.size(); ++k) ASSERT_EQ(hitFromAbove(k), posts[k]) << "once the field has settled";

    posts[7]->setActive(false);
    step(5);
    EXPECT_EQ(hitFromAbove(7), nullptr) << "a post that left";
    posts[7]->setActive(true);
    step(5);
    EXPECT_EQ(hitFromAbove(7), posts[7]) << "a post that came back";
    // Destroying the even posts leaves their pointers in the vector dangling. The check below uses
    // only the odd ones and expects null for the rest.
    for (std::size_t k = 0; k < posts.size(); k += 2) world.destroy(*posts[k]);
    step(5);
    for (std::size_t k = 0; k < posts.size(); ++k) EXPECT_EQ(hitFromAbove(k), k % 2 ? posts[k] : nullptr) << k;

    // Post 1 is odd and therefore still stands. The car's centre starts 1 m above its top, falls
    // 0.25 m and should rest half a car height, 0.75 m, above it.
    GameObject& car = addCar("Car", tops[1] + glm::vec3(0, 1.0f, 0));
    step(50);
    EXPECT_NEAR(car.transform().position().y, tops[1].y + 0.75f, 0.05f) << "a body rests on a post of the rebuilt tree";
}

TEST_F(QueryTest, BadRaysFindNothing) {
    RaycastHit hit;
    // The three refused rays have, in turn, a direction without length, a negative reach and a NaN
    // in the origin.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, -1, hit));
    EXPECT_FALSE(physics.raycast({0, std::nanf(""), 0}, {0, -1, 0}, 100, hit));
    EXPECT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, std::numeric_limits<float>::infinity(), hit))
        << "an endless ray is cut to a finite length";
}

TEST_F(QueryTest, SphereCastStopsOneRadiusShortOfTheWall) {
    RaycastHit hit;
    ASSERT_TRUE(physics.sphereCast({0, 2, 0}, 0.5f, {0, 0, -1}, 100, hit));
    EXPECT_EQ(hit.object, &wall);
    // The distance is the travel of the sphere's centre, 20 - 0.5 = 19.5, while the hit point lies
    // on the wall's face at z = -20.
    EXPECT_NEAR(hit.distance, -Layout::wallZ - 0.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, Layout::wallZ, 0.02f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    ASSERT_TRUE(physics.sphereCast({0, 2, 0}, 0.0f, {0, 0, -1}, 100, hit)) << "radius 0 is a ray";
    EXPECT_NEAR(hit.distance, -Layout::wallZ, 0.01f);
}

TEST_F(QueryTest, CurrentIsThePhysicsOfTheCurrentWorld) {
    EXPECT_EQ(PhysicsWorld::current(), &physics);
    EXPECT_EQ(PhysicsWorld::of(world), &physics);
    EXPECT_NEAR(physics.gravity().y, -9.81f, 1e-6f);
}

}  // namespace

// Collider shapes and sizes, scene-file fields through the class registry, bad mesh data, and
// the physics world's life around its objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// Uses the shared physics scene and adds a way to measure a shape by letting it come to rest on
// the ground.
class ColliderTest : public PhysicsScene {
protected:
    /// Drops a body with the given collider set-up from 3 m and returns its rest height.
    template <class C, class Setup>
    float restHeight(Setup setup, const glm::vec3& scale = glm::vec3(1.0f)) {
        GameObject& o = world.createObject("Dropped");
        // Each drop within a test gets its own spot, at x = 10, 20, 30 and so on, because the
        // bodies dropped earlier stay in the world and would be in the way.
        o.transform().setPosition({10.0f + 10.0f * static_cast<float>(drops++), 3, -10});
        o.transform().setLocalScale(scale);
        // Scale and shape are set before the body is added, so the body never falls with the
        // default shape.
        setup(o.addComponent<C>());
        o.addComponent<RigidBody>();
        // 200 steps are 4 s, enough to fall 3 m and settle. The height returned is that of the
        // object's origin, not of the shape's lowest point.
        step(200);
        return o.transform().position().y;
    }
    // Counts the drops of the current test only, as GoogleTest makes a new fixture for each one.
    int drops = 0;
};

TEST_F(ColliderTest, ShapesRestAtTheirSize) {
    EXPECT_NEAR(restHeight<SphereCollider>([](SphereCollider& s) { s.setRadius(0.7f); }), 0.7f, 0.02f);
    // The height is 0.4 * 2 = 0.8 after scaling, so the box rests at half of that, 0.4.
    EXPECT_NEAR(restHeight<BoxCollider>([](BoxCollider& b) { b.setSize({1, 0.4f, 1}); }, {2, 2, 2}), 0.4f, 0.02f)
        << "the object's scale scales the box";
    // Raising the shape by half its height puts its underside level with the object's origin,
    // which then comes down to the ground.
    EXPECT_NEAR(restHeight<BoxCollider>([](BoxCollider& b) { b.setCenter({0, 0.5f, 0}); }), 0.0f, 0.02f)
        << "the centre offsets the shape from the object";
    // Lying down, the capsule rests at its radius of 0.3; standing on its end it would rest at
    // 1.0, half its height.
    EXPECT_NEAR(restHeight<CapsuleCollider>([](CapsuleCollider& c) {
                    c.setRadius(0.3f);
                    c.setHeight(2.0f);
                    c.setDirection(0);
                }),
                0.3f, 0.02f)
        << "a capsule along X lies on its side";
    // Eight corners of a slab 0.5 m thick and no triangles: a convex mesh needs only its vertices.
    EXPECT_NEAR(restHeight<MeshCollider>([](MeshCollider& m) {
                    m.setConvex(true);
                    m.setVertices({{-1, -0.25f, -1}, {1, -0.25f, -1}, {-1, -0.25f, 1}, {1, -0.25f, 1},
                                   {-1, 0.25f, -1}, {1, 0.25f, -1}, {-1, 0.25f, 1}, {1, 0.25f, 1}});
                }),
                0.25f, 0.03f);
}

TEST_F(ColliderTest, StandingCapsuleKeepsItsHeight) {
    GameObject& pole = world.createObject("Pole");
    pole.transform().setPosition({-5, 1, -5});
    auto& capsule = pole.addComponent<CapsuleCollider>();
    capsule.setRadius(0.25f);
    capsule.setHeight(2.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({-5, 5, -5}, {0, -1, 0}, 10, hit));
    // The height includes the round caps: 1 + 2 / 2 = 2. If the caps came on top of it, the ray
    // would hit at 2.25.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    LogCapture log;
    // The valid axes are 0 to 2. A value outside is logged and ignored, which leaves the default
    // 1, the upright axis.
    capsule.setDirection(3);
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_TRUE(log.contains("direction"));
}

TEST_F(ColliderTest, SceneFieldsSetUpCollidersAndBodiesByName) {
    registerPhysicsClasses();
    const ClassRegistry& registry = ClassRegistry::instance();
    // The field setters take a context for looking up object references. None of the fields set
    // here is a reference, so a context that refuses every lookup is enough.
    struct NoRefs final : RefContext {
        GameObject* resolve(std::string_view, std::string& error) const override { return error = "none", nullptr; }
        std::string pathOf(const GameObject& o) const override { return o.name(); }
    } refs;
    GameObject& o = world.createObject("FromScene");
    o.transform().setPosition({0, 20, 30});
    // Adds a component through its registry entry and sets the given fields by name. A failed
    // ASSERT inside leaves only this lambda, so the test goes on with the next component.
    auto set = [&](const char* type, const Json& fields) {
        const ClassDesc* desc = registry.find(type);
        ASSERT_NE(desc, nullptr) << type;
        Component& c = desc->addTo(o);
        for (const auto& [name, value] : fields.items()) {
            const FieldDesc* field = desc->findField(name);
            ASSERT_NE(field, nullptr) << type << "." << name;
            std::string error;
            EXPECT_TRUE(field->set(c, value, refs, error)) << type << "." << name << ": " << error;
        }
    };
    set("BoxCollider", {{"center", {0, 0, 0}}, {"size", {2, 2, 2}}, {"isTrigger", false}});
    set("SphereCollider", {{"center", {0, 2, 0}}, {"radius", 0.5}, {"isTrigger", true}});
    set("CapsuleCollider", {{"radius", 0.2}, {"height", 1}, {"direction", 2}});
    set("MeshCollider", {{"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {"triangles", {0, 1, 2}}, {"convex", true}});
    set("RigidBody", {{"mass", 5},
                      {"isKinematic", false},
                      {"useGravity", false},
                      {"drag", 0.5},
                      {"angularDrag", 0.1},
                      {"centerOfMass", {0, -0.2, 0}}});
    RigidBody& body = *o.getComponent<RigidBody>();
    EXPECT_EQ(body.mass(), 5.0f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(body.centerOfMass(), glm::vec3(0, -0.2f, 0));
    EXPECT_TRUE(o.getComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(o.getComponent<MeshCollider>()->triangles(), std::vector<int>({0, 1, 2}));
    // The box was added before the body, so the body has to pick up colliders that were already on
    // its object.
    EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), &body);
    RaycastHit hit;
    // The trigger sphere spans 21.5 to 22.5, right in the ray's path, and must be skipped; the box
    // on the object at y = 20 ends at 21.
    ASSERT_TRUE(physics.raycast({0, 30, 30}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.body, &body);
    EXPECT_NEAR(hit.point.y, 21.0f, 0.02f) << "the 2 m box and the hull's margin, not the trigger sphere above";
    const FieldDesc* size = registry.find("BoxCollider")->findField("size");
    EXPECT_EQ(size->get(*o.getComponent<BoxCollider>(), refs), Json({2.0, 2.0, 2.0}));
}

struct BadMesh {
    const char* name;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    const char* message;
};

void PrintTo(const BadMesh& c, std::ostream* os) { *os << c.name; }

class BadMeshTest : public PhysicsScene, public ::testing::WithParamInterface<BadMesh> {};

// The faulty mesh hangs between the ray's start and the ground, so hitting the ground shows that
// it has no shape.
TEST_P(BadMeshTest, LogsAndHasNoShape) {
    LogCapture log;
    GameObject& o = world.createObject("Broken");
    o.transform().setPosition({50, 5, 50});
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.setVertices(GetParam().vertices);
    mesh.setTriangles(GetParam().triangles);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({50, 10, 50}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object, &ground);
    // Read after the ray, so it does not matter whether the fault is reported by a setter or when
    // the shape is first needed.
    EXPECT_TRUE(log.contains(GetParam().message)) << ::testing::PrintToString(log.lines());
    // The message names the object, so that the faulty mesh can be found in a scene.
    EXPECT_TRUE(log.contains("Broken"));
    // A step must also cope with a collider that has no shape.
    step();

    // The triangles go in first, while the old vertices are still there. In the NoVertices case
    // the data is therefore faulty once more for a moment, and that must not stop the next setter
    // from making the shape.
    mesh.setTriangles({0, 1, 2});
    mesh.setVertices({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}});
    ASSERT_TRUE(physics.raycast({50, 10, 50}, {0, -1, 0}, 20, hit)) << "fixed data makes the shape";
    EXPECT_EQ(hit.object, &o);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, BadMeshTest,
    ::testing::Values(BadMesh{"NoVertices", {}, {}, "no vertices"},
                      BadMesh{"IndicesNotInThrees", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "multiple of 3"},
                      BadMesh{"IndexOutOfRange", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "outside"},
                      BadMesh{"NegativeIndex", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}, "outside"},
                      BadMesh{"NotFinite", {{0, std::nanf(""), 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, TriangleMeshOnABodyCollidesAsItsHull) {
    LogCapture log;
    GameObject& o = world.createObject("Slab");
    o.transform().setPosition({0, 3, -10});
    auto& mesh = o.addComponent<MeshCollider>();
    // A closed pyramid with its base 0.5 below the origin, so its hull rests at 0.5 when it lands
    // flat.
    mesh.setVertices({{-1, -0.5f, -1}, {1, -0.5f, -1}, {0, -0.5f, 1}, {0, 0.5f, 0}});
    mesh.setTriangles({0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    o.addComponent<RigidBody>();
    step(200);
    // The mesh was not marked convex, so the change to a hull on a moving body is reported and not
    // made silently.
    EXPECT_TRUE(log.contains("convex hull"));
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);
}

TEST_F(ColliderTest, PhysicsWorldTakesInObjectsThatWereActiveBeforeIt) {
    World other;
    GameObject& floor = other.createObject("Floor");
    floor.addComponent<BoxCollider>().setSize({10, 1, 10});
    GameObject& box = other.createObject("Box");
    box.transform().setPosition({0, 3, 0});
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>();
    {
        // Floor, box and body were all added while the world had no physics, so the constructor
        // has to find and take in what already exists.
        PhysicsWorld late(other);
        EXPECT_EQ(PhysicsWorld::of(other), &late);
        for (int i = 0; i < 150; ++i) other.frame(0.02f);
        // The floor's top is at 0.5, and half the default box adds another 0.5.
        EXPECT_NEAR(box.transform().position().y, 1.0f, 0.03f);
        LogCapture log;
        // A second physics world for the same world is reported and does not replace the first. It
        // is also destroyed first, and must not disturb the first one by that.
        PhysicsWorld second(other);
        EXPECT_TRUE(log.contains("one physics world"));
        EXPECT_EQ(PhysicsWorld::of(other), &late);
    }
    EXPECT_EQ(PhysicsWorld::of(other), nullptr);
    box.setActive(false);  // the components outlive their physics world safely
    box.setActive(true);
    // Frames must still run with no physics world attached.
    other.frame(0.02f);
}

}  // namespace

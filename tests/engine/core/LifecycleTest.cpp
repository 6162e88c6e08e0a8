// Callback order on creation, activation, deactivation and destruction; find and instantiate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives a World through scene loads, frames, activation changes, destruction and copying, and
// compares the callbacks its components receive with the expected order. Recorder appends its
// label and the callback's name to this one list, and the tests match the list whole, so a
// missing, extra or swapped callback fails. The fixture empties the list before a test starts.
// Tests whose setup already causes callbacks empty it again, so that what they compare comes from
// the step under test.
std::vector<std::string> calls;

// The label is read when a callback runs, not when the component is made. A callback that runs
// before the label is assigned is therefore logged under the default "r".
struct Recorder : Behaviour {
    std::string label = "r";
    int value = 0;
    // Gives the instantiate test a reference to follow, both to an object inside the copied tree
    // and to one outside it.
    Ref<GameObject> partner;
    // The fields named here are the ones the instantiate test finds again in the copy. The label
    // is among them, so a copy logs under the same label as its source.
    static void describe(ClassInfo<Recorder>& c) {
        c.field("label", &Recorder::label);
        c.field("value", &Recorder::value);
        c.field("partner", &Recorder::partner);
    }
    void awake() override { calls.push_back(label + ".awake"); }
    void onEnable() override { calls.push_back(label + ".onEnable"); }
    void start() override { calls.push_back(label + ".start"); }
    void update() override { calls.push_back(label + ".update"); }
    void onDisable() override { calls.push_back(label + ".onDisable"); }
    void onDestroy() override { calls.push_back(label + ".onDestroy"); }
    void onApplicationPause(bool paused) override { calls.push_back(label + (paused ? ".paused" : ".resumed")); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Runs before each test, so Recorder is added to the one shared registry again and again, and
    // add has to accept a class it already holds. The list is global and would otherwise carry
    // over from the test before.
    void SetUp() override {
        ClassRegistry::instance().add<Recorder>("Recorder");
        calls.clear();
    }
    // On an active object in the running scene, awake and onEnable run inside addComponent, before
    // the label below is assigned. They are logged as "r.awake" and "r.onEnable" whatever label is
    // passed, which is one reason callers clear the list before comparing.
    Recorder& make(const std::string& label, GameObject* parent = nullptr, Scene* scene = nullptr) {
        auto& r = world.createObject(label, parent, scene).addComponent<Recorder>();
        r.label = label;
        return r;
    }
    World world;
};

// Objects made in a scene that is not yet switched to get no callbacks. The switch then wakes
// them, parent before child, with awake and onEnable paired per object. The frame that follows
// runs both starts before the first update.
TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
    Scene& scene = world.createScene("Test", 0);
    GameObject& a = world.createObject("a", nullptr, &scene);
    a.addComponent<Recorder>().label = "a";
    // No scene is passed here: b goes under a, and the empty list below shows that it waits for
    // the switch just as its parent does.
    GameObject& b = world.createObject("b", &a);
    b.addComponent<Recorder>().label = "b";
    EXPECT_TRUE(calls.empty()) << "nothing runs while a scene is being built";

    world.switchToScene(scene);
    world.frame(1.0f / 60);
    EXPECT_THAT(calls, ElementsAre("a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update",
                                   "b.update"));
}

TEST_F(LifecycleTest, ActivationIsImmediateAndAwakeRunsOnce) {
    Recorder& r = make("r");
    // Deactivated before the first frame, so awake has run but start has not. That lets the last
    // check show that a pending start also waits while the object is inactive.
    r.gameObject().setActive(false);
    world.frame(0.016f);
    calls.clear();

    r.gameObject().setActive(true);
    EXPECT_THAT(calls, ElementsAre("r.onEnable")) << "awake already ran on creation";
    r.gameObject().setActive(false);
    EXPECT_THAT(calls, ElementsAre("r.onEnable", "r.onDisable"));
    world.frame(0.016f);
    EXPECT_THAT(calls, ElementsAre("r.onEnable", "r.onDisable")) << "no start or update while inactive";
}

// An object is active in the hierarchy when its own flag and those of its ancestors are set.
// Switching a parent changes what its children report but leaves their own flags alone.
TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndTheirOwnFlagSurvives) {
    Recorder& parent = make("p");
    Recorder& child = make("c", &parent.gameObject());
    // The child goes off by its own flag while the parent is still on, so switching the parent
    // back on must not wake it.
    child.gameObject().setActive(false);
    parent.gameObject().setActive(false);
    calls.clear();

    parent.gameObject().setActive(true);
    EXPECT_THAT(calls, ElementsAre("p.onEnable")) << "an inactive child stays inactive";
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    child.gameObject().setActive(true);
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
    parent.gameObject().setActive(false);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Recorder& r = make("r");
    // The handle does not keep the object alive. It lets the test ask about the object after the
    // plain reference r has become invalid.
    const Ref<GameObject> ref(r.gameObject());
    // Uses up the first frame, with its start, so that the list compared below begins with update.
    world.frame(0.016f);
    calls.clear();

    world.destroy(r.gameObject());
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // An object marked for destruction still gets its update in this frame. onDisable and
    // onDestroy follow when the frame ends, and r must not be used after that.
    world.frame(0.016f);
    EXPECT_THAT(calls, ElementsAre("r.update", "r.onDisable", "r.onDestroy"));
    EXPECT_FALSE(ref) << "a handle to a destroyed object reads as gone";
}

// The find call takes a bare name or a path with slashes, and both forms pass over inactive
// objects. Inner's own flag stays set here, so it is the parent's state that hides it.
TEST_F(LifecycleTest, FindSeesActiveObjectsOnly) {
    Recorder& top = make("Top");
    make("Inner", &top.gameObject());
    EXPECT_NE(world.find("Inner"), nullptr);
    EXPECT_NE(world.find("Top/Inner"), nullptr);
    // Both objects carry a Recorder, and the parent's is the one returned.
    EXPECT_EQ(world.findObjectOfType<Recorder>(), &top);
    top.gameObject().setActive(false);
    EXPECT_EQ(world.find("Inner"), nullptr);
    EXPECT_EQ(world.find("Top/Inner"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.findByPath("Top/Inner"), nullptr) << "a path lookup sees inactive objects";
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeWithFieldValuesAndInnerReferences) {
    Recorder& root = make("Car");
    Recorder& wheel = make("Wheel", &root.gameObject());
    GameObject& outside = world.createObject("Outside");
    root.value = 7;
    // This target lies inside the tree, so the copy's reference has to be redirected to the copied
    // wheel.
    root.partner = &wheel.gameObject();
    // This target lies outside the tree, so the copy has to keep pointing at the same object.
    wheel.partner = &outside;
    root.gameObject().transform().setLocalPosition({1, 2, 3});
    calls.clear();

    GameObject* copy = world.instantiate(root.gameObject());
    ASSERT_NE(copy, nullptr);
    auto* copyRoot = copy->getComponent<Recorder>();
    auto* copyWheel = copy->transform().child(0)->gameObject().getComponent<Recorder>();
    EXPECT_EQ(copyRoot->value, 7);
    EXPECT_EQ(copyRoot->partner.get(), &copyWheel->gameObject()) << "references inside the tree point into the copy";
    EXPECT_EQ(copyWheel->partner.get(), &outside) << "references outside the tree stay";
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    // The callbacks ran inside instantiate, without a frame. They carry the copied labels, so
    // field values are in place before awake is called.
    EXPECT_THAT(calls, ElementsAre("Car.awake", "Car.onEnable", "Wheel.awake", "Wheel.onEnable"));
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveASceneSwitch) {
    Recorder& keeper = make("Keeper");
    Recorder& local = make("Local");
    // Has to come before the switch, which destroys the objects left in the old scene.
    world.dontDestroyOnLoad(keeper.gameObject());
    // The switch makes the reference local invalid, so its fate can be read only through a handle.
    const Ref<GameObject> keeperRef(keeper.gameObject()), localRef(local.gameObject());

    world.switchToScene(world.createScene("Next", 1));
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    EXPECT_EQ(world.find("Keeper"), keeperRef.get());
    EXPECT_EQ(world.findObjectOfType<Recorder>(), &keeper);
}

// The first root takes itself out of the scene during its own awake, while the scene is still
// waking its roots. A plain loop by index would then step over the root that moves into its place,
// so the test checks that next is still woken.
TEST_F(LifecycleTest, ARootThatSurvivesLoadsFromItsAwakeSkipsNoOtherRoot) {
    // Logs nothing itself, which leaves the list to the Recorder on the other root.
    struct Keeper : Behaviour {
        static void describe(ClassInfo<Keeper>&) {}
        void awake() override { world().dontDestroyOnLoad(gameObject()); }
    };
    ClassRegistry::instance().add<Keeper>("Keeper");
    Scene& scene = world.createScene("Next", 1);
    world.createObject("keeper", nullptr, &scene).addComponent<Keeper>();
    GameObject& next = world.createObject("next", nullptr, &scene);
    next.addComponent<Recorder>().label = "next";
    world.switchToScene(scene);
    EXPECT_TRUE(next.activeInHierarchy());
    EXPECT_THAT(calls, ElementsAre("next.awake", "next.onEnable"));
    EXPECT_NE(world.find("keeper"), nullptr);
}

TEST_F(LifecycleTest, ThePauseNoticeReachesActiveEnabledComponentsOncePerChange) {
    Recorder& keeper = make("keeper");
    world.dontDestroyOnLoad(keeper.gameObject());
    make("a");
    // Inactive object with an enabled component: it must not be told.
    make("hidden").gameObject().setActive(false);
    // Active object with a disabled component: it must not be told either.
    make("off").setEnabled(false);
    calls.clear();

    world.setApplicationPaused(true);
    // The state is already paused, so this call must add no second notice.
    world.setApplicationPaused(true);  // focus loss, then minimise
    EXPECT_TRUE(world.applicationPaused());
    world.setApplicationPaused(false);
    EXPECT_THAT(calls, ElementsAre("keeper.paused", "a.paused", "keeper.resumed", "a.resumed"));
}

// The update of one component adds an object and marks its own for destruction, so the set of
// objects changes while the world is going through it.
TEST_F(LifecycleTest, CallbacksMayDestroyAndCreateDuringUpdate) {
    struct Spawner : Behaviour {
        static void describe(ClassInfo<Spawner>&) {}
        void update() override {
            world().createObject("spawned").addComponent<Recorder>().label = "s";
            world().destroy(gameObject());
        }
    };
    ClassRegistry::instance().add<Spawner>("Spawner");
    world.createObject("spawner").addComponent<Spawner>();
    make("r");
    world.frame(0.016f);
    // The spawner went at the end of the first frame. This second frame runs without it and with
    // the object it created.
    world.frame(0.016f);
    EXPECT_EQ(world.find("spawner"), nullptr);
    EXPECT_NE(world.find("spawned"), nullptr);
}

}  // namespace

// Trigger enter / exit and collision enter: both objects hear of each contact, once, with the
// other object (the body's object for a compound), and activation changes follow the rules.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ContactTest : public PhysicsScene {
protected:
    // The object must have a ContactLog, as the result is dereferenced unchecked. An entry is the
    // kind of event followed by the name and tag of the other object, for example "enter
    // Gate/Checkpoint".
    static std::vector<std::string>& log(GameObject& o) { return o.getComponent<ContactLog>()->events; }
    /// A car floating at trigger height, gravity off.
    GameObject& floatingCar(const std::string& name, const glm::vec3& position) {
        // Gravity goes off before any step has run, so the car stays at the given height and meets
        // just what it is placed in or driven into.
        GameObject& car = addCar(name, position);
        bodyOf(car).setUseGravity(false);
        return car;
    }
};

TEST_F(ContactTest, DrivingThroughATriggerGivesOneEnterAndOneExitOnBothObjects) {
    GameObject& car = floatingCar("Car", {8, 2, 0});
    bodyOf(car).setVelocity({10, 0, 0});
    // 150 steps are 3 s, so at 10 m/s the car gets from x = 8 to about 38, well past the trigger
    // around x = 20.
    step(150);
    EXPECT_GT(car.transform().position().x, 26.0f) << "a trigger does not stop the car";
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player", "exit Car/Player"));
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "exit Gate/Checkpoint"));
}

TEST_F(ContactTest, DeactivatingInsideGivesNoExitAndReactivatingGivesAFreshEnter) {
    GameObject& car = floatingCar("Car", {20, 2, 0});
    // Several steps with the same overlap, so an enter repeated in each step would show up here.
    step(3);
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player"));
    car.setActive(false);
    step(3);
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player")) << "no exit for a deactivated object";
    car.setActive(true);
    // setActive itself calls no contact callback; the overlap is found and reported by the step.
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player")) << "the enter comes with the next step";
    step();
    // The two enters follow each other without an exit, so code that counts the objects inside a
    // trigger cannot rely on pairs.
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player", "enter Car/Player"));
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "enter Gate/Checkpoint"));
}

TEST_F(ContactTest, DisablingTheColliderOrTheTriggerBehavesLikeDeactivation) {
    GameObject& car = floatingCar("Car", {20, 2, 0});
    step();
    car.getComponent<BoxCollider>()->setEnabled(false);
    step(2);
    car.getComponent<BoxCollider>()->setEnabled(true);
    step();
    trigger.getComponent<BoxCollider>()->setEnabled(false);
    step(2);
    trigger.getComponent<BoxCollider>()->setEnabled(true);
    step();
    // One enter for the first meeting, one after the car's collider came back and one after the
    // trigger's did. Neither switching off adds an exit.
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "enter Gate/Checkpoint", "enter Gate/Checkpoint"));
}

/// What happens to a static trigger while its object is inactive, and what the car it comes
/// back around hears in the step after.
struct WhileOff {
    const char* name;
    // Runs while the trigger's object is inactive, so its changes have to be picked up when the
    // object returns.
    std::function<void(GameObject& trigger)> change;
    // The car's whole log at the end, including the enter from before the trigger was switched
    // off.
    std::vector<std::string> carHears;
};

class StaticComingBackTest : public ContactTest, public ::testing::WithParamInterface<WhileOff> {};

TEST_P(StaticComingBackTest, MeetsWhatItOverlapsAsItIsNow) {
    // The offset along Z matters for the cases that make the trigger smaller: 4 m wide it reaches
    // z = 2 and holds part of the car, but 0.4 m wide it ends at z = 0.2 and misses it.
    GameObject& car = floatingCar("Car", {20, 2, 2.5f});  // its back half in the 4 m trigger
    step();
    trigger.setActive(false);
    GetParam().change(trigger);
    step(2);
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint")) << "an inactive trigger meets nothing";
    trigger.setActive(true);
    step();
    // A trigger that comes back away from the car gives no exit either, since the overlap ended
    // silently when the trigger was switched off.
    EXPECT_EQ(log(car), GetParam().carHears);
}

// What the car logs at each new meeting; a case listing it twice expects a second meeting after
// the return.
const std::string enter = "enter Gate/Checkpoint";

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticComingBackTest,
    ::testing::Values(
        WhileOff{"Unchanged", [](GameObject&) {}, {enter, enter}},
        WhileOff{"MovedAway",
                 [](GameObject& t) {
                     t.transform().setPosition({100, 2, 0});
                 },
                 {enter}},
        WhileOff{"MovedAwayAndBack",
                 [](GameObject& t) {
                     t.transform().setPosition({100, 2, 0});
                     // Ends where it began, so it must count as still overlapping, however many
                     // moves were made in between.
                     t.transform().setPosition({20, 2, 0});
                 },
                 {enter, enter}},
        WhileOff{"Shrunk", [](GameObject& t) { t.transform().setLocalScale(glm::vec3(0.1f)); }, {enter}},
        WhileOff{"Resized", [](GameObject& t) { t.getComponent<BoxCollider>()->setSize(glm::vec3(0.4f)); }, {enter}},
        WhileOff{"CentreMoved",
                 [](GameObject& t) {
                     // Moves the box to z = -8 to -4 while the object stays put, so comparing the
                     // object's transform alone would not notice the change.
                     t.getComponent<BoxCollider>()->setCenter({0, 0, -6});
                 },
                 {enter}},
        WhileOff{"MadeSolid", [](GameObject& t) { t.getComponent<BoxCollider>()->setIsTrigger(false); }, {enter, "hit Gate/Checkpoint"}}),
    [](const ::testing::TestParamInfo<WhileOff>& info) { return std::string(info.param.name); });

TEST_F(ContactTest, BodiesMeetStaticsOneAfterAnotherWhicheverCameFirst) {
    // Each meeting of a body and a static starts afresh once the last one has ended: for a body
    // of one part or of three, and a static made before or after the body.
    auto post = [this](const std::string& name, float x) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.transform().setPosition({x, 2, 0});
        o.addComponent<BoxCollider>();
        o.addComponent<ContactLog>();
        return o;
    };
    // Turns the car's long side into the direction of travel, so that it meets the posts end on.
    const glm::quat alongX = Transform::quatFromEuler({0, 90, 0});
    GameObject& before = post("Before", -20);
    GameObject& car = floatingCar("Car", {-12, 2, 0});
    car.transform().setRotation(alongX);
    bodyOf(car).setVelocity({-6, 0, 0});
    // In 2 s at 6 m/s a free car would get from x = -12 to -24, so staying above -20 shows that
    // the post held it.
    step(100);
    EXPECT_GT(car.transform().position().x, -20.0f) << "the post stops the car";

    // Made once the car's body already exists, the other way round from the first post.
    GameObject& after = post("After", 40);
    // Takes the car away from the first post, which ends that contact. The run is the same length
    // as before: 32 + 12 = 44 would pass the post at 40.
    bodyOf(car).teleport({32, 2, 0}, alongX);
    bodyOf(car).setVelocity({6, 0, 0});
    step(100);
    EXPECT_LT(car.transform().position().x, 40.0f) << "the post made after the car stops it";
    EXPECT_THAT(log(car), ElementsAre("hit Before/Untagged", "hit After/Untagged"));
    EXPECT_THAT(log(after), ElementsAre("hit Car/Player"));

    GameObject& cart = world.createObject("Cart");
    cart.transform().setPosition({-12, 2, 0});
    cart.addComponent<ContactLog>();
    // Three 1 m boxes with gaps of 0.2 m, all children of the cart, so that one body is made of
    // several colliders.
    for (const float x : {-1.2f, 0.0f, 1.2f})
        world.createObject("Part", &cart).addComponent<BoxCollider>().transform().setLocalPosition({x, 0, 0});
    RigidBody& cartBody = cart.addComponent<RigidBody>();
    cartBody.setUseGravity(false);
    cartBody.setVelocity({-6, 0, 0});
    step(100);
    EXPECT_GT(cart.transform().position().x, -20.0f) << "the post stops the cart";
    // One entry although the body has three colliders, and it is on the cart, which has no
    // collider of its own.
    EXPECT_THAT(log(cart), ElementsAre("hit Before/Untagged"));
    // The first post had lost contact with the car, so the cart counts as a new meeting and adds
    // one more entry.
    EXPECT_THAT(log(before), ElementsAre("hit Car/Player", "hit Cart/Untagged"));
}

TEST_F(ContactTest, BodyAsleepInsideATriggerStaysInside) {
    GameObject& car = addCar("Car", {20, 0.76f, 0});
    // 6 s are enough for the car to settle and fall asleep. Sleeping must not be taken for
    // leaving: the log keeps its single enter and gets no exit.
    step(300);
    EXPECT_TRUE(bodyOf(car).isSleeping());
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player"));
}

TEST_F(ContactTest, MovingATriggerAwayGivesAnExit) {
    GameObject& car = floatingCar("Car", {20, 2, 0});
    step();
    // Unlike switching the trigger off, moving it leaves both objects active, so the end of the
    // overlap is reported.
    trigger.transform().setPosition({100, 2, 0});
    step();
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "exit Gate/Checkpoint"));
}

TEST_F(ContactTest, MovingATriggersParentMovesTheTrigger) {
    GameObject& car = floatingCar("Car", {100, 2, 0});
    GameObject& holder = world.createObject("Holder");
    trigger.transform().setParent(&holder.transform());
    step();
    // The holder is at the origin, so the new parent leaves the trigger at x = 20, far from the
    // car at x = 100.
    EXPECT_TRUE(log(car).empty());
    holder.transform().setPosition({80, 0, 0});  // carries the trigger from x = 20 onto the car
    step();
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint"));
}

TEST_F(ContactTest, ResizingATriggerThatStillOverlapsGivesNoEvent) {
    floatingCar("Car", {20, 2, 0});
    step();
    // The shape changes from 4 m to 6 m around the same car. If the contact were dropped and found
    // again, the log would show an extra exit or enter.
    trigger.getComponent<BoxCollider>()->setSize({6, 6, 6});
    step(3);
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player"));
    trigger.getComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    // The small box now spans y = 3.65 to 4.15 and z = 2.75 to 3.25, clear of the car. Size and
    // place change before a single step, which gives one exit.
    trigger.transform().setPosition({20, 3.9f, 3});
    step();
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player", "exit Car/Player"));
}

TEST_F(ContactTest, HittingTheTaggedBoxGivesOneCollisionEnterOnBothObjects) {
    GameObject& car = addCar("Car", {-12, 0.76f, 0});
    car.transform().setEulerAngles({0, 90, 0});  // long side along X
    // Lets the car touch down first, so that the ground is the first entry and the crate the
    // second.
    step(5);
    EXPECT_THAT(log(car), ElementsAre("hit Ground/Untagged"));
    bodyOf(car).setVelocity({-6, 0, 0});
    step(100);
    EXPECT_GT(car.transform().position().x, -20.0f) << "the crate stops the car";
    // The car goes on resting on the ground throughout the drive, and that lasting contact must
    // not be reported again.
    EXPECT_THAT(log(car), ElementsAre("hit Ground/Untagged", "hit Crate/Obstacle"));
    EXPECT_THAT(log(crate), ElementsAre("hit Car/Player"));
}

TEST_F(ContactTest, ColliderOnAChildReportsTheBodyObject) {
    // The car root has the body; its shell and a sensor trigger are children.
    GameObject& car = world.createObject("Car");
    car.setTag("Player");
    car.transform().setPosition({8, 2, 0});
    car.addComponent<ContactLog>();
    GameObject& shell = world.createObject("Shell", &car);
    // The shell's tag differs from the car's, so a report that used the collider's own object
    // would read differently.
    shell.setTag("Untagged");
    shell.transform().setLocalPosition({0, 0.2f, 0});
    shell.addComponent<BoxCollider>().setSize({2, 1, 4});
    shell.addComponent<ContactLog>();
    GameObject& sensor = world.createObject("Sensor", &car);
    // With the car at y = 2 the sensor spans 0.15 to 0.65 and passes through the gate as well,
    // which gives the check of two triggers something to test.
    sensor.transform().setLocalPosition({0, -1.6f, 0});
    auto& sensorBox = sensor.addComponent<BoxCollider>();
    sensorBox.setSize({1, 0.5f, 1});
    sensorBox.setIsTrigger(true);
    sensor.addComponent<ContactLog>();
    RigidBody& body = car.addComponent<RigidBody>();
    body.setUseGravity(false);
    // The collider is on a child and was added before the body, yet it has to find the body on its
    // parent.
    EXPECT_EQ(shell.getComponent<BoxCollider>()->attachedRigidbody(), &body);

    body.setVelocity({10, 0, 0});
    step(150);
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player", "exit Car/Player"));
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "exit Gate/Checkpoint"));
    EXPECT_THAT(log(shell), IsEmpty()) << "a compound reports on its body's object";

    EXPECT_THAT(log(sensor), IsEmpty()) << "triggers do not meet triggers";

    // The sensor pokes below the car: driving it into the crate's top is a trigger contact.
    body.teleport({-20, 2.3f, 3}, glm::quat(1, 0, 0, 0));
    // The sensor now spans y = 0.45 to 0.95 and reaches into the crate, whose top is at 1, while
    // the shell's underside at 2.0 passes above it. In one second the car goes from z = 3 to -7,
    // over the crate and out again.
    body.setVelocity({0, 0, -10});
    step(50);
    EXPECT_THAT(log(sensor), ElementsAre("enter Crate/Obstacle", "exit Crate/Obstacle"));
    // The crate is solid, but the sensor is a trigger, so it hears an enter and an exit and no
    // hit, and the name given is that of the body's object.
    EXPECT_THAT(log(crate), ElementsAre("enter Car/Player", "exit Car/Player"));
    // The root hears the contacts of both children: the gate through the shell, the crate through
    // the sensor.
    EXPECT_THAT(log(car), ElementsAre("enter Gate/Checkpoint", "exit Gate/Checkpoint", "enter Crate/Obstacle",
                                      "exit Crate/Obstacle"));
}

/// On its first trigger enter: deactivates one object, destroys another, creates a body.
struct Meddler : Component {
    // Both pointers must be set before the first enter, as they are used unchecked.
    GameObject* toDeactivate = nullptr;
    GameObject* toDestroy = nullptr;
    bool done = false;
    void onTriggerEnter(GameObject&) override {
        if (done) return;
        // Set before the changes below, so that further enters, such as the one for the new body,
        // do not repeat them.
        done = true;
        toDeactivate->setActive(false);
        // C is destroyed while its own enter is still to come, and the test expects that enter in
        // the same step all the same.
        world().destroy(*toDestroy);
        GameObject& late = world().createObject("Late");
        // Inside the trigger, so the new body is due for an enter, but in a later step than the
        // one now handing out events.
        late.transform().setPosition({20, 3, 0});
        late.addComponent<SphereCollider>();
        late.addComponent<RigidBody>().setUseGravity(false);
    }
};

TEST_F(ContactTest, CallbacksMayDeactivateDestroyAndCreate) {
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    GameObject& c = world.createObject("C");
    for (auto [o, z] : {std::pair{&a, -1.5f}, {&b, 0.0f}, {&c, 1.5f}}) {
        // The spheres are 1.5 m apart with a radius of 0.4, so they are all in the trigger without
        // touching each other and log no hits.
        o->transform().setPosition({20, 2, z});
        o->addComponent<SphereCollider>().setRadius(0.4f);
        o->addComponent<RigidBody>().setUseGravity(false);
    }
    auto& meddler = trigger.addComponent<Meddler>();
    meddler.toDeactivate = &b;
    meddler.toDestroy = &c;
    // All three enters fall into this one step, so the first callback changes the world while the
    // others are still waiting.
    step();
    EXPECT_THAT(log(trigger), ElementsAre("enter A/Untagged", "enter C/Untagged"))
        << "events are in creation order; B left the world before its turn";
    step(3);
    EXPECT_THAT(log(trigger), ElementsAre("enter A/Untagged", "enter C/Untagged", "enter Late/Untagged"))
        << "no exit for the destroyed object";
    b.setActive(true);
    // B was switched off before its enter was delivered, so this is the first time the trigger
    // hears of it.
    step();
    EXPECT_THAT(log(trigger).back(), "enter B/Untagged");
}

TEST_F(ContactTest, KinematicBodyEntersTriggersButStaticsDoNot) {
    GameObject& car = addCar("Car", {8, 2, 0});
    bodyOf(car).setKinematic(true);
    GameObject& staticBox = world.createObject("StaticBox");
    // Inside the trigger from the start and without a body; the log below must not mention it.
    staticBox.transform().setPosition({20, 0.5f, 1.5f});
    staticBox.addComponent<BoxCollider>();
    for (int i = 0; i < 50; ++i) {
        // A kinematic body follows its transform, so the car is carried 50 * 0.4 = 20 m, from x =
        // 8 to 28, through the trigger and out on the far side.
        car.transform().translate({0.4f, 0, 0});
        step();
    }
    EXPECT_THAT(log(trigger), ElementsAre("enter Car/Player", "exit Car/Player"));
}

}  // namespace

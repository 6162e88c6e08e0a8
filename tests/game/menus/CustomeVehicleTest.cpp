// The garage's camber slider: the shown car previews the unrounded angle, the store keeps the
// whole degrees for the car under "CurrentVehicle", and a level's wheel starts at that angle.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/carphysics/CarWheel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/menus/CustomeVehicle.h"
#include "game/menus/MainMenu.h"
#include "game/state/Keys.h"
#include "game/vehicle/CustomWheels.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

namespace keys = game::keys;

class CustomeVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PrefsStore::makeCurrent(&store);
        // The range must hold every angle the tests use, from -2.7 to 4.2, so that the slider
        // passes them on unclamped.
        slider.setMinValue(-10);
        slider.setMaxValue(10);
        rightWheel.transform().setLocalPosition({0.8f, 0, 1.2f});
        leftWheel.transform().setLocalPosition({-0.8f, 0, 1.2f});
        shownCar.addComponent<game::CustomWheels>().wheels = {&rightWheel, &leftWheel};
        // SelectedCar is static, so TearDown clears it before the car it points to is destroyed
        // with the world.
        game::MainMenu::SelectedCar = &shownCar;
    }
    void TearDown() override {
        game::MainMenu::SelectedCar = nullptr;
        engine::PrefsStore::makeCurrent(nullptr);
    }
    // Sets the value silently and then calls the handler directly, so each move is handled once
    // whatever listeners the slider has.
    void move(float value) {
        slider.setValueWithoutNotify(value);
        camber.SetFrontCambers(&slider);
    }
    // Roll is the rotation about the local z axis, converted from radians so that it compares
    // directly with the slider's degrees.
    float tilt(engine::GameObject& wheel) const { return glm::degrees(glm::roll(wheel.transform().localRotation())); }

    engine::PrefsStore store;
    // Declared before the references below, whose initializers create their objects in it.
    engine::World world;
    engine::GameObject& panel = world.createObject("CamberPanel");
    game::CustomeVehicle& camber = panel.addComponent<game::CustomeVehicle>();
    engine::Slider& slider = world.createObject("Camber", &panel).addComponent<engine::Slider>();
    engine::GameObject& shownCar = world.createObject("Car3");
    engine::GameObject& rightWheel = world.createObject("FrontRight", &shownCar);
    engine::GameObject& leftWheel = world.createObject("FrontLeft", &shownCar);
};

TEST_F(CustomeVehicleTest, PreviewShowsTheAngleAndTheStoreKeepsWholeDegreesCutTowardZero) {
    store.setInt(keys::CurrentVehicle, 3);
    struct Case {
        float slider;
        int stored;
    };
    // Rounding would store 3, -3 and -1 here, and flooring would turn -2.7 into -3; cutting toward
    // zero gives 2, -2 and 0.
    for (const Case c : {Case{2.7f, 2}, Case{-2.7f, -2}, Case{-0.9f, 0}}) {
        SCOPED_TRACE(c.slider);
        engine::LogCapture log;
        move(c.slider);
        EXPECT_NEAR(tilt(rightWheel), c.slider, 1e-4f) << "shown as given";
        // The left wheel leans the opposite way, so the pair stays mirrored.
        EXPECT_NEAR(tilt(leftWheel), -c.slider, 1e-4f);
        EXPECT_EQ(store.getInt(keys::camber(3)), c.stored);
        EXPECT_EQ(log.count(std::to_string(c.stored)), 1) << "the stored value is logged";
    }
    // The loop ended with 0 stored, so 2.7 is set again to give the level's wheel a value that
    // differs from zero.
    move(2.7f);
    engine::CarWheel& levelWheel = world.createObject("LevelWheel").addComponent<engine::CarWheel>();
    game::VehicleManagerScript::applyStoredCamber(levelWheel);
    EXPECT_EQ(levelWheel.camber, 2.0f) << "the level's wheel starts at the stored whole degrees";
}

TEST_F(CustomeVehicleTest, TheKeyFollowsTheSelectedCarNotTheShownOne) {
    // The shown object is named Car3 while the store selects 5, so the two possible sources of the
    // key disagree on purpose.
    store.setInt(keys::CurrentVehicle, 5);
    move(4.2f);
    move(-1.5f);
    EXPECT_EQ(store.getInt(keys::camber(5)), -1) << "only the last move stays";
    EXPECT_FALSE(store.hasKey(keys::camber(3)));
    EXPECT_NEAR(tilt(rightWheel), -1.5f, 1e-4f);
}

}  // namespace

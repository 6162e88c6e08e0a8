// The tuning panel, the camber slider, the game-services buttons, the arrows and the minimap
// as the scenes hold them, driven through their controls.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "game/services/GameServicesCenter.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/scenarios/menus/MenuFixture.h"
#include "tests/support/TempDir.h"

namespace {

using menu_test::MenuGame;
namespace keys = game::keys;

// Roll is the turn about the local z axis. Taking it from the local rotation keeps the orientation
// of the turntable and of the car out of the wheel angle the test compares.
float roll(const engine::GameObject& o) { return glm::degrees(glm::roll(o.transform().localRotation())); }

TEST(WorldScenes, GarageCamberPreviewsAndTheCityCarStartsAtTheStoredWholeDegrees) {
    // One directory serves both games, which is how the camber set in the garage reaches the city.
    // It is declared first so that it outlives them, and the inner block ends the menu game before
    // the city game opens the same store.
    const kerbside::test::TempDir data;
    {
        MenuGame menu({}, data.path());
        ASSERT_TRUE(menu.loaded()) << ::testing::PrintToString(menu.loadErrors());
        menu.frame();
        menu.click("Canvas/MainMenuPanel/Garage");
        menu.frame();
        auto* camber = menu.at("Canvas/SelectVehicle/CustomizeVehicle/Camber/Slider").getComponent<engine::Slider>();
        ASSERT_NE(camber, nullptr);
        camber->setValue(2.7f);
        EXPECT_NEAR(roll(menu.at("Turntable/Cars/Car0/Wheels/FrontRight")), 2.7f, 1e-4f) << "shown as given";
        // The two sides lean in mirror image, so the same slider value shows up here with the
        // opposite sign.
        EXPECT_NEAR(roll(menu.at("Turntable/Cars/Car0/Wheels/RearLeft")), -2.7f, 1e-4f);
        // The store keeps whole degrees: 2.7 goes in as 2, while the preview above still shows the
        // fraction.
        EXPECT_EQ(menu.stored(keys::camber(0)), 2);
        // Half a second of frames would expose anything that puts the stored 2 back on the wheel
        // after the slider has moved.
        menu.run(0.5);
        EXPECT_NEAR(roll(menu.at("Turntable/Cars/Car0/Wheels/FrontRight")), 2.7f, 1e-4f) << "the preview holds";
    }
    MenuGame city({}, data.path(), "City");
    ASSERT_TRUE(city.loaded());
    city.run(0.1);
    // A small whole number such as 2 is exact in a float, so no tolerance is needed.
    for (engine::CarWheel* wheel : game::VehicleManagerScript::SelectedCar->getComponent<engine::CarController>()->wheels())
        EXPECT_EQ(wheel->camber, 2.0f);
}

TEST(WorldScenes, MainMenuSignsInOnceAndItsButtonsOpenTheServiceScreens) {
    const kerbside::test::TempDir data;
    MenuGame menu({}, data.path());
    ASSERT_TRUE(menu.loaded());
    menu.run(0.1);
    EXPECT_EQ(menu.stored(keys::welcomeReward), 1) << "the menu games start after the bonus";
    // This reference is kept across the scene load below, so its list of screens covers both
    // visits to the menu.
    engine::GameServicesClient& client = menu.runtime().services().gameServices();
    EXPECT_TRUE(client.isSignedIn());
    EXPECT_TRUE(menu.click("Canvas/MainMenuPanel/Leaderboard"));
    EXPECT_TRUE(menu.click("Canvas/MainMenuPanel/Achievements"));
    using Kind = engine::ServiceScreen::Kind;
    EXPECT_EQ(client.state().screens,
              (std::vector<engine::ServiceScreen>{{Kind::Leaderboard, "kerbside_top_drivers"}, {Kind::Achievements, ""}}));

    // Held only to compare addresses after the reload; it is not dereferenced.
    game::GameServicesCenter* first = game::GameServicesCenter::instance.get();
    menu.arrive();
    menu.run(0.1);
    EXPECT_EQ(game::GameServicesCenter::instance.get(), first) << "one wrapper for the run";
    EXPECT_TRUE(menu.click("Canvas/MainMenuPanel/Leaderboard"));
    // Two screens from the first visit plus one from this click. A count of 2 would mean the
    // reloaded button reaches no handler, 4 that one click is handled twice.
    EXPECT_EQ(client.state().screens.size(), 3u) << "the buttons of the menu loaded again";
}

TEST(WorldScenes, CityTuningPanelOpensByItsControlAndTunesTheCar) {
    MenuGame city({}, std::nullopt, "City");
    ASSERT_TRUE(city.loaded()) << ::testing::PrintToString(city.loadErrors());
    city.run(0.1);
    engine::CarController* car = engine::CarController::playerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(city.shown("Canvas/TuningPanel"));
    EXPECT_TRUE(city.click("Canvas/HUD/Tune"));
    EXPECT_TRUE(city.shown("Canvas/TuningPanel"));
    EXPECT_TRUE(car->customizationMode());
    city.at("Canvas/TuningPanel/FrontCamber").getComponent<engine::Slider>()->setValue(-3.5f);
    city.at("Canvas/TuningPanel/GearShift").getComponent<engine::Slider>()->setValue(0.3f);
    city.at("Canvas/TuningPanel/Wheels").getComponent<engine::Slider>()->setValue(2.0f);
    EXPECT_EQ(car->wheels()[1]->camber, -3.5f);
    // The slider was asked for 0.3, yet the car must read 0.5: this value does not pass through
    // unchanged, unlike the camber, which arrives as -3.5.
    EXPECT_EQ(car->gearShiftingThreshold(), 0.5f);
    EXPECT_EQ(car->wheels()[0]->model->name(), "Rim2");
    EXPECT_TRUE(city.click("Canvas/TuningPanel/Close"));
    EXPECT_FALSE(city.shown("Canvas/TuningPanel"));
    EXPECT_FALSE(car->customizationMode());
}

TEST(WorldScenes, CityArrowsPointAtTheModeVolumesAndTheMapFollowsTheCar) {
    MenuGame city({}, std::nullopt, "City");
    ASSERT_TRUE(city.loaded());
    city.run(0.5);
    // The car starts facing north at (0, -130): the checkpoint volume 25 m ahead is on screen.
    EXPECT_FALSE(city.at("Canvas/Arrows/CheckPointsModeArrow").activeSelf());
    // Turned round, the camera behind it faces south: that volume is behind, its arrow at the
    // bottom border.
    engine::GameObject& carObject = *game::VehicleManagerScript::SelectedCar;
    // Only the heading changes, from 0 to 180 degrees at the same ground point, so the arrow
    // appears because of the view direction and not because of distance.
    city.runtime().place(carObject, {0, 0.6f, -130}, engine::Transform::quatFromEuler({0, 180, 0}));
    city.run(3.0);
    engine::GameObject& arrow = city.at("Canvas/Arrows/CheckPointsModeArrow");
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(arrow.transform().position().y, 120.0f);
    const glm::vec3 car = game::VehicleManagerScript::SelectedCar->transform().position();
    const glm::vec3 map = city.at("MiniMapCamera").transform().position();
    EXPECT_NEAR(map.x, car.x, 1e-3f);
    EXPECT_NEAR(map.z, car.z, 1e-3f);
    // 24.5 less the 25 m height puts the ground's top at y = -0.5.
    EXPECT_NEAR(map.y, 24.5f, 1e-3f) << "25 m above the ground's top";
}

}  // namespace

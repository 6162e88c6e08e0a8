// The City played through its window with SDL input only: a click on an on-screen button, the
// keys, a remapped key that survives a restart, and a virtual game controller driving.
#include <filesystem>

#include "WindowFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ControlMap.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameController.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace window_test {
namespace {

engine::GameObject& car() { return *game::VehicleManagerScript::SelectedCar.get(); }
float carZ() { return car().transform().position().z; }

TEST_F(WindowGame, TheCityTakesAClickAKeyAndTheGamepad) {
    open("City");
    ASSERT_TRUE(game::VehicleManagerScript::SelectedCar.get());
    frames(30);  // the car settles
    const auto cash = engine::RectTransform::screenRect(*at("Canvas/HUD/TotalCash"), glm::vec2(mode().window().drawableSize()));
    ASSERT_TRUE(cash);
    EXPECT_TRUE(drawsSomethingIn(cash->min, cash->max)) << "the cash balance is drawn";

    // W drives.
    float z = carZ();
    pressKey(SDL_SCANCODE_W);
    frames(60);
    releaseKey(SDL_SCANCODE_W);
    EXPECT_GT(std::abs(carZ() - z), 1.0f) << "W drove the car";
    frames(120);

    // A virtual pad, plugged in while the game runs: the right trigger drives, and so does
    // the stick pushed forward.
    attachPad();
    EXPECT_EQ(mode().play().input().padCount(), 1);
    z = carZ();
    setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frames(60);
    setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_GT(std::abs(carZ() - z), 1.0f) << "the trigger drove the car";
    frames(60);
    setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone: nothing
    EXPECT_FLOAT_EQ(engine::Input::axis(engine::DriveAxis::Brake), 0.0f);
    setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    EXPECT_FLOAT_EQ(engine::Input::axis(engine::DriveAxis::Throttle), 1.0f) << "the stick pushed forward";
    setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    // A task offer, accepted with a click on its button.
    mode().game().place(car(), at("All_Check_Point/TimeMode")->transform().position() + glm::vec3(0, 0.6f, 0), car().transform().rotation());
    frames(10);
    ASSERT_TRUE(at("Canvas/TimeTrialPanel")->activeSelf()) << "the time trial is offered";
    screenshot("city-task-offer");
    click("Canvas/TimeTrialPanel/Accept");
    EXPECT_TRUE(game::GameController::isTimemode) << "the click on ACCEPT started the time trial";
    EXPECT_FALSE(at("Canvas/TimeTrialPanel")->activeSelf());

    // R presses the FLIP button: the car is lifted and put down again.
    const float y = car().transform().position().y;
    pressKey(SDL_SCANCODE_R);
    releaseKey(SDL_SCANCODE_R);
    EXPECT_GT(car().transform().position().y, y + 0.5f) << "R worked the FLIP button, which lifts the car";
    frames(90);
}

TEST_F(WindowGame, ARemappedKeyStillDrivesAfterARestart) {
    open("City");
    frames(30);
    engine::ControlMap::listenFor(engine::ControlAction::Throttle);
    pressKey(SDL_SCANCODE_I);
    releaseKey(SDL_SCANCODE_I);
    EXPECT_FALSE(engine::ControlMap::listening());
    EXPECT_TRUE(std::filesystem::exists(dir / "config/kerbside/controls.json"));

    open("City");  // the app again, on the same settings folder
    frames(30);
    const float z = carZ();
    pressKey(SDL_SCANCODE_I);
    frames(60);
    releaseKey(SDL_SCANCODE_I);
    EXPECT_GT(std::abs(carZ() - z), 1.0f) << "I drives after the restart";
}

}  // namespace
}  // namespace window_test

// The on-screen and physical controls in a small scene of their own: the pad's Start and P
// press the pause button, Space holds the brake pedal (its press and release both reach the
// scene), a mouse held on the throttle pedal drives, the steering wheel turns by dragging and
// the mouse's place across the window is the tilt.
#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

class ControlsWindow : public WindowGame {
protected:
    /// A data root holding the fixture scene, the game's templates and settings.
    void openControls() {
        const fs::path root = dir / "root";
        fs::create_directories(root / "scenes");
        fs::copy(KERBSIDE_SOURCE_DIR "/scenes/templates", root / "scenes/templates", fs::copy_options::recursive);
        fs::copy(KERBSIDE_SOURCE_DIR "/settings", root / "settings", fs::copy_options::recursive);
        fs::copy_file(KERBSIDE_SOURCE_DIR "/tests/e2e/window/fixtures/Controls.json", root / "scenes/Controls.json");
        std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Controls"]})";
        open("Controls", root.string());
        frames(30);
    }
    bool active(const std::string& path) { return at(path) && at(path)->activeSelf(); }
    engine::CarController& car() { return *engine::CarController::playerCar(); }
    void TearDown() override {
        engine::CarController::mobileControlScheme = engine::MobileControlScheme::TouchButtons;
        WindowGame::TearDown();
    }
};

TEST_F(ControlsWindow, PadStartAndPPauseSpaceHoldsTheBrakeAndTheMouseDrives) {
    openControls();
    ASSERT_NE(engine::CarController::playerCar(), nullptr);

    attachPad();
    setPadButton(SDL_CONTROLLER_BUTTON_START, true);
    setPadButton(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(active("Canvas/PausePanel")) << "Start pressed the pause button";
    click("Canvas/PausePanel/Resume");
    EXPECT_FALSE(active("Canvas/PausePanel"));
    pressKey(SDL_SCANCODE_P);
    releaseKey(SDL_SCANCODE_P);
    EXPECT_TRUE(active("Canvas/PausePanel")) << "P pressed the pause button";
    click("Canvas/PausePanel/Resume");

    pressKey(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(active("BrakeLights")) << "the brake pedal's press";
    EXPECT_FLOAT_EQ(engine::Input::axis(engine::DriveAxis::Brake), 1.0f);
    releaseKey(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(active("BrakeLights")) << "and its release";

    const float z = car().transform().position().z;
    mouseMove(centreOf("Canvas/Throttle"));
    mouseButton(centreOf("Canvas/Throttle"), true);
    frames(60);
    mouseButton(centreOf("Canvas/Throttle"), false);
    EXPECT_GT(std::abs(car().transform().position().z - z), 1.0f) << "the held pedal drove";
    screenshot("controls");

    engine::CarController::mobileControlScheme = engine::MobileControlScheme::SteeringWheel;
    const glm::vec2 wheel = centreOf("Canvas/Wheel");
    mouseMove(wheel + glm::vec2(0, 80));
    mouseButton(wheel + glm::vec2(0, 80), true);
    mouseMove(wheel + glm::vec2(80, 0));  // a quarter turn clockwise
    frames(2);
    EXPECT_GT(car().effectiveInputs().steer, 0.3f) << "the dragged wheel steers right";
    mouseButton(wheel + glm::vec2(80, 0), false);

    engine::CarController::mobileControlScheme = engine::MobileControlScheme::Tilt;
    const glm::vec2 size(mode().window().drawableSize());
    mouseMove({size.x * 0.05f, size.y * 0.5f});
    frames(2);
    EXPECT_LT(car().effectiveInputs().steer, -0.5f) << "the mouse far left tilts left";
}

}  // namespace
}  // namespace window_test

// The on-screen driving controls of the three control schemes reach the player car.
#include "CarTestSupport.h"
#include "engine/application/Haptics.h"
#include "engine/carphysics/CarFeedback.h"
#include "engine/carphysics/CarMobileControls.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiClasses.h"

namespace carphysics_test {
namespace {

const glm::vec2 screen{2560, 1440};  // the reference size: canvas units are pixels

// The fixture adds a canvas with one control for each input to the car scene. Each control is a
// 200 by 200 square placed by its lower left corner, so the pointer positions in the test can be
// worked out from the coordinates in SetUp.
class MobileControlsTest : public CarWorld {
protected:
    // The base set-up has to come first, because it loads the scene and makes it current before
    // the canvas is created in the same world.
    void SetUp() override {
        CarWorld::SetUp();
        registerUiClasses();
        Input::reset();
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        controls = &canvas.addComponent<CarMobileControls>();
        controls->throttle = &control<Selectable>(canvas, "Throttle", {2300, 100});
        controls->left = &control<Selectable>(canvas, "Left", {100, 100});
        controls->right = &control<Selectable>(canvas, "Right", {300, 100});
        controls->steeringWheel = &control<CarSteeringWheel>(canvas, "Wheel", {1000, 100});
    }
    // The scheme is static and the test leaves it on SteeringWheel, so it is put back for whatever
    // runs next in this process.
    void TearDown() override { CarController::mobileControlScheme = MobileControlScheme::TouchButtons; }

    // Anchors and pivot at zero make the position the lower left corner. Throttle at {2300, 100}
    // therefore reaches to {2500, 300}, with its centre at {2400, 200}, where the test presses.
    template <class T>
    T& control(GameObject& canvas, const std::string& name, glm::vec2 at) {
        GameObject& o = world.createObject(name, &canvas);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = {200, 200};
        o.addComponent<Image>();
        return o.addComponent<T>();
    }

    CarMobileControls* controls = nullptr;
};

TEST_F(MobileControlsTest, EachSchemeSteersWithItsOwnControlAndThePedalsWorkInAll) {
    // Pointers 1 and 2 stay down until the end, so throttle and left button remain held while the
    // scheme changes under them.
    EventSystem::pointerDown(1, {2400, 200}, screen);  // throttle held
    EventSystem::pointerDown(2, {150, 200}, screen);   // left held
    // The lean is set while the buttons are in charge. If it leaked in, steer would not be exactly
    // -1.
    Input::setAxis(DriveAxis::Tilt, 0.5f);
    step(0.1f);
    EXPECT_FLOAT_EQ(car->effectiveInputs().throttle, 1.0f);
    EXPECT_FLOAT_EQ(car->effectiveInputs().steer, -1.0f) << "buttons: the left button";

    // The left button is still held here, so a steer of 0.5 also shows that tilt ignores it.
    CarController::mobileControlScheme = MobileControlScheme::Tilt;
    step(0.1f);
    EXPECT_FLOAT_EQ(car->effectiveInputs().steer, 0.5f) << "tilt: the lean";
    EXPECT_FLOAT_EQ(car->effectiveInputs().throttle, 1.0f);

    CarController::mobileControlScheme = MobileControlScheme::SteeringWheel;
    // The wheel's centre is {1100, 200}. The press is straight above it and the move ends straight
    // to its right, a turn of 90 degrees, and 90 / 180 gives 0.5.
    EventSystem::pointerDown(3, {1100, 300}, screen);  // top of the wheel
    EventSystem::pointerMove(3, {1200, 200}, screen);  // a quarter turn clockwise
    step(0.1f);
    EXPECT_NEAR(car->effectiveInputs().steer, 0.5f, 1e-4f) << "the wheel: 90 of 180 degrees";
    EventSystem::pointerUp(3, {1200, 200}, screen);
    step(0.5f);
    EXPECT_FLOAT_EQ(car->effectiveInputs().steer, 0.0f) << "let go, it turns back";

    // The car has already moved during the earlier steps, so the distance is measured from here.
    const float zBefore = car->transform().position().z;
    step(1.0f);
    EXPECT_GT(car->transform().position().z, zBefore + 0.5f) << "the held throttle drives";
    EventSystem::pointerUp(1, {2400, 200}, screen);
    EventSystem::pointerUp(2, {150, 200}, screen);
    step(0.1f);
    EXPECT_FLOAT_EQ(car->effectiveInputs().throttle, 0.0f);
    // The Tilt axis was set to 0.5 and would otherwise outlive this test, since Input is static.
    Input::reset();
}

}  // namespace
}  // namespace carphysics_test

namespace carphysics_test {
namespace {

TEST_F(CarWorld, TheEngineSoundRisesWithSpeedAndAHardLandingRumbles) {
    auto* feedback = car->gameObject().getComponent<CarFeedback>();
    ASSERT_NE(feedback, nullptr) << "the car template carries its feedback";
    AudioSource* engineSound = feedback->engineSound.get();
    ASSERT_NE(engineSound, nullptr);
    // Half a second without throttle gives the idle reading that the driven pitch is compared
    // with.
    step(0.5f);
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_NEAR(engineSound->pitch(), feedback->idlePitch, 0.05f);
    drive(1.0f);
    step(3.0f);
    EXPECT_GT(engineSound->pitch(), feedback->idlePitch + 0.2f);

    // Full brake for three seconds takes the speed off before the drop, so that the landing is
    // what gets measured.
    drive(0.0f, 0.0f, 1.0f);
    step(3.0f);
    // The counter is a running total, so the check uses the difference. Exactly one more means
    // that bouncing and settling add no second rumble.
    const int rumbles = Haptics::requests();
    body->teleport(car->transform().position() + glm::vec3(0, 4, 0), car->transform().rotation());
    step(2.0f);
    EXPECT_EQ(Haptics::requests(), rumbles + 1) << "one rumble for the landing";
}

}  // namespace
}  // namespace carphysics_test

/*
 * Samples the on-screen controls each frame and hands the player car one complete CarInputs per
 * control scheme. The pedals are read once and copied into all three sets, which then differ only
 * in steer. The car is looked up afresh on each call, so no pointer to it outlives a frame.
 */
#include "engine/carphysics/CarMobileControls.h"

#include "engine/carphysics/CarController.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {
namespace {

float held(const Ref<Selectable>& control) { return control && control->isPressed() ? 1.0f : 0.0f; }

}  // namespace

void CarMobileControls::describe(ClassInfo<CarMobileControls>& c) {
    c.field("throttle", &CarMobileControls::throttle);
    c.field("brake", &CarMobileControls::brake);
    c.field("left", &CarMobileControls::left);
    c.field("right", &CarMobileControls::right);
    c.field("nitro", &CarMobileControls::nitro);
    c.field("handbrake", &CarMobileControls::handbrake);
    c.field("steeringWheel", &CarMobileControls::steeringWheel);
}

void CarMobileControls::update() {
    // Done before the player-car check, so a released wheel turns back even while there is no car
    // to drive.
    if (CarSteeringWheel* wheel = steeringWheel.get()) wheel->settle(world().unscaledDeltaTime());
    CarController* car = CarController::playerCar();
    if (!car) return;
    CarInputs pedals;
    pedals.throttle = held(throttle);
    pedals.brake = held(brake);
    pedals.handbrake = held(handbrake);
    pedals.nitro = held(nitro) > 0.0f;

    CarInputs buttons = pedals;
    // Both buttons held cancel out (1 - 1 = 0); left alone gives 0 - 1 = -1.
    buttons.steer = held(right) - held(left);
    CarInputs tilt = pedals;
    tilt.steer = Input::axis(DriveAxis::Tilt);
    CarInputs wheel = pedals;
    wheel.steer = steeringWheel ? steeringWheel->steer() : 0.0f;
    car->setMobileInputs(MobileControlScheme::TouchButtons, buttons);
    car->setMobileInputs(MobileControlScheme::Tilt, tilt);
    car->setMobileInputs(MobileControlScheme::SteeringWheel, wheel);
}

// Sends neutral inputs for each scheme, because update no longer runs to report that a held pedal
// was let go.
void CarMobileControls::onDisable() {
    if (CarController* car = CarController::playerCar())
        for (const auto scheme : {MobileControlScheme::TouchButtons, MobileControlScheme::Tilt, MobileControlScheme::SteeringWheel})
            car->setMobileInputs(scheme, {});
}

}  // namespace engine

#pragma once
// The on-screen driving controls of the three phone control schemes, fed every frame to the
// player car (CarController::setMobileInputs): the pedals (throttle, brake, nitro, handbrake)
// work in every scheme; the left and right buttons steer in the buttons scheme, the device's
// lean (DriveAxis::Tilt) in the tilt scheme and the on-screen wheel in the steering-wheel
// scheme. A control is pressed while a pointer holds it (Selectable::isPressed); empty slots
// are simply not there.
#include "engine/carphysics/CarSteeringWheel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class CarMobileControls : public Behaviour {
public:
    static void describe(ClassInfo<CarMobileControls>& c);

    Ref<Selectable> throttle;
    Ref<Selectable> brake;
    Ref<Selectable> left;
    Ref<Selectable> right;
    Ref<Selectable> nitro;
    Ref<Selectable> handbrake;
    Ref<CarSteeringWheel> steeringWheel;

    void update() override;
    void onDisable() override;
};

}  // namespace engine

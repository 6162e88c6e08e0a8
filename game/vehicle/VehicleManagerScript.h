#pragma once
// Switches on the car the player chose in the garage when a level scene is created and
// publishes it to the rest of the level. Also holds the wheel start-up step that gives every
// wheel of the car package the camber stored for that car.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class CarWheel;
}

namespace game {

class VehicleManagerScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<VehicleManagerScript>& c);

    /// Every car of the garage, in the garage's order (index = "CurrentVehicle"); all inactive
    /// when the scene loads.
    std::vector<engine::Ref<engine::GameObject>> Cars;

    /// The car activated for this level; empty until a level scene's set-up has run.
    static inline engine::Ref<engine::GameObject> SelectedCar;
    /// The index of that car in Cars.
    static inline int selectedCarNo = 0;

    /// Level set-up: activates Cars["CurrentVehicle"] and publishes it. Runs when the scene is
    /// created, before any start-up step. A stored index outside Cars falls back to car 0 with
    /// one log line.
    void awake() override;

    /// Wheel start-up: sets the wheel's camber (degrees) to the whole degrees stored under
    /// "camber" + "CurrentVehicle" and logs the value. Installed as the car package's first
    /// wheel start step by installWheelStartup.
    static void applyStoredCamber(engine::CarWheel& wheel);
    /// Makes applyStoredCamber the car package's wheel start step.
    static void installWheelStartup();
};

}  // namespace game

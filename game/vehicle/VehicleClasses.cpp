/*
 * Enters the three vehicle classes in the class registry under their own names, then hooks the
 * stored-camber step into the car package's wheel start.
 */
#include "game/vehicle/VehicleClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/vehicle/CustomWheels.h"
#include "game/vehicle/CustomizerPanel.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

void registerVehicleClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<VehicleManagerScript>("VehicleManagerScript");
    registry.add<CustomizerPanel>("CustomizerPanel");
    registry.add<CustomWheels>("CustomWheels");
    VehicleManagerScript::installWheelStartup();
}

}  // namespace game

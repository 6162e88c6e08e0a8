#include "game/vehicle/VehicleClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

void registerVehicleClasses() {
    engine::ClassRegistry::instance().add<VehicleManagerScript>("VehicleManagerScript");
    VehicleManagerScript::installWheelStartup();
}

}  // namespace game

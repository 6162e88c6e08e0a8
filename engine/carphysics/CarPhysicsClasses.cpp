/*
 * Adds the car package's component types to the shared ClassRegistry, each under a string spelled
 * like its C++ type. Scene files find components by these strings, so changing one breaks the
 * scenes that use it, while a C++ type can be renamed if its string stays. A new component needs
 * its own add call here.
 */
#include "engine/carphysics/CarPhysicsClasses.h"

#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarFeedback.h"
#include "engine/carphysics/CarMobileControls.h"
#include "engine/carphysics/CarSteeringWheel.h"
#include "engine/carphysics/CarSelection.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/carphysics/ColorPicker.h"
#include "engine/carphysics/WheelCatalogue.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void registerCarPhysicsClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<CarWheel>("CarWheel");
    registry.add<CarController>("CarController");
    registry.add<CarCamera>("CarCamera");
    registry.add<WheelCatalogue>("WheelCatalogue");
    registry.add<CarSelection>("CarSelection");
    registry.add<CarSteeringWheel>("CarSteeringWheel");
    registry.add<CarMobileControls>("CarMobileControls");
    registry.add<CarFeedback>("CarFeedback");
    registry.add<ColorPicker>("ColorPicker");
}

}  // namespace engine

#pragma once
// Registers the car package's components under the names scene files use: "CarController",
// "CarWheel", "CarCamera", "WheelCatalogue", "CarSelection".

namespace engine {

void registerCarPhysicsClasses();

}  // namespace engine

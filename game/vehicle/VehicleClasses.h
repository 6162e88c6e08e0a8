#pragma once
// Registration of the vehicle set-up classes.

namespace game {

/// Registers "VehicleManagerScript" and installs its wheel start-up step in the car package.
/// Safe to call more than once.
void registerVehicleClasses();

}  // namespace game

#pragma once
// Registration of the car's contact handlers.

namespace game {

/// Registers "DriftScript", "pointScript" and "VehicleNitro" and installs its drift sampling and counter-steering sensitivity in
/// the car package. Safe to call more than once.
void registerContactsClasses();

}  // namespace game

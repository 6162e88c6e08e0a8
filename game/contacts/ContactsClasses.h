#pragma once
// Registration of what both of the car's contact handlers share.

namespace game {

/// Registers "VehicleNitro". Safe to call more than once.
void registerContactsClasses();

}  // namespace game

#pragma once
// Registration of the city's level-play classes.

namespace game {

/// Registers "GameController", "DriftScript" and "LevelsHandlerScript", installs the drift
/// sampling and counter-steering sensitivity in the car package and binds the level driver's
/// respawn offer to the reward routing. Safe to call more than once.
void registerLevelClasses();

}  // namespace game

#pragma once
// Registration of the level-play classes.

namespace game {

/// Registers "GameController" and "LevelsHandlerScript". Safe to call more than once.
void registerLevelClasses();

}  // namespace game

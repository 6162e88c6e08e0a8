#pragma once
// Registers every component class of the engine and the game, before any scene loads.

namespace app {

/// Also fills the hooks that lower libraries leave to upper ones: the car's drift sampling and
/// the reward offers.
void registerAllClasses();

}  // namespace app

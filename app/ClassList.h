#pragma once
// Registers every component class of the engine and the game, before any scene loads.

namespace app {

void registerAllClasses();

}  // namespace app

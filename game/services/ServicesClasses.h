#pragma once
// Registration of the game-services wrapper.

namespace game {

void registerServicesClasses();

}  // namespace game

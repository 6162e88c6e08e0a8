/*
 * Adds GameServicesCenter to the engine's class registry under the same name as a string.
 */
#include "game/services/ServicesClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/services/GameServicesCenter.h"

namespace game {

void registerServicesClasses() { engine::ClassRegistry::instance().add<GameServicesCenter>("GameServicesCenter"); }

}  // namespace game

/*
 * Puts the nitro component in the class registry under its scene name.
 */
#include "game/contacts/ContactsClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/contacts/VehicleNitro.h"

namespace game {

void registerContactsClasses() { engine::ClassRegistry::instance().add<VehicleNitro>("VehicleNitro"); }

}  // namespace game

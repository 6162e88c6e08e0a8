#include "game/contacts/ContactsClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/contacts/DriftScript.h"
#include "game/contacts/VehicleNitro.h"
#include "game/contacts/pointScript.h"

namespace game {

void registerContactsClasses() {
    engine::ClassRegistry::instance().add<DriftScript>("DriftScript");
    DriftScript::installCarHooks();
    engine::ClassRegistry::instance().add<pointScript>("pointScript");
    engine::ClassRegistry::instance().add<VehicleNitro>("VehicleNitro");
}

}  // namespace game

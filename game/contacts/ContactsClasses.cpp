#include "game/contacts/ContactsClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/contacts/DriftScript.h"

namespace game {

void registerContactsClasses() {
    engine::ClassRegistry::instance().add<DriftScript>("DriftScript");
    DriftScript::installCarHooks();
}

}  // namespace game

/*
 * Calls each engine and game library's own registration function, the engine's first.
 * GameRuntime's constructor runs this, so a process that builds several runtimes, as the monkey
 * does after a quit, goes through every registration again.
 */
#include "app/ClassList.h"

#include "engine/carphysics/CarPhysicsClasses.h"
#include "engine/media/MediaClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/contacts/ContactsClasses.h"
#include "game/flow/FlowClasses.h"
#include "game/level/LevelClasses.h"
#include "game/menus/MenuClasses.h"
#include "game/vehicle/VehicleClasses.h"

namespace app {

void registerAllClasses() {
    engine::registerMediaClasses();
    engine::registerUiClasses();
    engine::registerPhysicsClasses();
    engine::registerCarPhysicsClasses();
    game::registerVehicleClasses();
    game::registerLevelClasses();
    game::registerContactsClasses();
    game::registerFlowClasses();
    game::registerMenuClasses();
}

}  // namespace app

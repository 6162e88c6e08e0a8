#include "game/level/LevelClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/level/GameController.h"
#include "game/level/LevelsHandlerScript.h"

namespace game {

void registerLevelClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<GameController>("GameController");
    registry.add<LevelsHandlerScript>("LevelsHandlerScript");
}

}  // namespace game

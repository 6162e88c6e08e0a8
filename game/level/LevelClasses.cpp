/*
 * Makes the level components creatable by name through the class registry and ties the car package
 * and the reward routing to them.
 */
#include "game/level/LevelClasses.h"

#include "engine/core/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/level/LevelsHandlerScript.h"
#include "game/menus/RewardRouting.h"

namespace game {

void registerLevelClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<GameController>("GameController");
    registry.add<DriftScript>("DriftScript");
    registry.add<LevelsHandlerScript>("LevelsHandlerScript");
    DriftScript::installCarHooks();
    bindPendingReward("GameController.resetcarstatus", &GameController::resetcarstatus, [] {
        // The driver is looked up when the reward arrives, not at registration, so binding needs
        // no live level.
        if (GameController* driver = GameController::instence.get()) driver->RespawnCar();
        else engine::Log::warning("Reward routing: no level driver to respawn the car");
    });
}

}  // namespace game

/*
 * Registers the in-level flow components and tells the reward routing how to grant two pending
 * offers, each a flag paired with an action. The actions read GamePlayScript::inst when they run,
 * not when they are bound, so they reach the flow that is current then, or log a warning if there
 * is none.
 */
#include "game/flow/FlowClasses.h"

#include "engine/core/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/flow/GamePlayScript.h"
#include "game/flow/pointScript.h"
#include "game/menus/RewardRouting.h"

namespace game {

void registerFlowClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<GamePlayScript>("GamePlayScript");
    registry.add<pointScript>("pointScript");
    bindPendingReward("GamePlayScript.resetcar", &GamePlayScript::resetcar, [] {
        if (GamePlayScript* flow = GamePlayScript::inst.get()) flow->Respawncar();
        else engine::Log::warning("Reward routing: no in-level flow to respawn the car");
    });
    bindPendingReward("GamePlayScript.doublecashstatus", &GamePlayScript::doublecashstatus, [] {
        if (GamePlayScript* flow = GamePlayScript::inst.get()) flow->GiveDoubleCash();
        else engine::Log::warning("Reward routing: no in-level flow to pay the doubled reward");
    });
}

}  // namespace game

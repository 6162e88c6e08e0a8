#include "game/menus/RewardRouting.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/GamePlayScript.h"
#include "game/level/GameController.h"
#include "game/menus/MainMenu.h"
#include "game/menus/StoreScript.h"

namespace game {
namespace {

/// One pending reward: the flag its offer sets and the reward paid when it is served.
struct PendingReward {
    std::string_view flagName;
    bool* flag;
    void (*pay)();
};

/// Served first to last; an offer's row goes in at its place in this order.
const std::array kPendingRewards{
    PendingReward{"GameController.resetcarstatus", &GameController::resetcarstatus,
                  [] {
                      if (GameController* driver = GameController::instence.get()) driver->RespawnCar();
                      else engine::Log::warning("Reward routing: no level driver to respawn the car");
                  }},
    PendingReward{"GamePlayScript.resetcar", &GamePlayScript::resetcar,
                  [] {
                      if (GamePlayScript* flow = GamePlayScript::inst.get()) flow->Respawncar();
                      else engine::Log::warning("Reward routing: no in-level flow to respawn the car");
                  }},
    PendingReward{"GamePlayScript.doublecashstatus", &GamePlayScript::doublecashstatus,
                  [] {
                      if (GamePlayScript* flow = GamePlayScript::inst.get()) flow->GiveDoubleCash();
                      else engine::Log::warning("Reward routing: no in-level flow to pay the doubled reward");
                  }},
    PendingReward{"MainMenu.diamondStatus", &MainMenu::diamondStatus,
                  [] {
                      if (MainMenu* garage = MainMenu::inst.get()) garage->AddDiamonds(1);
                      else engine::Log::warning("Reward routing: no garage to pay the video's diamond");
                  }},
    PendingReward{"StoreScript.GiveReward", &StoreScript::GiveReward,
                  [] {
                      if (StoreScript* store = StoreScript::storeInst.get()) store->GiveCash();
                      else engine::Log::warning("Reward routing: no store to count the video for");
                  }},
};

}  // namespace

std::string_view routeReward() {
    for (const PendingReward& reward : kPendingRewards) {
        if (!*reward.flag) continue;
        *reward.flag = false;
        engine::Log::info("Reward routing: serving " + std::string(reward.flagName));
        reward.pay();
        return reward.flagName;
    }
    engine::Log::info("Reward routing: no reward is pending");
    return {};
}

}  // namespace game

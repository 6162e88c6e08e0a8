#include "game/menus/RewardRouting.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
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
    // 2: GamePlayScript.resetcar (the in-level respawn offer) goes here.
    // 3: GamePlayScript.doublecashstatus (the level-complete double cash) goes here.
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

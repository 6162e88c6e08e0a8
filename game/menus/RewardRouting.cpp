#include "game/menus/RewardRouting.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace game {
namespace {

/// One pending reward: the flag its offer sets and the reward paid when it is served.
struct PendingReward {
    std::string_view flagName;
    bool* flag = nullptr;  ///< null until the offer's library binds it
    void (*pay)() = nullptr;
};

/// Served first to last; an offer's row goes in at its place in this order.
std::array<PendingReward, 5>& pendingRewards() {
    static std::array<PendingReward, 5> rewards{{
        {"GameController.resetcarstatus"},
        {"GamePlayScript.resetcar"},
        {"GamePlayScript.doublecashstatus"},
        {"MainMenu.diamondStatus"},
        {"StoreScript.GiveReward"},
    }};
    return rewards;
}

}  // namespace

void bindPendingReward(std::string_view flagName, bool* flag, void (*pay)()) {
    auto& rewards = pendingRewards();
    auto row = std::find_if(rewards.begin(), rewards.end(), [flagName](const PendingReward& r) { return r.flagName == flagName; });
    if (row == rewards.end()) throw std::invalid_argument("no pending reward is named " + std::string(flagName));
    row->flag = flag;
    row->pay = pay;
}

std::string_view routeReward() {
    for (const PendingReward& reward : pendingRewards()) {
        if (!reward.flag || !*reward.flag) continue;
        *reward.flag = false;
        engine::Log::info("Reward routing: serving " + std::string(reward.flagName));
        reward.pay();
        return reward.flagName;
    }
    engine::Log::info("Reward routing: no reward is pending");
    return {};
}

}  // namespace game

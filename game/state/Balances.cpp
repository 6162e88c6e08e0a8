/*
 * Changes stored balances by reading, adding and writing back in one call; bankReward uses
 * addToBalance for both of its keys.
 */
#include "game/state/Balances.h"

#include <algorithm>
#include <limits>

#include "game/state/Keys.h"

namespace game {

std::int32_t addToBalance(engine::PrefsStore& store, std::string_view key, std::int32_t delta) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Summed in 64 bits, so 2147483647 + 1 is clamped to 2147483647 before narrowing.
    const auto total = static_cast<std::int32_t>(std::clamp(std::int64_t{store.getInt(key)} + delta, low, high));
    store.setInt(key, total);
    return total;
}

std::int32_t bankReward(engine::PrefsStore& store, std::int32_t cash) {
    const std::int32_t total = addToBalance(store, keys::GameScore, cash);
    // With GameScore 500 and cash 200, GameScore becomes 700 and Best grows by 700, not 200.
    addToBalance(store, keys::Best, total);
    return total;
}

}  // namespace game

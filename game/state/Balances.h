#pragma once
// Read-modify-write of the balances, done at once on the main thread.
#include <cstdint>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace game {

/// Adds delta (negative to spend) to the int under key ("GameScore", "Diamonds"), writes the
/// result and returns it. The sum stops at the 32-bit limits instead of wrapping round.
std::int32_t addToBalance(engine::PrefsStore& store, std::string_view key, std::int32_t delta);

/// Banks a reward that counts towards "Best" (task reward, first-completion bonus, level
/// reward, doubled level reward): "GameScore" += cash, then "Best" += the new "GameScore".
/// Returns the new "GameScore". Pickups and purchases use addToBalance and leave "Best" alone.
std::int32_t bankReward(engine::PrefsStore& store, std::int32_t cash);

}  // namespace game

#pragma once
// What must hold of the progress store whatever a player does: balances never negative, the
// current car one the player owns, level numbers in their ranges, every known key of its type.
// Checked by the random-input soak after every batch of events, and by tests.
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace game {

/// One line for every broken rule (empty when the store is sound).
std::vector<std::string> storeInvariantBreaks(const engine::PrefsStore& store);

}  // namespace game

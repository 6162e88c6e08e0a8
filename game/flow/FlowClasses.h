#pragma once
// Registration of the numbered levels' in-level flow.

namespace game {

/// Registers "GamePlayScript". Safe to call more than once.
void registerFlowClasses();

}  // namespace game

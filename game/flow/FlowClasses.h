#pragma once
// Registration of the numbered levels' in-level flow.

namespace game {

/// Registers "GamePlayScript" and "pointScript" and binds the flow's respawn and doubled-cash
/// offers to the reward routing. Safe to call more than once.
void registerFlowClasses();

}  // namespace game

#pragma once
// Registration of the menu and advertising classes.

namespace game {

/// Registers "MediationAdsManager" and "NetworkAdsManager". Safe to call more than once.
void registerMenuClasses();

}  // namespace game

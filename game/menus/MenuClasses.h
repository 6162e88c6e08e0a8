#pragma once
// Registration of the menu and advertising classes.

namespace game {

/// Registers the ad wrappers, the garage and the main menu. Safe to call more than once.
void registerMenuClasses();

}  // namespace game

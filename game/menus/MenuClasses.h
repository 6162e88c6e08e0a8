#pragma once
// Registration of the menu and advertising classes.

namespace game {

/// Registers the advertising wrappers and the menu and scene-flow classes and binds the garage's
/// and the store's video offers to the reward routing. Safe to call more than once.
void registerMenuClasses();

}  // namespace game

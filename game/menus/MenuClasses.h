#pragma once
// Registration of the menu and advertising classes.

namespace game {

/// Registers the advertising wrappers and the menu and scene-flow classes. Safe to call more
/// than once.
void registerMenuClasses();

}  // namespace game

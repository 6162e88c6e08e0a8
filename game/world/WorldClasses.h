#pragma once
// Registration of the navigation aids and scenery classes.

namespace game {

void registerWorldClasses();

}  // namespace game

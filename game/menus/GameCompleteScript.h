#pragma once
// The three buttons of the level-complete panel: the next level (the same scene again with
// "C_Level" one higher, or the main menu past level 10), the same level again, and home.
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class GameCompleteScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<GameCompleteScript>& c);

    /// Time scale 1; "C_Level" + 1; reloads this scene, or loads "MainMenu" when the new level
    /// is past 10.
    void NextClicked();
    /// Reloads this scene; time scale 1.
    void RestartClicked();
    /// Time scale 1; loads "MainMenu".
    void HomeClicked();
};

}  // namespace game

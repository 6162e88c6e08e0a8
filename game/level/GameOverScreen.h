#pragma once
// The game-over screen the city's contact handler opens once the car is lost. The screen is the
// numbered levels' in-level flow's, a library above this one: the flow implements this and the
// handler finds it among the scene's components.

namespace game {

class GameOverScreen {
public:
    virtual ~GameOverScreen() = default;
    virtual void ShowGameOver() = 0;
};

}  // namespace game

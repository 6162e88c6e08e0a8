#pragma once
// The car's contact handler in the numbered levels. A checkpoint moves the respawn point there,
// a camera volume plays the cinematic view, the goal hands over to the in-level flow's
// level-complete sequence and freezes the car a second later, and a fail volume opens the fail
// panel. The goal and the fail volume act once until the car is next activated.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class GamePlayScript;

class pointScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<pointScript>& c);

    engine::Ref<GamePlayScript> gm;            ///< the level's in-level flow, found at each activation
    engine::Ref<engine::GameObject> flashImage;
    engine::Ref<engine::GameObject> PointEffect;
    bool isfinish = false;    ///< the fail volume has been handled since the car was activated
    bool isComplete = false;  ///< the goal has been handled since the car was activated

    static inline bool over = false;  ///< set by GameOVER, consumed by GameOverCall

    /// Car activation (level start, every respawn): clears both marks, finds the in-level flow
    /// and sets the standard handling preset.
    void onEnable() override;
    void onTriggerEnter(engine::GameObject& other) override;

    void GameOVER();
    /// Freezes the player's car; invoked 1 s after the goal.
    void STOP_CAR();
    /// Logs the call and, once GameOVER has marked it, shows the game over.
    void GameOverCall();

    /// Flashes the screen for 0.2 s and hides the checkpoint effect 1 s after that.
    engine::Sequence startFlash();
    /// The cinematic view for 4 s, then the chase view.
    engine::Sequence changecam();

private:
    /// gm, looked up again when the car was activated before the flow's object was.
    GamePlayScript* flow();
};

}  // namespace game

#pragma once
// The car's contact handler in the free-driving city: pickups, hazards, the mode volumes that
// offer tasks, the checkpoints of the running task and camera volumes, each recognised by its
// tag. At a task's last checkpoint it hands over to the level driver's completion routine.
// Also holds the drift sampling, run by the car package once per physics step.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class AudioSource;
class CarController;
class Text;
}  // namespace engine

namespace game {

class GameController;

class DriftScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<DriftScript>& c);

    engine::Ref<engine::Text> CheckPointCountText;  ///< "passed / required"; may be empty
    engine::Ref<GameController> gameController;     ///< found in the scene at start
    engine::Ref<engine::GameObject> flashImage;
    engine::Ref<engine::GameObject> PointEffect;
    engine::Ref<engine::GameObject> blastEffect;    ///< template copied where a bomb is hit
    engine::Ref<engine::AudioSource> PointSound;

    static inline float driftdistance = 0.0f;  ///< latest drift score sample
    static inline int nextPoint = 1;           ///< next checkpoint of the route to switch on
    static inline bool isfinish = false;       ///< a fail volume or bomb has been handled
    static inline bool over = false;           ///< set by GameOVER, consumed by GameOverCall

    /// Car start-up: clears isfinish, sets nextPoint to 1 and finds the level driver.
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void onTriggerExit(engine::GameObject& other) override;
    void onCollisionEnter(engine::GameObject& other) override;

    /// Writes currentPoint " / " Total_checkPoints into CheckPointCountText.
    void CheckPointsDispaly();
    /// Marks the game over for GameOverCall (bound to animation events in scene data).
    void GameOVER();
    /// Freezes the player's car by making its rigid body kinematic.
    void STOP_CAR();
    /// Logs the call and consumes the game-over mark.
    void GameOverCall();

    /// Hides a cash pickup, pays 100 and shows it again 30 s later.
    engine::Sequence Cash(engine::Ref<engine::GameObject> pickup);
    /// Shows the checkpoint effect 8 m below the checkpoint for 1 s.
    engine::Sequence ShowParticle(engine::Ref<engine::GameObject> checkpoint);
    /// Flashes the screen for 0.2 s, then hides the checkpoint effect 0.8 s later.
    engine::Sequence startFlash();
    /// Switches the vehicle camera to its cinematic view for 4 s, then back to the chase view.
    engine::Sequence changecam();

    /// Drift sampling of one physics step of a car: reads the rear right wheel's sideways slip
    /// (radians, 0 when airborne) and the car's speed (km/h) and applies applyDriftSample.
    static void sampleDrift(engine::CarController& car);
    /// Sets the car's drifting flag (|slip| > 0.25) and, above 10 km/h, its drift angle
    /// (slip x 0.75) and the drift score samples driftdistance and driftAdd.
    static void applyDriftSample(engine::CarController& car, float slip, float speedKmh);
    /// The counter-steering sensitivity: the float stored under "Sensitivity".
    static float counterSteerSensitivity();
    /// Installs sampleDrift and counterSteerSensitivity in the car package.
    static void installCarHooks();

private:
    void checkpointStep(engine::GameObject& checkpoint);
    void completeRoute();
    GameController* controller() const;
};

}  // namespace game

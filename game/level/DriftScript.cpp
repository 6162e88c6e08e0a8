/*
 * Turns a car's contacts into calls on the level's GameController and scores its drifting from
 * wheel slip. Contacts arrive in the trigger and collision handlers; a route gate goes on to
 * checkpointStep, which advances GameController's static counters and calls completeRoute when
 * they match. completeRoute picks the outcome from the static mode flags and, for a drift route,
 * from driftAdd, which sampleDrift builds up without any instance once installCarHooks has run.
 * start has to come before the first contact, because isfinish and nextPoint are static and would
 * otherwise keep their values from an earlier level.
 */
#include "game/level/DriftScript.h"

#include <cmath>
#include <string>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "game/contacts/ContactSteps.h"
#include "game/level/GameController.h"
#include "game/level/GameOverScreen.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

void DriftScript::describe(engine::ClassInfo<DriftScript>& c) {
    c.field("CheckPointCountText", &DriftScript::CheckPointCountText);
    c.field("gameController", &DriftScript::gameController);
    c.field("flashImage", &DriftScript::flashImage);
    c.field("PointEffect", &DriftScript::PointEffect);
    c.field("blastEffect", &DriftScript::blastEffect);
    c.field("PointSound", &DriftScript::PointSound);
    c.staticField("driftdistance", &DriftScript::driftdistance);
    c.staticField("nextPoint", &DriftScript::nextPoint);
    c.staticField("isfinish", &DriftScript::isfinish);
    c.staticField("over", &DriftScript::over);
    c.method("CheckPointsDispaly", &DriftScript::CheckPointsDispaly);
    c.method("GameOVER", &DriftScript::GameOVER);
    c.method("STOP_CAR", &DriftScript::STOP_CAR);
    c.method("GameOverCall", &DriftScript::GameOverCall);
}

namespace {

constexpr int cashPickupValue = 100;
constexpr float cashReturnSeconds = 30.0f;
constexpr float effectDrop = 8.0f;          // the checkpoint effect sits this far below the gate
constexpr float driftSlipThreshold = 0.25f; // sideways slip (rad) above which the car drifts
constexpr float driftMinimumSpeed = 10.0f;  // km/h; slower slides score nothing
constexpr float driftAngleFactor = 0.75f;

void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void DriftScript::start() {
    isfinish = false;
    nextPoint = 1;
    // A failed search leaves the gameController reference as it was, so one already set on the
    // component still serves.
    if (GameController* found = world().findObjectOfType<GameController>()) gameController = found;
}

GameController* DriftScript::controller() const { return gameController.get(); }

void DriftScript::onTriggerEnter(engine::GameObject& other) {
    GameController* level = controller();
    if (other.compareTag("water")) {
        if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get()) {
            // The car is moved while inactive and at zero velocity, so it does not carry its speed
            // from the water to the start position. Without a carPosition it is only stopped and
            // switched back on where it is.
            car->setActive(false);
            if (auto* body = car->getComponent<engine::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
            if (level && level->carPosition) {
                car->transform().setPosition(level->carPosition->position());
                car->transform().setRotation(level->carPosition->rotation());
            }
            car->setActive(true);
        }
    }
    // isfinish is shared with the bomb handling in onCollisionEnter: whichever comes first opens
    // the fail panel, and the other is then ignored until start clears the flag.
    if (other.compareTag("finish") && !isfinish) {
        if (level) level->FailetoStunt();
        isfinish = true;
    }
    if (other.compareTag("diamond")) {
        other.setActive(false);
        // The new balance is stored before UpdateDiamond is called. The diamond is paid even when
        // the scene has no controller.
        addToBalance(engine::PrefsStore::current(), keys::Diamonds, 1);
        if (level) level->UpdateDiamond();
    }
    if (other.compareTag("cash")) startSequence(Cash(&other));
    // These five tags mark mode volumes, each paired with a Hide call in onTriggerExit.
    // "CheckPoints" is such a volume, while "checkpoint" below is a single gate of a route.
    if (level) {
        if (other.compareTag("stuntmode")) level->ShowStuntMode();
        if (other.compareTag("parkour")) level->ShowParkourMode();
        if (other.compareTag("timemode")) level->ShowTimeTrialMode();
        if (other.compareTag("CheckPoints")) level->ShowCheckPointsMode();
        if (other.compareTag("driftCheckpoint")) level->ShowDriftMode();
    }
    if (other.compareTag("completeCheckpoints")) other.setActive(false);
    if (other.compareTag("checkpoint")) checkpointStep(other);
    if (other.compareTag("action")) startSequence(changecam());
    if (other.compareTag("complete")) engine::Log::info("Complete....");
}

void DriftScript::onTriggerExit(engine::GameObject& other) {
    GameController* level = controller();
    if (!level) return;
    if (other.compareTag("CheckPoints")) level->HideCheckPointsMode();
    if (other.compareTag("driftCheckpoint")) level->HideDriftMode();
    if (other.compareTag("timemode")) level->HideTimeTrialMode();
    if (other.compareTag("parkour")) level->HideParkourMode();
    if (other.compareTag("stuntmode")) level->HideStuntMode();
}

void DriftScript::onCollisionEnter(engine::GameObject& other) {
    // The bomb object is left in place, so isfinish is what keeps repeated hits from adding more
    // blasts and fail panels.
    if (!other.compareTag("bomb") || isfinish) return;
    if (engine::GameObject* blast = blastEffect.get()) {
        if (engine::GameObject* copy = world().instantiate(*blast)) {
            copy->transform().setPosition(other.transform().position());
            // glm takes w first, so this is the identity rotation: the blast stands upright
            // whatever the bomb's own rotation.
            copy->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // The template usually waits inactive in the scene; its copy is the live blast.
            copy->setActive(true);
        }
    }
    if (GameController* level = controller()) level->FailetoStunt();
    isfinish = true;
}

void DriftScript::checkpointStep(engine::GameObject& checkpoint) {
    GameController::lastCheckpointPosition = &checkpoint.transform();
    if (PointSound) PointSound->play();
    // nextPoint is the index of the child to reveal next and starts at 1, so child 0 is never
    // switched on here. With TotalChilds at 4, the first three gates reveal children 1, 2 and 3;
    // nextPoint is then 4 and later gates reveal nothing.
    if (nextPoint < GameController::TotalChilds) {
        if (engine::GameObject* route = GameController::SelectedPoint.get())
            if (engine::Transform* next = route->transform().child(nextPoint)) next->gameObject().setActive(true);
        ++nextPoint;
    }
    startSequence(ShowParticle(&checkpoint));
    startSequence(startFlash());
    // A parkour gate is the trigger child of a larger course object: the whole object goes.
    engine::Transform* parent = checkpoint.transform().parent();
    if (GameController::isparkour && parent) parent->gameObject().setActive(false);
    else checkpoint.setActive(false);
    if (CheckPointCountText) {
        // Counted before the label and the completion test below, so the third gate of three shows
        // "3 / 3" and ends the route on the same contact.
        ++GameController::currentPoint;
        CheckPointsDispaly();
    }
    if (GameController::Total_checkPoints == GameController::currentPoint) completeRoute();
}

void DriftScript::completeRoute() {
    GameController* level = controller();
    // The order of the tests decides when several flags are set: parkour wins over time trial, and
    // a route with none of the three flags is a plain checkpoint run. Each branch puts nextPoint
    // back to 1, ready for the next route.
    if (GameController::isparkour) {
        engine::Log::info("PArkour Mode Complete");
        nextPoint = 1;
        if (level) level->_ParkourModeGameComplete();
    } else if (GameController::isTimemode) {
        engine::Log::info("Time Mode complete");
        if (level) level->_TimeTrialGameComplete();
        nextPoint = 1;
    } else if (!GameController::isDrifting) {
        nextPoint = 1;
        if (level) level->_ChechpointGameComplete();
    } else if (GameController::driftAdd >= GameController::TotalDriftToComplete) {
        // Reaching the target exactly is enough: a driftAdd of 500 against a target of 500 passes,
        // 499.9 falls through to the failure branch.
        if (level) level->_DriftGameComplete();
        nextPoint = 1;
        engine::Log::info("Drift Mode complete");
    } else {
        engine::Log::info("Drift Mode Failed ...");
        if (level) level->FaildtoCompleteDrift();
        nextPoint = 1;
    }
}

void DriftScript::CheckPointsDispaly() {
    if (CheckPointCountText)
        CheckPointCountText->text =
            std::to_string(GameController::currentPoint) + " / " + std::to_string(GameController::Total_checkPoints);
}

void DriftScript::GameOVER() { over = true; }

void DriftScript::STOP_CAR() { freezeSelectedCar(); }

void DriftScript::GameOverCall() {
    engine::Log::info("Game OVER Called");
    if (!over) return;
    // The game-over screen belongs to the in-level flow; a scene without one has none.
    if (GameOverScreen* screen = world().findObjectOfType<GameOverScreen>()) screen->ShowGameOver();
    else engine::Log::info("DriftScript: no in-level flow in the scene; no game-over screen");
    // Cleared even when no screen was found, so one GameOVER mark serves a single call.
    over = false;
}

// Timed sequences ------------------------------------------------------------------------------

engine::Sequence DriftScript::Cash(engine::Ref<engine::GameObject> pickup) {
    // Hidden before the payment and for the 30 s wait, so the pickup cannot be collected again
    // until it returns. It comes back even when there was no controller to pay.
    show(pickup, false);
    if (GameController* level = controller()) level->UpdateTotalGameCash(cashPickupValue);
    co_await engine::seconds(cashReturnSeconds);
    show(pickup, true);
}

engine::Sequence DriftScript::ShowParticle(engine::Ref<engine::GameObject> checkpoint) {
    if (engine::GameObject* effect = PointEffect.get()) {
        effect->setActive(true);
        // A gate at height 10 puts the effect at height 2. The gate's position can still be read
        // after checkpointStep has switched it off.
        if (checkpoint) effect->transform().setPosition(checkpoint->transform().position() - glm::vec3(0.0f, effectDrop, 0.0f));
    }
    co_await engine::seconds(1.0f);
    show(PointEffect, false);
}

engine::Sequence DriftScript::startFlash() {
    show(flashImage, true);
    co_await engine::seconds(0.2f);
    show(flashImage, false);
    // 0.2 + 0.8 puts the hide below at 1.0 s, the same delay as in ShowParticle, which
    // checkpointStep starts alongside this sequence.
    co_await engine::seconds(0.8f);
    show(PointEffect, false);
}

engine::Sequence DriftScript::changecam() { return cinematicShot(); }

// Drift sampling -------------------------------------------------------------------------------

void DriftScript::sampleDrift(engine::CarController& car) {
    // Slip stays 0 when the wheel is absent or has no ground contact, so a car in the air is not
    // drifting and adds nothing to the score.
    float slip = 0.0f;
    engine::WheelHit hit;
    if (engine::CarWheel* rearRight = car.wheels()[3]; rearRight && rearRight->getGroundHit(hit)) slip = hit.sidewaysSlip;
    applyDriftSample(car, slip, car.speed());
}

void DriftScript::applyDriftSample(engine::CarController& car, float slip, float speedKmh) {
    // The absolute value treats left and right slides alike, and a slip of exactly 0.25 does not
    // count. The flag ignores speed, while the scoring below ignores the flag.
    car.setDrifting(std::abs(slip) > driftSlipThreshold);
    if (speedKmh > driftMinimumSpeed) {
        const float angle = slip * driftAngleFactor;
        car.setDriftAngle(angle);
        // driftdistance holds the latest sample only, whereas driftAdd accumulates for
        // completeRoute. With driftingVal at 1, a slip of 0.4 at 50 km/h gives an angle of 0.3, a
        // driftdistance of 30 and 0.6 more on driftAdd.
        driftdistance = std::abs(angle * GameController::driftingVal * 100.0f);
        GameController::driftAdd += std::abs(2.0f * GameController::driftingVal * angle);
    } else {
        // At 10 km/h or less the angle is zeroed, but driftdistance keeps its last value and
        // driftAdd its total.
        car.setDriftAngle(0.0f);
    }
}

// Read from the preferences on each call, so a changed setting takes effect at the next one.
float DriftScript::counterSteerSensitivity() { return engine::PrefsStore::current().getFloat(keys::Sensitivity); }

void DriftScript::installCarHooks() {
    // Both hooks are static members of CarController, so they apply to every car, and the
    // functions they point to need no DriftScript instance. sampleDrift receives the car it should
    // measure as its argument.
    engine::CarController::afterSpeedUpdate = &sampleDrift;
    engine::CarController::counterSteeringSensitivity = &counterSteerSensitivity;
}

}  // namespace game

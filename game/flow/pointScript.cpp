/*
 * Sorts the tagged triggers a car enters into calls on the in-level flow and short timed effects.
 * onTriggerEnter tests the tags, reaches the GamePlayScript through flow(), and leaves later steps
 * to sequences and a delayed invoke. The respawn point is written to a static of GamePlayScript,
 * so it outlasts any one activation of the car. GameOverCall acts only after GameOVER has set the
 * static flag over.
 */
#include "game/flow/pointScript.h"

#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/contacts/ContactSteps.h"
#include "game/flow/GamePlayScript.h"

namespace game {

void pointScript::describe(engine::ClassInfo<pointScript>& c) {
    c.field("gm", &pointScript::gm);
    c.field("flashImage", &pointScript::flashImage);
    c.field("PointEffect", &pointScript::PointEffect);
    c.field("isfinish", &pointScript::isfinish);
    c.field("isComplete", &pointScript::isComplete);
    c.staticField("over", &pointScript::over);
    c.method("GameOVER", &pointScript::GameOVER);
    c.method("STOP_CAR", &pointScript::STOP_CAR);
    c.method("GameOverCall", &pointScript::GameOverCall);
}

namespace {
constexpr float effectDrop = 0.6f;       // the checkpoint effect sits this far below the checkpoint
constexpr float freezeDelaySeconds = 1.0f;

void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

void pointScript::onEnable() {
    isfinish = false;
    isComplete = false;
    gm = world().findObjectOfType<GamePlayScript>();
    engine::CarController::handlingPreset = engine::HandlingPreset::Standard;
}

GamePlayScript* pointScript::flow() {
    // Looks again only while gm is empty. If the scene has no flow the result is null after a
    // warning, so callers test it before use.
    if (!gm) gm = world().findObjectOfType<GamePlayScript>();
    if (!gm) engine::Log::warning("pointScript: no in-level flow in the scene");
    return gm.get();
}

void pointScript::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("checkpoint")) {
        if (engine::GameObject* effect = PointEffect.get()) {
            effect->setActive(true);
            effect->transform().setPosition(other.transform().position() - glm::vec3(0.0f, effectDrop, 0.0f));
        }
        startSequence(startFlash());
        other.setActive(false);
        // This refers to the checkpoint's own transform, not a copy of its position, so the
        // checkpoint is switched off rather than destroyed.
        GamePlayScript::lastCheckpointPosition = &other.transform();
    }
    if (other.compareTag("action")) startSequence(changecam());
    if (other.compareTag("complete") && !isComplete) {
        engine::Log::info("Complete....");
        other.setActive(false);
        // Marked before the flow is told, so a further contact cannot start the completion twice.
        isComplete = true;
        if (GamePlayScript* level = flow()) level->ShowGameComplete();
        // The string must match the method name registered in describe.
        invoke("STOP_CAR", freezeDelaySeconds);
    }
    if (other.compareTag("finish") && !isfinish) {
        if (GamePlayScript* level = flow()) level->FailetoStunt();
        isfinish = true;
    }
}

void pointScript::GameOVER() { over = true; }

void pointScript::STOP_CAR() { freezeSelectedCar(); }

void pointScript::GameOverCall() {
    engine::Log::info("Game OVER Called");
    if (!over) return;
    if (GamePlayScript* level = flow()) level->ShowGameOver();
    over = false;
}

engine::Sequence pointScript::startFlash() {
    show(flashImage, true);
    co_await engine::seconds(0.2f);
    show(flashImage, false);
    co_await engine::seconds(1.0f);
    // Reached 0.2 + 1.0 = 1.2 s after the touch.
    show(PointEffect, false);
}

engine::Sequence pointScript::changecam() { return cinematicShot(); }

}  // namespace game

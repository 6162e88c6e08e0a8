/*
 * Runs the timed camera shot and the freezing of the selected car. Both look their object up when
 * it is needed and skip the step if there is none.
 */
#include "game/contacts/ContactSteps.h"

#include "engine/carphysics/CarCamera.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

namespace {
constexpr float cinematicSeconds = 4.0f;

engine::CarCamera* vehicleCamera() { return engine::World::current().findObjectOfType<engine::CarCamera>(); }
}  // namespace

engine::Sequence cinematicShot() {
    if (engine::CarCamera* camera = vehicleCamera()) camera->setCinematicMode();
    co_await engine::seconds(cinematicSeconds);
    if (engine::CarCamera* camera = vehicleCamera()) camera->setChaseMode();
}

// The freeze lasts until something makes the body dynamic again, as the respawn in GamePlayScript
// does.
void freezeSelectedCar() {
    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get())
        if (auto* body = car->getComponent<engine::RigidBody>()) body->setKinematic(true);
}

}  // namespace game

/*
 * Moves the city's car by teleport: a placement sets the car's pose and then steps the simulation
 * briefly, so contacts that open a panel or advance a route are handled before the caller looks.
 * Starting a task and passing a route are built from such placements, with progress read from
 * GameController's static SelectedPoint and currentPoint. A task must therefore be accepted before
 * a route can be passed; with no selected route the route methods return false.
 */
#include "CityFixture.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/GameController.h"

namespace city_test {

using engine::GameObject;

game::GameController& CityGame::controller() {
    auto* c = at("GameController").getComponent<game::GameController>();
    EXPECT_NE(c, nullptr);
    return *c;
}

void CityGame::placeCarAt(const glm::vec3& point, float headingDegrees) {
    GameObject& c = car();
    runtime().place(c, {point.x, 0.6f, point.z}, engine::Transform::quatFromEuler({0.0f, headingDegrees, 0.0f}));
    run(0.1);
}

void CityGame::placeCarAt(const GameObject& spot) {
    placeCarAt(spot.transform().position(), spot.transform().eulerAngles().y);
}

void CityGame::placeCarAtSpawn() { placeCarAt(at("CarPosition")); }

bool CityGame::startTask(std::string_view volume, std::string_view panel) {
    // Going back to the spawn first makes the next placement a fresh entry, even if the car
    // already stands in the volume.
    placeCarAtSpawn();
    placeCarAt(at("All_Check_Point/" + std::string(volume)));
    if (!at(panel).activeSelf()) {
        ADD_FAILURE() << panel << " was not offered";
        return false;
    }
    return click(std::string(panel) + "/Accept");
}

bool CityGame::passCheckpointsByTeleport(int from, int to) {
    GameObject* route = game::GameController::SelectedPoint.get();
    if (!route) return false;
    for (int i = from; i < to; ++i) {
        engine::Transform* slot = route->transform().child(i);
        if (!slot || !slot->gameObject().activeInHierarchy()) {
            ADD_FAILURE() << "checkpoint " << i << " of " << route->name() << " is not open";
            return false;
        }
        // A parkour gate is touched through its trigger child.
        engine::Transform* trigger = slot->find("Trigger");
        // Sampled before the placement, because the steps inside placeCarAt advance the count.
        // With 2 before, 3 must follow; a contact that counts twice fails like a missed one.
        const int before = game::GameController::currentPoint;
        placeCarAt(trigger ? trigger->gameObject() : slot->gameObject());
        if (game::GameController::currentPoint != before + 1) {
            ADD_FAILURE() << "checkpoint " << i << " of " << route->name() << " did not count";
            return false;
        }
    }
    return true;
}

bool CityGame::passRouteByTeleport() {
    GameObject* route = game::GameController::SelectedPoint.get();
    return route && passCheckpointsByTeleport(0, route->transform().childCount());
}

}  // namespace city_test

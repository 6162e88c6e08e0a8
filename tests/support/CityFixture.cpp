/*
 * Puts tests into the City scene in two ways. CityGame teleports the car and runs physics, so
 * contacts with volumes and checkpoints arrive as in play; CityFixture hands the car its trigger
 * messages directly, without moving it. Both read progress from GameController's statics, where
 * SelectedPoint is the running route and currentPoint the number of checkpoints counted. In
 * CityFixture, SetUp builds the game unstarted, and load() has to run before the members tied to
 * the scene are used.
 */
#include "tests/support/CityFixture.h"

#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/vehicle/VehicleManagerScript.h"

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
    // Callers check panels and currentPoint straight after this returns, so the contact has to be
    // delivered here.
    run(0.1);
}

void CityGame::placeCarAt(const GameObject& spot) {
    placeCarAt(spot.transform().position(), spot.transform().eulerAngles().y);
}

void CityGame::placeCarAtSpawn() { placeCarAt(at("CarPosition")); }

bool CityGame::startTask(std::string_view volume, std::string_view panel) {
    // Going to the spawn first makes the next placement a new entry, even when the car already
    // stands in this volume; a trigger reports no second enter while the contact lasts.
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
        // Tested just before each teleport and not up front: slot i + 1 need only be open once
        // slot i has counted.
        if (!slot || !slot->gameObject().activeInHierarchy()) {
            ADD_FAILURE() << "checkpoint " << i << " of " << route->name() << " is not open";
            return false;
        }
        // A parkour gate is touched through its trigger child.
        engine::Transform* trigger = slot->find("Trigger");
        const int before = game::GameController::currentPoint;
        placeCarAt(trigger ? trigger->gameObject() : slot->gameObject());
        // Exactly one more is required: from 4 the count must read 5, so a missed contact and a
        // double count both fail.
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

// --- CityFixture ------------------------------------------------------------------------------

void CityFixture::SetUp() {
    game = std::make_unique<CityGame>(1, CityGame::BeforeStart{}, false);
    world = &game->world();
    store = &game->runtime().store();
    network = &game->runtime().services().network();
    mediation = &game->runtime().services().mediation();
}

void CityFixture::TearDown() {
    // The fixture's raw pointers end with the game; GoogleTest makes a new fixture object for each
    // test, so they are not carried over.
    game.reset();
    cars.clear();
}

void CityFixture::load() {
    ASSERT_TRUE(game->start()) << ::testing::PrintToString(game->loadErrors());
    // The first frame runs before the lookups below, so they find the car that the set-up has
    // activated.
    game->runtime().step();
    gc = &game->controller();
    vehicles = game->at("VehicleManager").getComponent<game::VehicleManagerScript>();
    cars.clear();
    for (const engine::Ref<GameObject>& c : vehicles->Cars) cars.push_back(c.get());
    car = &game->car();
    drift = car->getComponent<game::DriftScript>();
    checkpointCount = drift->CheckPointCountText.get();
    camera = world->findObjectOfType<engine::CarCamera>();
}

int CityFixture::mediationInterstitials() const { return mediation->state().interstitial.shows; }

void CityFixture::run(float seconds) { game->run(seconds); }

void CityFixture::touch(GameObject& v) { car->sendTriggerEnter(v); }
void CityFixture::leave(GameObject& v) { car->sendTriggerExit(v); }

void CityFixture::driveRoute() {
    GameObject* routeObject = game::GameController::SelectedPoint.get();
    ASSERT_NE(routeObject, nullptr);
    const int required = game::GameController::Total_checkPoints;
    // The bound of 50 touches ends the loop when touches stop counting, instead of hanging the
    // test. With 6 required and each touch counted, it runs six times.
    for (int guard = 0; guard < 50 && game::GameController::currentPoint < required; ++guard) {
        // The open checkpoint: the first active one in route order.
        int open = -1;
        for (int i = 0; i < routeObject->transform().childCount() && open < 0; ++i)
            if (routeObject->transform().child(i)->gameObject().activeSelf()) open = i;
        ASSERT_GE(open, 0) << "no open checkpoint after " << game::GameController::currentPoint;
        // A parkour gate is touched through its trigger child.
        GameObject& slot = checkpointOf(*routeObject, open);
        touch(slot.compareTag("checkpoint") ? slot : slot.transform().child(0)->gameObject());
    }
}

GameObject& CityFixture::route(int index) { return object("CheckPointsLevels").transform().child(index)->gameObject(); }

GameObject& CityFixture::checkpointOf(GameObject& route, int index) { return route.transform().child(index)->gameObject(); }

GameObject& CityFixture::volume(const std::string& tag) {
    for (engine::Transform* v : object("All_Check_Point").transform().children())
        if (v->gameObject().compareTag(tag)) return v->gameObject();
    // A reference must be returned even without a match, so the failure is recorded and the parent
    // object stands in.
    ADD_FAILURE() << "no mode volume tagged " << tag;
    return object("All_Check_Point");
}

// The marker tells an unset reference from a text that is merely empty.
std::string CityFixture::text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }

GameObject& CityFixture::object(const std::string& path) { return game->at(path); }

}  // namespace city_test

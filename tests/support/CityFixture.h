#pragma once
// The city of the tests: the real City scene loaded in-process with physics, stepped in game
// time. CityGame and CityTest drive it as a player would (teleports into volumes, the physics
// step reporting the contacts, taps on its controls); CityFixture gives the level's classes to
// tests that call their operations and hand the car its contacts directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "app/GameRuntime.h"
#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/support/SceneGame.h"

namespace city_test {

/// A fresh process state and a runtime running "City".
class CityGame : public test_support::SceneGame {
public:
    explicit CityGame(std::uint32_t seed = 1, const BeforeStart& beforeStart = {}, bool start = true)
        : SceneGame("City", seed, beforeStart, start) {}

    game::GameController& controller();

    /// Puts the car, at rest, on the ground at an object's position, facing along its heading,
    /// then runs a few physics steps so the contacts of the new place are reported.
    void placeCarAt(const engine::GameObject& spot);
    /// The same at a ground point (y ignored) with a heading in degrees (0 faces +z).
    void placeCarAt(const glm::vec3& point, float headingDegrees);
    /// Back to the spot the city opens with, out of every volume.
    void placeCarAtSpawn();

    /// Offers the task of a mode volume ("All_Check_Point/<volume>") from the spawn and taps
    /// START on its panel; false when the panel was not offered or did not act.
    bool startTask(std::string_view volume, std::string_view panel);

    /// Passes checkpoints from..to-1 of the running task's route in order by putting the car on
    /// each (a parkour gate's trigger); false when one was not open or did not count.
    bool passCheckpointsByTeleport(int from, int to);
    /// Passes every checkpoint of the running task's route.
    bool passRouteByTeleport();
};

/// Loads the city once per test and runs its first frames.
class CityTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<CityGame>();
        ASSERT_TRUE(game->loaded()) << ::testing::PrintToString(game->loadErrors());
        game->run(0.1);  // the scene's start-up steps have run, as when the player arrives
    }
    std::unique_ptr<CityGame> game;
};

/// The city's level classes for tests that call their operations: the city is loaded by load(),
/// after the test has set up the store or the ad stand-ins, and the car's contacts are handed to
/// its handler directly.
class CityFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// Loads the city and runs its first frame.
    void load();
    /// Interstitials the ad mediation service has started showing (the level's interstitials).
    int mediationInterstitials() const;
    /// Runs frames for this many seconds of game time.
    void run(float seconds);
    /// The car's contact with a trigger volume, as the physics step reports it.
    void touch(engine::GameObject& volume);
    void leave(engine::GameObject& volume);
    /// Touches the open checkpoints of the selected route in order until the route ends.
    void driveRoute();
    /// The child at index of "CheckPointsLevels".
    engine::GameObject& route(int index);
    /// The checkpoint at index of a route (for a parkour route, the gate holding the trigger).
    static engine::GameObject& checkpointOf(engine::GameObject& route, int index);
    /// The mode volume with that tag.
    engine::GameObject& volume(const std::string& tag);
    std::string text(const engine::Ref<engine::Text>& t) const;
    engine::GameObject& object(const std::string& path);

    std::unique_ptr<CityGame> game;
    engine::World* world = nullptr;
    engine::PrefsStore* store = nullptr;
    engine::AdNetworkService* network = nullptr;
    engine::AdMediationService* mediation = nullptr;

    game::GameController* gc = nullptr;
    game::VehicleManagerScript* vehicles = nullptr;
    std::vector<engine::GameObject*> cars;
    engine::GameObject* car = nullptr;        // the car the set-up activated
    game::DriftScript* drift = nullptr;       // its contact handler
    engine::Text* checkpointCount = nullptr;  // the handler's counter text
    engine::CarCamera* camera = nullptr;
};

}  // namespace city_test

#pragma once
// The real City scene loaded in-process with physics, stepped in game time. Tests put the car
// into volumes with teleports and let the physics step report the contacts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "tests/support/SceneGame.h"

namespace game {
class GameController;
}

namespace city_test {

/// A fresh process state and a runtime running "City".
class CityGame : public test_support::SceneGame {
public:
    explicit CityGame(std::uint32_t seed = 1, const BeforeStart& beforeStart = {})
        : SceneGame("City", seed, beforeStart) {}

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

}  // namespace city_test

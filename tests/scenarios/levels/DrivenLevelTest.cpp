// Every numbered level driven from its start to its goal with the car's own controls and real
// physics: the car is never moved by hand; a test driver follows the level's driving line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "LevelsFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "game/state/Keys.h"

namespace levels_test {
namespace {

namespace keys = game::keys;

class DrivenLevel : public ::testing::TestWithParam<int> {};

TEST_P(DrivenLevel, TheCarDrivesFromTheStartToTheGoal) {
    const int level = GetParam();
    LevelsGame game(level, level);
    ASSERT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors());
    const auto& line = drivingLine(level);
    ASSERT_FALSE(line.empty());
    engine::GameObject& goal = game.at("Levels/Level" + std::to_string(level) + "/Goal");

    engine::CarController& car = game.carController();
    test_support::RouteDriver driver(car);
    glm::vec3 last = car.transform().position();
    float largestStep = 0.0f;
    double gameSeconds = 0.0;
    const float fallenBelow = -30.0f;
    const bool trace = std::getenv("LEVELS_TRACE") != nullptr;
    int frame = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const bool reached = game.runUntil(240.0, [&] {
        driver.follow(line);
        const glm::vec3 now = car.transform().position();
        largestStep = std::max(largestStep, glm::distance(now, last));
        last = now;
        if (trace && ++frame % 15 == 0)
            std::printf("t %.2f leg %d pos %.1f %.1f %.1f kmh %.0f\n", gameSeconds, driver.legIndex(), now.x, now.y, now.z,
                        car.speed());
        gameSeconds += game.runtime().options().frameTime;
        if (now.y < fallenBelow) return true;  // off the course: no need to wait for the time-out
        const glm::vec3 g = goal.transform().inverseTransformPoint(now);
        return std::abs(g.x) < 7.0f && std::abs(g.z) < 1.5f && g.y > -1.0f && g.y < 5.0f;
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("level %d: %.1f s game, %.2f s wall\n", level, gameSeconds, wall);
    EXPECT_TRUE(reached && last.y > fallenBelow) << "leg " << driver.legIndex() << " of " << line.size() << ", car at " << last.x << ", "
                         << last.y << ", " << last.z;
    EXPECT_LT(largestStep, 1.0f) << "the car drove; nothing moved it by hand";
}

INSTANTIATE_TEST_SUITE_P(Levels, DrivenLevel, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace levels_test

// Every numbered level driven from its start to its goal with the car's own controls and real
// physics, as a player would: the driver waits for the countdown, then follows the level's
// driving line with throttle, brake and steering, holds the HUD's nitro control where the line
// asks for it, and never moves the car by hand. The goal's complete flow then runs: the next
// level unlocks and the level's cash is banked.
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
#include "engine/ui/EventTrigger.h"
#include "game/contacts/VehicleNitro.h"
#include "game/flow/GamePlayScript.h"
#include "game/state/Keys.h"

namespace levels_test {
namespace {

namespace keys = game::keys;
using engine::GameObject;

constexpr int lastLevel = 20;

class DrivenLevel : public ::testing::TestWithParam<int> {};

TEST_P(DrivenLevel, TheCarDrivesFromTheStartToTheGoalAndTheLevelIsComplete) {
    const int level = GetParam();
    const auto wallStart = std::chrono::steady_clock::now();
    LevelsGame game(level, level);
    ASSERT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors());
    const auto& line = drivingLine(level);
    ASSERT_FALSE(line.empty());
    const std::string levelPath = "Levels/Level" + std::to_string(level);
    GameObject& controls = game.at("Canvas/Controls");
    GameObject& failPanel = game.at("Canvas/GameFailStuntPanel");
    GameObject& completePanel = game.at("Canvas/CompleteDialog");
    auto* nitro = game.at("Canvas/Controls/Nitro").getComponent<engine::EventTrigger>();
    ASSERT_NE(nitro, nullptr);

    // The controls come after the 3-2-1 countdown; the driver waits for them.
    ASSERT_TRUE(game.runUntil(3.5, [&] { return controls.activeSelf(); }));

    engine::CarController& car = game.carController();
    test_support::RouteDriver driver(car);
    glm::vec3 last = car.transform().position();
    float largestStep = 0.0f;
    bool boosted = false;
    bool failed = false;
    const double drivingStart = game.world().time();
    const bool trace = std::getenv("LEVELS_TRACE") != nullptr;
    int frame = 0;
    const bool completed = game.runUntil(120.0, [&] {
        failed = failed || failPanel.activeSelf();
        if (failed || completePanel.activeSelf()) return true;
        const bool driving = driver.follow(line);
        const bool wantNitro = driving && line[static_cast<std::size_t>(driver.legIndex())].nitro;
        if (wantNitro && !nitro->held()) nitro->press();
        if (!wantNitro && nitro->held()) nitro->release();
        boosted = boosted || game::VehicleNitro::IsNitro;
        const glm::vec3 now = car.transform().position();
        largestStep = std::max(largestStep, glm::distance(now, last));
        last = now;
        if (trace && ++frame % 15 == 0)
            std::printf("leg %d at %.1f %.1f %.1f, %.0f km/h\n", driver.legIndex(), now.x, now.y, now.z, car.speed());
        return false;
    });
    const double gameSeconds = game.world().time() - drivingStart;
    ASSERT_TRUE(completed && !failed) << "leg " << driver.legIndex() << " of " << line.size() << ", car at " << last.x
                                      << ", " << last.y << ", " << last.z;
    EXPECT_LT(largestStep, 1.0f) << "the car drove; nothing moved it by hand";

    // Every checkpoint of the course was driven through, the goal was reached once, and a
    // course with nitro pickups boosted the car.
    bool hasNitro = false;
    for (engine::Transform* part : game.at(levelPath).transform().children()) {
        const GameObject& o = part->gameObject();
        if (o.compareTag("checkpoint")) {
            EXPECT_FALSE(o.activeSelf()) << o.name() << " was missed";
        }
        hasNitro = hasNitro || o.compareTag("nos");
    }
    EXPECT_FALSE(game.at(levelPath + "/Goal").activeSelf());
    EXPECT_EQ(boosted, hasNitro);

    // The complete flow: the next level unlocked (level 20 is the last and pays its diamond
    // bonus instead), and the level's cash banked once the count-up has ended.
    EXPECT_EQ(game.stored(keys::T_Levels), std::min(level + 1, lastLevel));
    if (level == lastLevel) {
        EXPECT_EQ(game.stored(keys::tenthlevel), 1);
    }
    const int cash = game::GamePlayScript::inst->Levelscash[static_cast<std::size_t>(level)];
    EXPECT_TRUE(game.runUntil(5.0, [&] { return game.stored(keys::GameScore) == cash; }));

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RecordProperty("gameSeconds", std::to_string(gameSeconds));
    RecordProperty("wallSeconds", std::to_string(wall));
    std::printf("level %d: driven in %.1f s of game time, %.2f s wall for the whole case\n", level, gameSeconds, wall);
}

INSTANTIATE_TEST_SUITE_P(Levels, DrivenLevel, ::testing::Range(1, lastLevel + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace levels_test

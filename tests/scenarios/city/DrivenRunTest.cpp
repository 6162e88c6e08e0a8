// A whole checkpoint run driven with the car's own controls and real physics: after the offer
// is accepted the car is never moved by hand; a test driver steers toward each open checkpoint
// in turn, and the run gets paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "tests/support/CityFixture.h"
#include "engine/carphysics/CarController.h"
#include "game/level/GameController.h"
#include "game/state/Keys.h"
#include "tests/support/RouteDriver.h"

namespace city_test {
namespace {

using game::GameController;
using test_support::RouteDriver;
namespace keys = game::keys;

class CityDrivenRun : public CityTest, public ::testing::WithParamInterface<int> {};

TEST_P(CityDrivenRun, TheCarDrivesTheWholeRouteAndIsPaid) {
    const int route = GetParam();
    GameController& gc = game->controller();
    gc.rand = route;  // the route the offer draws is random; each of the five is driven here
    game->placeCarAt(game->at("All_Check_Point/CheckPointsMode"));
    ASSERT_TRUE(game->at("Canvas/checkpointPanel").activeSelf());
    const int reward = gc.CashArray[static_cast<std::size_t>(route)];
    const int checkpoints = gc.CheckpointArray[static_cast<std::size_t>(route)];
    ASSERT_TRUE(game->click("Canvas/checkpointPanel/Accept"));
    engine::GameObject& routeObject = game->at("CheckPointsLevels/Route" + std::to_string(route));
    ASSERT_EQ(GameController::SelectedPoint.get(), &routeObject);

    engine::CarController& car = game->carController();
    RouteDriver driver(car);
    glm::vec3 last = car.transform().position();
    float largestStep = 0.0f;
    float fastest = 0.0f;
    int passed = 0;
    const bool paid = game->runUntil(150.0, [&] {
        driver.drive(routeObject);
        const glm::vec3 now = car.transform().position();
        largestStep = std::max(largestStep, glm::distance(now, last));
        fastest = std::max(fastest, car.speed());
        last = now;
        passed = GameController::currentPoint;
        return game->stored(keys::GameScore) == reward;
    });
    EXPECT_TRUE(paid) << "passed " << passed << " of " << checkpoints << ", car at " << last.x << ", " << last.z;
    EXPECT_EQ(passed, checkpoints);
    EXPECT_EQ(game->text("Canvas/CheckpoinMode_UI/Count"),
              std::to_string(checkpoints) + " / " + std::to_string(checkpoints));
    EXPECT_LT(largestStep, 1.0f) << "the car drove; nothing moved it by hand";
    EXPECT_GT(fastest, 30.0f);
    EXPECT_TRUE(game->at("Canvas/GameCompletePanel").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Routes, CityDrivenRun, ::testing::Range(0, 5),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

/// A parkour driven along the centre line of its street, between the drops and bombs beside it.
class CityDrivenParkour : public CityTest, public ::testing::WithParamInterface<int> {};

TEST_P(CityDrivenParkour, AGoodLinePassesEveryHazard) {
    const int route = GetParam();
    GameController& gc = game->controller();
    gc.randparkour = route;
    game->placeCarAt(game->at("All_Check_Point/ParkourMode"));
    ASSERT_TRUE(game->click("Canvas/ParkourPanel/Accept"));
    engine::GameObject& routeObject = game->at("CheckPointsLevels/ParkourRoute" + std::to_string(route));
    ASSERT_EQ(GameController::SelectedPoint.get(), &routeObject);
    const int reward = gc.CashArray[static_cast<std::size_t>(route)];

    RouteDriver driver(game->carController());
    bool failed = false;
    const bool paid = game->runUntil(150.0, [&] {
        driver.drive(routeObject);
        failed = failed || game->at("Canvas/GameFailStuntPanel").activeSelf();
        return game->stored(keys::GameScore) == 1000 + reward;
    });
    EXPECT_TRUE(paid) << "passed " << GameController::currentPoint << " of " << GameController::Total_checkPoints;
    EXPECT_FALSE(failed);
}

INSTANTIATE_TEST_SUITE_P(Routes, CityDrivenParkour, ::testing::Range(5, 8),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

}  // namespace
}  // namespace city_test

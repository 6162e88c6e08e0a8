// The drift sampling on the city's car: the worked example, and real sliding adding to the
// drift score while straight driving adds next to nothing.
#include <gtest/gtest.h>

#include "tests/support/CityFixture.h"
#include "engine/carphysics/CarController.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"

namespace city_test {
namespace {

using game::DriftScript;
using game::GameController;
using CityDriftSampling = CityTest;

TEST_F(CityDriftSampling, ASlideOfMinusPointFourAtTwentyKmhScoresThirtyAndAddsPointSix) {
    engine::CarController& car = game->carController();
    ASSERT_EQ(GameController::driftingVal, 1.0f);
    GameController::driftAdd = 1.0f;
    DriftScript::applyDriftSample(car, -0.4f, 20.0f);
    EXPECT_FLOAT_EQ(car.driftAngle(), -0.3f);
    EXPECT_FLOAT_EQ(DriftScript::driftdistance, 30.0f);
    EXPECT_FLOAT_EQ(GameController::driftAdd, 1.6f);
    EXPECT_TRUE(car.drifting());
}

TEST_F(CityDriftSampling, RunsEveryPhysicsStepOfTheDrivenCar) {
    ASSERT_TRUE(engine::CarController::afterSpeedUpdate) << "the sampling is installed in the car package";
    engine::CarController& car = game->carController();
    game->placeCarAt(glm::vec3(0.0f, 0.0f, -60.0f), 0.0f);  // the long avenue through the middle
    GameController::driftAdd = 0.0f;

    engine::CarInputs in;
    in.throttle = 1.0f;
    car.setInputs(in);
    const double started = game->world().time();
    ASSERT_TRUE(game->runUntil(10.0, [&] { return car.speed() > 60.0f; }));
    const float straightPerSecond = GameController::driftAdd / static_cast<float>(game->world().time() - started);

    in.throttle = 0.5f;
    in.steer = 1.0f;
    in.handbrake = 1.0f;
    car.setInputs(in);
    const float before = GameController::driftAdd;
    game->run(1.0);
    const float slidePerSecond = GameController::driftAdd - before;
    EXPECT_GT(slidePerSecond, 5.0f * straightPerSecond) << "a handbrake turn at speed scores, a straight run barely";
    EXPECT_GT(DriftScript::driftdistance, 5.0f);
}

}  // namespace
}  // namespace city_test

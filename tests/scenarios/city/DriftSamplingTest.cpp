// The drift sampling on the city's car: a table of samples (the worked example first), and real
// sliding adding to the drift score while straight driving adds next to nothing.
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

TEST_F(CityDriftSampling, ASampleScoresASlideAboveTenKmhAndMarksOnlyASlipBeyondAQuarter) {
    engine::CarController& car = game->carController();
    ASSERT_EQ(GameController::driftingVal, 1.0f);
    struct Case {
        float slip, speed, multiplier;
        bool drifting;
        float angle, distance, added;
    };
    // In the rows at 20 km/h the angle is 0.75 times the slip, the distance is 100 times the
    // absolute angle times the multiplier, and the added score is 0.02 times the distance. The
    // third row gives 0.3, then 90, then 1.8. At 10 km/h and below the drifting mark is still set,
    // but the angle becomes zero and the distance is left alone.
    const Case cases[] = {
        {-0.4f, 20.0f, 1.0f, true, -0.3f, 30.0f, 0.6f},        // the worked example
        {0.25f, 20.0f, 1.0f, false, 0.1875f, 18.75f, 0.375f},  // exactly 0.25 is no drift
        {0.4f, 20.0f, 3.0f, true, 0.3f, 90.0f, 1.8f},
        {0.4f, 10.0f, 1.0f, true, 0.0f, -1.0f, 0.0f},  // exactly 10 km/h: nothing scored
        {-0.6f, 4.0f, 1.0f, true, 0.0f, -1.0f, 0.0f},
        {0.0f, 80.0f, 1.0f, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slip " << c.slip << " at " << c.speed << " km/h x" << c.multiplier);
        GameController::driftingVal = c.multiplier;
        // The state is static and shared by the rows, so it is reset for each. Starting from 5
        // shows that a sample adds to the score rather than replacing it.
        GameController::driftAdd = 5.0f;
        DriftScript::driftdistance = -1.0f;  // marks "unchanged"
        // A nonzero start value, so an expected angle of 0 proves that the sample wrote it.
        car.setDriftAngle(0.9f);
        DriftScript::applyDriftSample(car, c.slip, c.speed);
        EXPECT_EQ(car.drifting(), c.drifting);
        EXPECT_NEAR(car.driftAngle(), c.angle, 1e-6f);
        EXPECT_NEAR(DriftScript::driftdistance, c.distance, 1e-4f);
        EXPECT_NEAR(GameController::driftAdd, 5.0f + c.added, 1e-5f);
    }
}

TEST_F(CityDriftSampling, RunsEveryPhysicsStepOfTheDrivenCar) {
    ASSERT_TRUE(engine::CarController::afterSpeedUpdate) << "the sampling is installed in the car package";
    engine::CarController& car = game->carController();
    game->placeCarAt(glm::vec3(0.0f, 0.0f, -60.0f), 0.0f);  // the long avenue through the middle
    // Cleared after the placement, whose own physics steps may already have sampled the car.
    GameController::driftAdd = 0.0f;

    engine::CarInputs in;
    in.throttle = 1.0f;
    car.setInputs(in);
    const double started = game->world().time();
    ASSERT_TRUE(game->runUntil(10.0, [&] { return car.speed() > 60.0f; }));
    // Divided by the elapsed time because reaching 60 km/h takes as long as the car needs. The
    // slide below runs for exactly one second, so its difference is already a rate.
    const float straightPerSecond = GameController::driftAdd / static_cast<float>(game->world().time() - started);

    in.throttle = 0.5f;
    in.steer = 1.0f;
    in.handbrake = 1.0f;
    car.setInputs(in);
    const float before = GameController::driftAdd;
    game->run(1.0);
    const float slidePerSecond = GameController::driftAdd - before;
    // The strict comparison also fails when both rates are zero, as they would be if no sampling
    // took place.
    EXPECT_GT(slidePerSecond, 5.0f * straightPerSecond) << "a handbrake turn at speed scores, a straight run barely";
    EXPECT_GT(DriftScript::driftdistance, 5.0f);
}

}  // namespace
}  // namespace city_test

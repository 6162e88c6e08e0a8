// The drift run on the real city: judged at its last checkpoint against the target (a score of
// exactly the target completes it, the next float below fails it), the paid multiplier, and a
// run the car drives sideways through its turns with the drift tyres and real physics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "tests/support/CityFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/state/Keys.h"
#include "tests/support/RouteDriver.h"

namespace city_test {
namespace {

using game::GameController;
using test_support::RouteDriver;
namespace keys = game::keys;

constexpr engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};

engine::Color colourOf(CityGame& g, std::string_view path) { return g.at(path).getComponent<engine::Text>()->color; }

/// The parameter: the score is the target itself, else the float just below it.
class CityDriftJudgement : public CityTest, public ::testing::WithParamInterface<bool> {};

// Stops one checkpoint short of the end, writes the score by hand, then touches the last
// checkpoint and waits for the verdict. Both parameter values share this path and part only where
// the outcomes differ.
TEST_P(CityDriftJudgement, AtTheLastCheckpoint) {
    const bool atTarget = GetParam();
    GameController& gc = game->controller();
    // Read before the task starts and used to index both tables. The assertion on
    // TotalDriftToComplete below confirms that the accepted task runs with the target found at
    // this index.
    const auto route = static_cast<std::size_t>(gc.rand);
    ASSERT_TRUE(game->startTask("DriftMode", "Canvas/driftPanel"));
    EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Drift);
    const float target = gc.TotalDriftDistance.at(route);
    const int reward = gc.DriftCashArray.at(route);
    EXPECT_EQ(game->text("Canvas/driftPanel/Reward"), std::to_string(reward)) << "the reward the offer showed";
    ASSERT_EQ(GameController::TotalDriftToComplete, target);
    // Index of the final checkpoint. With six children it is 5: the first call passes 0 to 4, and
    // the later call passes 5 alone.
    const int last = GameController::TotalChilds - 1;
    ASSERT_TRUE(game->passCheckpointsByTeleport(0, last));

    // Stepping toward zero gives a smaller float only for a positive target. A judgement using >
    // would fail the exact case, and one with a tolerance would fail the case just below.
    const float score = atTarget ? target : std::nextafter(target, 0.0f);
    // Set after the teleports, so nothing scored on the way is mixed in. The short run that
    // follows lets the two score texts take their colour before the last checkpoint is touched.
    GameController::driftAdd = score;
    game->run(0.1);
    EXPECT_EQ(colourOf(*game, "Canvas/driftmode_UI/DriftAdd") == green, atTarget);
    EXPECT_EQ(colourOf(*game, "Canvas/driftmode_UI/TotalDrift") == green, atTarget);

    // Starts after the earlier checkpoints, so the message counts below belong to the end of the
    // run.
    engine::LogCapture log;
    ASSERT_TRUE(game->passCheckpointsByTeleport(last, last + 1));
    // The comparison is exact on purpose: an addition of a single float step would lift the lower
    // score to the target and turn the expected failure into a completion.
    ASSERT_EQ(GameController::driftAdd, score) << "a car at rest adds nothing";
    EXPECT_FALSE(GameController::SelectedPoint->activeSelf());
    // The route is already off at this point, but the panels, payments and log messages are looked
    // at only after this wait.
    game->run(4.0);
    if (atTarget) {
        EXPECT_EQ(log.count("Drift Mode complete"), 1);
        EXPECT_TRUE(game->at("Canvas/GameCompletePanel").activeSelf());
        EXPECT_FALSE(game->at("Canvas/FailPanel").activeSelf());
        // With a reward of 500, GameScore would be 1500 and Best 2500; the total on the panel has
        // to agree with GameScore.
        EXPECT_EQ(game->stored(keys::GameScore), 1000 + reward) << "first-completion bonus and the route's reward";
        EXPECT_EQ(game->stored(keys::Best), 2000 + reward);
        EXPECT_EQ(game->text("Canvas/GameCompletePanel/TotalCash"), std::to_string(1000 + reward));
        EXPECT_TRUE(log.contains("First Complete Drift"));
        EXPECT_EQ(game->stored(keys::Firstdrift), 1);
        EXPECT_FALSE(gc.DriftSound->isPlaying());
        EXPECT_FLOAT_EQ(GameController::driftingVal, 0.0f);
        EXPECT_FALSE(game->at("Canvas/driftmode_UI").activeSelf());
    } else {
        EXPECT_EQ(game::DriftScript::nextPoint, 1);
        EXPECT_EQ(log.count("Drift Mode Failed"), 1);
        EXPECT_TRUE(game->at("Canvas/FailPanel").activeSelf());
        EXPECT_FALSE(game->at("Canvas/GameCompletePanel").activeSelf());
        EXPECT_FALSE(game->at("Canvas/driftmode_UI").activeSelf());
        EXPECT_EQ(game->stored(keys::GameScore), 0);
    }
    EXPECT_EQ(log.count("interstitial requested"), 1) << "either end asks for one interstitial";
}

// Bool() yields false and then true, so the case just below the target runs first. The generator
// turns the flag into a readable test name.
INSTANTIATE_TEST_SUITE_P(Score, CityDriftJudgement, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ExactlyTheTargetCompletes" : "JustBelowTheTargetFails");
});

using CityDriftRun = CityTest;

TEST_F(CityDriftRun, TwoMultiplierPurchasesMakeItFive) {
    // Two diamonds pay for exactly two purchases: the multiplier goes 1, 3, 5 while the balance
    // drops to 0. The third click still reports that the button acted, but changes nothing.
    game->runtime().store().setInt(keys::Diamonds, 2);
    ASSERT_TRUE(game->startTask("DriftMode", "Canvas/driftPanel"));
    ASSERT_EQ(GameController::driftingVal, 1.0f);
    EXPECT_TRUE(game->click("Canvas/driftmode_UI/Drift2x"));
    EXPECT_EQ(GameController::driftingVal, 3.0f);
    EXPECT_TRUE(game->click("Canvas/driftmode_UI/Drift2x"));
    EXPECT_EQ(GameController::driftingVal, 5.0f);
    EXPECT_EQ(game->stored(keys::Diamonds), 0);
    EXPECT_EQ(game->text("Canvas/HUD/TotalDiamonds"), "0");
    EXPECT_TRUE(game->click("Canvas/driftmode_UI/Drift2x"));
    EXPECT_EQ(GameController::driftingVal, 5.0f) << "no diamond left, no purchase";

    // A drift angle of 0.3 (a slip of 0.4) now adds 3 a physics step.
    const float before = GameController::driftAdd;
    // Called directly with no physics step in between, so the difference is this one sample. The
    // same slip and speed add 1.8 at multiplier 3 in the sampling test, hence 1.8 / 3 * 5 = 3
    // here.
    game::DriftScript::applyDriftSample(game->carController(), 0.4f, 20.0f);
    EXPECT_NEAR(GameController::driftAdd - before, 3.0f, 1e-5f);
}

// Teleports through the whole route to force a failure, then compares the two music volumes before
// and after leaving. The drift music is still at full volume while the fail panel is open; the
// swap is checked once Leave has been clicked.
TEST_F(CityDriftRun, LeavingAFailedRunBringsTheCityMusicBack) {
    game->runtime().store().setInt(keys::MusicActive, 1);
    ASSERT_TRUE(game->startTask("DriftMode", "Canvas/driftPanel"));
    ASSERT_TRUE(game->passRouteByTeleport());
    game->run(0.1);
    ASSERT_TRUE(game->at("Canvas/FailPanel").activeSelf()) << "a teleported run scores nothing";
    EXPECT_EQ(game->at("Sounds/DriftSound").getComponent<engine::AudioSource>()->volume(), 1.0f);
    ASSERT_TRUE(game->click("Canvas/FailPanel/Leave"));
    EXPECT_FALSE(game->at("Canvas/FailPanel").activeSelf());
    EXPECT_TRUE(game->at("All_Check_Point").activeSelf());
    EXPECT_EQ(game->at("Sounds/GameSound").getComponent<engine::AudioSource>()->volume(), 1.0f);
    EXPECT_EQ(game->at("Sounds/DriftSound").getComponent<engine::AudioSource>()->volume(), 0.0f);
}

// The car drives each drift route with the drift tyres, sliding through every turn on the
// handbrake; after the accept nothing moves it by hand. The run is judged on what it scored.
class CityDrivenDriftRun : public CityTest, public ::testing::WithParamInterface<int> {};

// Accepts a chosen route, lets the driver steer until the route is judged, and then checks that
// the panel shown agrees with the score. Reaching the target is not required, so either outcome
// can pass.
TEST_P(CityDrivenDriftRun, TheCarSlidesThroughTheRouteAndIsJudgedOnItsScore) {
    const int route = GetParam();
    GameController& gc = game->controller();
    // Must be set before the task starts, since the accepted route follows from it; the comparison
    // with SelectedPoint below proves that it was taken.
    gc.rand = route;  // the offer's route is random; each of the five is driven here
    ASSERT_TRUE(game->startTask("DriftMode", "Canvas/driftPanel"));
    ASSERT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Drift);
    engine::GameObject& routeObject = game->at("CheckPointsLevels/Route" + std::to_string(route));
    ASSERT_EQ(GameController::SelectedPoint.get(), &routeObject);
    const float target = GameController::TotalDriftToComplete;

    engine::CarController& car = game->carController();
    RouteDriver driver(car);
    driver.driftCorners = true;
    // Well above 10 km/h, the speed at which the sampling test shows a slide still scores nothing.
    driver.cornerKmh = 35.0f;
    glm::vec3 last = car.transform().position();
    float largestStep = 0.0f;
    // The predicate does the driving as well as the measuring, so it has to run throughout. It
    // ends when the route object goes inactive, which happens at the last checkpoint whether the
    // run is completed or failed.
    const bool judged = game->runUntil(120.0, [&] {
        driver.drive(routeObject);
        const glm::vec3 now = car.transform().position();
        largestStep = std::max(largestStep, glm::distance(now, last));
        last = now;
        return !routeObject.activeSelf();
    });
    ASSERT_TRUE(judged) << "passed " << GameController::currentPoint << " of " << GameController::Total_checkPoints;
    EXPECT_EQ(GameController::currentPoint, GameController::Total_checkPoints);
    EXPECT_LT(largestStep, 1.0f) << "the car drove; nothing moved it by hand";
    // Read as soon as the route closes, before the further four seconds in which the car is still
    // free to move.
    const float score = GameController::driftAdd;
    EXPECT_GT(score, 0.0f);
    EXPECT_GT(score, 0.5f * target) << "sliding through the turns scores";

    game->run(4.0);
    // Uses >= to match the judgement, where a score equal to the target completes the run. The
    // half-target check above is only a floor for how much the slides must bring in.
    const bool reached = score >= target;
    EXPECT_EQ(game->at("Canvas/GameCompletePanel").activeSelf(), reached) << "score " << score << " of " << target;
    EXPECT_EQ(game->at("Canvas/FailPanel").activeSelf(), !reached) << "score " << score << " of " << target;
    if (reached) {
        EXPECT_EQ(game->stored(keys::GameScore), 1000 + gc.DriftCashArray.at(static_cast<std::size_t>(route)));
    }
}

// Range leaves out its end, so this drives routes 0 to 4.
INSTANTIATE_TEST_SUITE_P(Routes, CityDrivenDriftRun, ::testing::Range(0, 5),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

}  // namespace
}  // namespace city_test

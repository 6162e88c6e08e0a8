// Accepting a task while another runs, on the real city: the TASKS control brings the mode
// volumes back during any task, and every accept first closes what the running task left open
// (its route and open checkpoint, its displays, its clock, a stunt's park and all-wheel drive, a
// parkour's hidden cash and skip control). One case for each running kind and each accepted kind.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "CityFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "game/level/GameController.h"

namespace city_test {
namespace {

using game::GameController;

enum class Kind { Stunt, Parkour, TimeTrial, Checkpoints, Drift };

struct Task {
    const char* name;
    const char* volume;
    const char* panel;
};

Task taskOf(Kind kind) {
    switch (kind) {
        case Kind::Stunt: return {"Stunt", "StuntMode", "Canvas/stuntPanel"};
        case Kind::Parkour: return {"Parkour", "ParkourMode", "Canvas/ParkourPanel"};
        case Kind::TimeTrial: return {"TimeTrial", "TimeMode", "Canvas/TimeTrialPanel"};
        case Kind::Checkpoints: return {"Checkpoints", "CheckPointsMode", "Canvas/checkpointPanel"};
        case Kind::Drift: return {"Drift", "DriftMode", "Canvas/driftPanel"};
    }
    return {};
}

/// The indices of the route's children that are switched on.
std::string openCheckpoints(const engine::GameObject& route) {
    std::string open;
    for (int i = 0; i < route.transform().childCount(); ++i)
        if (route.transform().child(i)->gameObject().activeSelf()) open += std::to_string(i) + " ";
    return open;
}

class CityAcceptWhileRunning : public CityTest, public ::testing::WithParamInterface<std::tuple<Kind, Kind>> {};

TEST_P(CityAcceptWhileRunning, ClosesTheRunningTaskFirst) {
    const auto [running, accepted] = GetParam();
    ASSERT_TRUE(game->startTask(taskOf(running).volume, taskOf(running).panel));
    ASSERT_TRUE(game->passCheckpointsByTeleport(0, 1));
    engine::GameObject& oldRoute = *GameController::SelectedPoint;
    engine::GameObject* stuntGroup = running == Kind::Stunt ? &oldRoute.transform().parent()->gameObject() : nullptr;
    engine::GameObject& oldNext = oldRoute.transform().child(1)->gameObject();
    ASSERT_TRUE(oldNext.activeSelf()) << "the running route has its second checkpoint open";
    // A parkour gate is touched through its trigger child.
    engine::Transform* trigger = oldNext.transform().find("Trigger");
    engine::GameObject& oldTouch = trigger ? trigger->gameObject() : oldNext;

    ASSERT_TRUE(game->click("Canvas/HUD/Modes"));
    ASSERT_TRUE(game->startTask(taskOf(accepted).volume, taskOf(accepted).panel));
    engine::GameObject& route = *GameController::SelectedPoint;

    EXPECT_EQ(GameController::isStunt, accepted == Kind::Stunt);
    EXPECT_EQ(GameController::isparkour, accepted == Kind::Parkour);
    EXPECT_EQ(GameController::isTimemode, accepted == Kind::TimeTrial);
    EXPECT_EQ(GameController::isDrifting, accepted == Kind::Drift);
    if (&route != &oldRoute) {
        EXPECT_FALSE(oldRoute.activeSelf()) << "the abandoned route is hidden";
        EXPECT_EQ(openCheckpoints(oldRoute), "") << "with every checkpoint it opened";
    }
    EXPECT_EQ(openCheckpoints(route), "0 ") << "the new route opens from its first checkpoint";
    EXPECT_EQ(game->text("Canvas/CheckpoinMode_UI/Count"), "0 / " + std::to_string(GameController::Total_checkPoints));
    EXPECT_EQ(game->at("Canvas/Timemode_UI").activeSelf(), accepted == Kind::TimeTrial);
    EXPECT_EQ(game->at("Canvas/driftmode_UI").activeSelf(), accepted == Kind::Drift);
    if (running == Kind::Stunt && accepted != Kind::Stunt) {
        EXPECT_FALSE(stuntGroup->activeSelf()) << "the stunt park and its hazards are gone";
        EXPECT_EQ(game->carController().drivetrain(), engine::Drivetrain::RearWheel);
    }
    if (accepted == Kind::Stunt) {
        EXPECT_EQ(game->carController().drivetrain(), engine::Drivetrain::AllWheel);
    }
    EXPECT_EQ(game->at("EnvCash").activeSelf(), accepted != Kind::Parkour);
    EXPECT_EQ(game->at("Canvas/SkipButton").activeSelf(), accepted == Kind::Parkour);

    // The abandoned route's open checkpoint counts nothing, and a stopped clock stays stopped.
    const float timeLeft = game->controller().currentTime;
    game->placeCarAt(oldTouch);
    game->run(1.0);
    EXPECT_EQ(GameController::currentPoint, 0);
    if (accepted != Kind::TimeTrial) {
        EXPECT_EQ(game->controller().currentTime, timeLeft);
    }

    // The new route runs to its end and completes as the task accepted.
    ASSERT_TRUE(game->passRouteByTeleport());
    game->run(1.5);
    GameController& gc = game->controller();
    EXPECT_EQ(gc.stuntcomplete, accepted == Kind::Stunt ? 1 : 0);
    EXPECT_EQ(gc.parkourcomplete, accepted == Kind::Parkour ? 1 : 0);
    EXPECT_EQ(gc.timecomplete, accepted == Kind::TimeTrial ? 1 : 0);
    EXPECT_EQ(game->at("Canvas/FailPanel").activeSelf(), accepted == Kind::Drift) << "a drift with no score fails";
    EXPECT_EQ(game->at("Canvas/GameCompletePanel").activeSelf(), accepted != Kind::Drift);
}

const Kind allKinds[] = {Kind::Stunt, Kind::Parkour, Kind::TimeTrial, Kind::Checkpoints, Kind::Drift};

INSTANTIATE_TEST_SUITE_P(EachPair, CityAcceptWhileRunning,
                         ::testing::Combine(::testing::ValuesIn(allKinds), ::testing::ValuesIn(allKinds)),
                         [](const auto& info) {
                             return std::string(taskOf(std::get<0>(info.param)).name) + "Running" +
                                    taskOf(std::get<1>(info.param)).name + "Accepted";
                         });

}  // namespace
}  // namespace city_test

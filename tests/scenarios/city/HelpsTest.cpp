// The paid helps on the real city, through their controls: the parkour's skips and the doubled
// reward of the task-complete panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CityFixture.h"
#include "engine/core/Transform.h"
#include "game/level/GameController.h"
#include "game/state/Keys.h"

namespace city_test {
namespace {

using game::GameController;
namespace keys = game::keys;
using CityHelps = CityTest;

constexpr const char* skip = "Canvas/SkipButton";

// Starting from 4 diamonds, the loop expects balances of 3, 2 and 1, one diamond per skip. The
// control goes after the third skip although a diamond is left, so it is the number of skips that
// hides it and not an empty balance.
TEST_F(CityHelps, ThreeParkourSkipsVisitTheFirstThreeGatesAndHideTheSkipControl) {
    GameController& gc = game->controller();
    game->runtime().store().setInt(keys::Diamonds, 4);
    ASSERT_TRUE(game->startTask("ParkourMode", "Canvas/ParkourPanel"));
    ASSERT_TRUE(game->at(skip).activeSelf()) << "the parkour shows its skip control";
    engine::GameObject& route = game->at("CheckPointsLevels/ParkourRoute5");

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("skip " + std::to_string(n + 1));
        ASSERT_TRUE(game->click(skip));
        // The pose is compared after 0.2 s of simulation, so the checks below leave a margin.
        // Height is left out of the distance: only x and z have to match the gate.
        game->run(0.2);
        // Child order under the route is the order of the gates, so skip n + 1 must lead to child
        // n.
        const engine::Transform& gate = *route.transform().child(n);
        EXPECT_EQ(GameController::skipPointPos.get(), &gate);
        const glm::vec3 car = game->car().transform().position();
        EXPECT_LT(std::hypot(car.x - gate.position().x, car.z - gate.position().z), 0.3f);
        EXPECT_NEAR(game->car().transform().eulerAngles().y, gate.eulerAngles().y, 1.0f);
        EXPECT_EQ(GameController::currentPoint, 0) << "the car is put before the gate; the skip counts nothing";
        EXPECT_EQ(game->stored(keys::Diamonds), 3 - n);
        // True after the first and second skip (n = 0 and 1), false after the third (n = 2).
        EXPECT_EQ(game->at(skip).activeSelf(), n < 2);
    }
    EXPECT_EQ(gc.skipNo, 0);
    EXPECT_FALSE(game->click(skip)) << "a hidden control cannot be tapped";
    // The refused tap must cost nothing either: the balance stays at the 1 diamond left by the
    // loop.
    EXPECT_EQ(game->stored(keys::Diamonds), 1);
}

// The amounts build on each other. The first parkour banks 1000 + 300 = 1300, the doubling adds 2
// * 300 = 600 for 1900, and a second call adds 1200 for 3100. The limit of one doubling per panel
// comes from hiding the control, as a direct call to the operation still pays.
TEST_F(CityHelps, DoubleCashPaysTheRewardTwiceMoreOncePerPanel) {
    GameController& gc = game->controller();
    ASSERT_TRUE(game->startTask("ParkourMode", "Canvas/ParkourPanel"));
    ASSERT_EQ(GameController::checkPointCash, 300) << "the first parkour of a visit pays 300";
    ASSERT_TRUE(game->passRouteByTeleport());
    // The wait is on the stored score and not on the panel, because the panel opens before the
    // reward is banked.
    ASSERT_TRUE(game->runUntil(8.0, [&] { return game->stored(keys::GameScore) == 1000 + 300; }));
    ASSERT_TRUE(game->at("Canvas/GameCompletePanel").activeSelf());
    // Read after the banking, so that any later change of Best could only come from the doubling.
    const int best = game->stored(keys::Best);

    ASSERT_TRUE(game->click("Canvas/GameCompletePanel/DoubleCash"));
    // No frame is run between the click and this check: the balance is stored at once, and only
    // the total shown on the HUD needs the 3 s below to catch up.
    EXPECT_EQ(game->stored(keys::GameScore), 1300 + 600);
    EXPECT_EQ(game->stored(keys::Best), best) << "the doubling is not a task reward";
    game->run(3.0);
    EXPECT_EQ(game->text("Canvas/HUD/TotalCash"), "1900") << "the city total counts up";
    EXPECT_FALSE(game->at("Canvas/GameCompletePanel/DoubleCash").activeSelf());
    EXPECT_FALSE(game->click("Canvas/GameCompletePanel/DoubleCash")) << "once a panel";

    // The operation itself doubles again on a second call.
    gc.DoubleCash();
    EXPECT_EQ(game->stored(keys::GameScore), 1900 + 1200);

    ASSERT_TRUE(game->click("Canvas/GameCompletePanel/Continue"));
    EXPECT_FALSE(game->at("Canvas/GameCompletePanel").activeSelf());
    EXPECT_TRUE(game->at("Canvas/GameCompletePanel/DoubleCash").activeSelf()) << "offered on the next panel";
    EXPECT_TRUE(game->at("All_Check_Point").activeSelf());
}

/// When the player doubles the reward of a first parkour (300, after the 1,000 bonus): the task
/// pays three times its reward in all whichever the moment.
enum class DoubleAt { BeforeThePanel, DuringTheCountUp, AfterBanking };

class CityDoubleCashMoment : public CityTest, public ::testing::WithParamInterface<DoubleAt> {};

// Each case doubles at another point of the same completion and must reach the same balance: with
// a reward of 300, 1000 + 3 * 300 = 1900.
TEST_P(CityDoubleCashMoment, TheTaskPaysThreeTimesItsReward) {
    ASSERT_TRUE(game->startTask("ParkourMode", "Canvas/ParkourPanel"));
    // Copied before any doubling, so that every sum below is in terms of the plain reward.
    const int reward = GameController::checkPointCash;
    ASSERT_TRUE(game->passRouteByTeleport());
    engine::GameObject& panel = game->at("Canvas/GameCompletePanel");
    switch (GetParam()) {
        case DoubleAt::BeforeThePanel:
            // Makes sure the case really is the early one; with the panel already open it would
            // test the same as the next case.
            ASSERT_FALSE(panel.activeSelf());
            game->controller().DoubleCash();  // as a tool or a binding would, before the panel opens
            break;
        case DoubleAt::DuringTheCountUp:
            // The panel opens first and the banking follows, so 0.2 s after the opening the stored
            // score must still be the bonus of 1000 alone. The click then lands between the two.
            ASSERT_TRUE(game->runUntil(2.0, [&] { return panel.activeSelf(); }));
            game->run(0.2);
            ASSERT_EQ(game->stored(keys::GameScore), 1000) << "the reward is still counting up";
            ASSERT_TRUE(game->click("Canvas/GameCompletePanel/DoubleCash"));
            break;
        case DoubleAt::AfterBanking:
            ASSERT_TRUE(game->runUntil(8.0, [&] { return game->stored(keys::GameScore) == 1000 + reward; }));
            ASSERT_TRUE(game->click("Canvas/GameCompletePanel/DoubleCash"));
            break;
    }
    // Gives the two early cases time to bank what is still counting up, so that all three can be
    // compared with one sum.
    game->run(8.0);
    EXPECT_EQ(game->stored(keys::GameScore), 1000 + 3 * reward);
    EXPECT_EQ(game->text("Canvas/GameCompletePanel/RewardCash"), std::to_string(reward))
        << "the panel counts up the reward itself";

    // Pays at once, without a frame run: 4 * 300 = 1200 on top of 1900 gives 3100.
    game->controller().DoubleCash();
    EXPECT_EQ(game->stored(keys::GameScore), 1000 + 3 * reward + 4 * reward) << "a second doubling doubles again";
}

INSTANTIATE_TEST_SUITE_P(Moments, CityDoubleCashMoment,
                         ::testing::Values(DoubleAt::BeforeThePanel, DoubleAt::DuringTheCountUp, DoubleAt::AfterBanking),
                         [](const auto& info) {
                             switch (info.param) {
                                 case DoubleAt::BeforeThePanel: return std::string("BeforeThePanel");
                                 case DoubleAt::DuringTheCountUp: return std::string("DuringTheCountUp");
                                 case DoubleAt::AfterBanking: return std::string("AfterBanking");
                             }
                             // Reached only for a value that is none of the enumerators; it gives
                             // the lambda a result on every path.
                             return std::string();
                         });

TEST_F(CityHelps, DoubleCashAfterADriftRunDoublesWhatTheDriftPaid) {
    GameController& gc = game->controller();
    ASSERT_TRUE(game->startTask("DriftMode", "Canvas/driftPanel"));
    // Read after the start, when the route is settled. The bounds-checked access throws on an
    // index outside the table, and a negative one becomes a huge value in the cast and throws as
    // well.
    const int reward = gc.DriftCashArray.at(static_cast<std::size_t>(gc.rand));
    // Sets the drift total to the amount the run asks for, so that passing the checkpoints is all
    // that is left to do.
    GameController::driftAdd = GameController::TotalDriftToComplete;
    ASSERT_TRUE(game->passRouteByTeleport());
    ASSERT_TRUE(game->runUntil(8.0, [&] { return game->stored(keys::GameScore) == 1000 + reward; }));

    ASSERT_TRUE(game->click("Canvas/GameCompletePanel/DoubleCash"));
    // The 1000 is the bonus of a first drift run; the reward counts three times, once banked and
    // twice from the doubling.
    EXPECT_EQ(game->stored(keys::GameScore), 1000 + 3 * reward);
}

}  // namespace
}  // namespace city_test

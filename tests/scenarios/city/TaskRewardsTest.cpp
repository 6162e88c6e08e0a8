// Completions on the real city: what a parkour, a checkpoint run and a stunt pay and when, the
// milestone of the third parkour of a visit, and a finished task not steering the next one. The
// car is put on each open checkpoint in turn; the physics step reports the contacts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CityFixture.h"
#include "engine/core/Log.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/state/Keys.h"

namespace city_test {
namespace {

using game::GameController;
namespace keys = game::keys;

/// The distinct values a stored int takes, in order, while the game runs for a while.
struct StoreTrace {
    // Both lists hold changes, not samples: readings of 1000, 1000 and 1300 are kept as 1000 and
    // 1300, while a value that came back later would be listed again.
    std::vector<int> score;
    std::vector<int> best;
    void sample(CityGame& g) {
        // The pairs carry pointers to the two lists, because the pairs in the braces are copies
        // and the values must land in the members.
        for (auto [values, key] : {std::pair{&score, keys::GameScore}, std::pair{&best, keys::Best}}) {
            const int v = g.stored(key);
            if (values->empty() || values->back() != v) values->push_back(v);
        }
    }
};

/// Offers the task of a mode volume, accepts it on its panel and returns the reward the panel
/// showed.
int acceptTask(CityGame& g, const std::string& volume, const std::string& panel) {
    // Uses EXPECT throughout because ASSERT needs a function that returns void. After a failed
    // start the function therefore goes on to read the panel.
    EXPECT_TRUE(g.startTask(volume, panel));
    // The panel is closed by now but its text can still be read. The conversion throws if the text
    // does not begin with a number.
    const int reward = std::stoi(g.text(panel + "/Reward"));
    EXPECT_FALSE(g.at(panel).activeSelf());
    EXPECT_FALSE(g.at("All_Check_Point").activeSelf()) << "the mode volumes are hidden while a task runs";
    return reward;
}

/// Waits for the task-complete panel and its count-up, then goes back to free driving.
void bankAndContinue(CityGame& g) {
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_TRUE(g.runUntil(5.0, [&] { return g.at("Canvas/GameCompletePanel").activeSelf(); }));
    // Leaves time for the reward to be banked before Continue closes the panel.
    g.run(3.0);
    ASSERT_TRUE(g.click("Canvas/GameCompletePanel/Continue"));
    EXPECT_TRUE(g.at("All_Check_Point").activeSelf());
}

using TaskRewards = CityTest;

// Follows one completion in three stages: what is stored at once, what still has to wait 0.8 s
// later, and what the count-up has banked by the end.
TEST_F(TaskRewards, FirstParkourPaysTheBonusAtOnceAndTheRewardAfterTheCountUp) {
    const int reward = acceptTask(*game, "ParkourMode", "Canvas/ParkourPanel");
    EXPECT_EQ(reward, game->controller().CashArray[5]) << "the first parkour of a visit is route 5";
    EXPECT_EQ(GameController::SelectedPoint.get(), &game->at("CheckPointsLevels/ParkourRoute5"));
    EXPECT_EQ(game->text("Canvas/CheckpoinMode_UI/Count"), "0 / 6");
    EXPECT_FALSE(game->at("EnvCash").activeSelf()) << "no cash pickups during a parkour";

    engine::LogCapture log;
    ASSERT_TRUE(game->passRouteByTeleport());
    GameController& gc = game->controller();
    EXPECT_TRUE(log.contains("PArkour Mode Complete"));
    EXPECT_EQ(game::DriftScript::nextPoint, 1);
    // Checked without a frame run after the last checkpoint: the bonus is stored at once, while
    // the reward waits for the panel.
    EXPECT_EQ(game->stored(keys::GameScore), 1000);
    EXPECT_EQ(game->stored(keys::Best), 1000);
    EXPECT_EQ(game->stored(keys::FirstParkour), 1);
    EXPECT_TRUE(game->at("Canvas/BonusCash").activeSelf());
    EXPECT_FALSE(GameController::SelectedPoint->activeSelf());
    EXPECT_FALSE(game->at("Canvas/CheckpoinMode_UI").activeSelf());
    EXPECT_TRUE(gc.completeSound->isPlaying());
    EXPECT_EQ(gc.randparkour, gc.lastNumber) << "the next parkour route is drawn";
    EXPECT_TRUE(gc.randparkour >= 5 && gc.randparkour <= 7);
    EXPECT_EQ(gc.parkourcomplete, 1);
    EXPECT_EQ(game->text("Canvas/HUD/TotalCash"), "0") << "bonuses do not rewrite the city total";
    game->run(0.8);
    EXPECT_FALSE(game->at("Canvas/GameCompletePanel").activeSelf()) << "the panel opens 1 s after the last checkpoint";

    StoreTrace trace;
    bool panelBeforeBanking = false;
    // Used as a sampler: the condition always returns false, so it is called for the full 5.2 s
    // and the result of the wait is ignored.
    game->runUntil(5.2, [&] {
        trace.sample(*game);
        // Catches a passing state, the panel open while the score is still the bonus alone, which
        // can no longer be seen at the end.
        if (game->at("Canvas/GameCompletePanel").activeSelf() && game->stored(keys::GameScore) == 1000)
            panelBeforeBanking = true;
        return false;
    });
    EXPECT_THAT(trace.score, ::testing::ElementsAre(1000, 1000 + reward));
    // Best grows by the whole new balance at the banking and not by the reward alone: with a
    // reward of 300 it goes from 1000 to 1000 + 1300 = 2300.
    EXPECT_THAT(trace.best, ::testing::ElementsAre(1000, 2000 + reward));
    EXPECT_TRUE(panelBeforeBanking) << "the reward counts up on the panel before it is banked";
    EXPECT_EQ(game->text("Canvas/GameCompletePanel/RewardCash"), std::to_string(reward));
    EXPECT_EQ(game->text("Canvas/GameCompletePanel/TotalCash"), std::to_string(1000 + reward));
    EXPECT_TRUE(game->at("EnvCash").activeSelf());
    EXPECT_FALSE(game->at("Canvas/BonusCash").activeSelf()) << "the banner goes after 4 s";
}

// Four runs show that the milestone is paid at the third and not again at the fourth.
TEST_F(TaskRewards, TheThirdParkourOfAVisitPaysTheMilestoneAndTheFourthNone) {
    int rewards = 0;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE("parkour " + std::to_string(run));
        // Summed from the panels, because the later routes are drawn at random and may pay
        // different amounts.
        rewards += acceptTask(*game, "ParkourMode", "Canvas/ParkourPanel");
        // The balance is compared before and after each run, so the 10 diamonds of the third do
        // not show up as a payment in the fourth.
        const int before = game->stored(keys::Diamonds);
        ASSERT_TRUE(game->passRouteByTeleport());
        const int paid = game->stored(keys::Diamonds) - before;
        EXPECT_EQ(paid, run == 3 ? 10 : 0);
        EXPECT_EQ(game->at("Canvas/BonusDiamonds").activeSelf(), run == 3);
        if (run == 3) {
            EXPECT_EQ(game->stored(keys::thirdParkour), 1);
            EXPECT_EQ(game->text("Canvas/HUD/TotalDiamonds"), "10");
            EXPECT_EQ(game->text("Canvas/BonusDiamonds/Amount"), "10");
        }
        bankAndContinue(*game);
    }
    EXPECT_EQ(game->controller().parkourcomplete, 4);
    EXPECT_EQ(game->stored(keys::GameScore), 1000 + rewards) << "one first-completion bonus, four rewards";
}

// The plain case: no first-completion bonus, no milestone, no banner and no counter, just the
// reward once it has counted up.
TEST_F(TaskRewards, ACheckpointRunPaysOnlyItsReward) {
    GameController& gc = game->controller();
    // Read before the car enters the volume, to show that the offer uses the route already drawn.
    const int route = gc.rand;
    const int reward = acceptTask(*game, "CheckPointsMode", "Canvas/checkpointPanel");
    EXPECT_EQ(reward, gc.CashArray[static_cast<std::size_t>(route)]);
    const std::string count = "0 / " + std::to_string(gc.CheckpointArray[static_cast<std::size_t>(route)]);
    EXPECT_EQ(game->text("Canvas/checkpointPanel/Info"), count);
    EXPECT_EQ(game->text("Canvas/CheckpoinMode_UI/Count"), count);

    bool bannerShown = false;
    ASSERT_TRUE(game->passRouteByTeleport());
    EXPECT_EQ(game->stored(keys::GameScore), 0) << "nothing is paid at once";
    game->runUntil(6.0, [&] {
        // Once set, the flag stays set. A banner goes away again after a few seconds, so a single
        // look at the end could miss it.
        bannerShown |= game->at("Canvas/BonusCash").activeSelf() || game->at("Canvas/BonusDiamonds").activeSelf();
        return false;
    });
    EXPECT_FALSE(bannerShown);
    EXPECT_EQ(game->stored(keys::GameScore), reward);
    EXPECT_EQ(game->stored(keys::Best), reward);
    EXPECT_EQ(game->stored(keys::Diamonds), 0);
    for (std::string_view flag : {keys::FirstParkour, keys::FirstTime, keys::Firstdrift, keys::Firststunt})
        EXPECT_EQ(game->stored(flag), 0) << flag;
    // This kind of task has no counter of its own, so the sum of the other four must still be 0.
    EXPECT_EQ(gc.stuntcomplete + gc.parkourcomplete + gc.timecomplete + gc.driftcomplete, 0);
}

TEST_F(TaskRewards, AStuntRunsInItsGroupAndPaysTheStuntBonus) {
    acceptTask(*game, "StuntMode", "Canvas/stuntPanel");
    EXPECT_TRUE(game->at("Stunts").activeSelf());
    EXPECT_TRUE(game->at("CheckPointsLevels/StuntGroup8").activeSelf()) << "the whole group: ramps and hazards";
    // The selected point is the Route inside the group, not the group: the checkpoints are under
    // it, and hiding it at the end leaves the rest of the group in place.
    EXPECT_EQ(GameController::SelectedPoint.get(), &game->at("CheckPointsLevels/StuntGroup8/Route"));
    const glm::vec3 start = game->at("StuntPosition").transform().position();
    const glm::vec3 car = game->car().transform().position();
    EXPECT_LT(std::hypot(car.x - start.x, car.z - start.z), 0.5f) << "every stunt starts at StuntPosition";

    ASSERT_TRUE(game->passRouteByTeleport());
    EXPECT_EQ(game->stored(keys::Firststunt), 1);
    EXPECT_EQ(game->stored(keys::GameScore), 1000);
    EXPECT_EQ(game->controller().stuntcomplete, 1);
}

TEST_F(TaskRewards, AParkourThatEndedDoesNotSteerTheNextCheckpointRun) {
    acceptTask(*game, "ParkourMode", "Canvas/ParkourPanel");
    ASSERT_TRUE(game->passRouteByTeleport());
    bankAndContinue(*game);
    // Taken after the parkour has been banked, so the difference at the end belongs to the second
    // task alone.
    const int score = game->stored(keys::GameScore);

    // The checkpoint run must use this number, which is kept apart from randparkour, where the
    // completed parkour left its next route.
    const int route = game->controller().rand;
    const int reward = acceptTask(*game, "CheckPointsMode", "Canvas/checkpointPanel");
    EXPECT_EQ(GameController::SelectedPoint.get(), &game->at("CheckPointsLevels/Route" + std::to_string(route)))
        << "a checkpoint route, not a parkour one";
    ASSERT_TRUE(game->passRouteByTeleport());
    game->run(5.0);
    // Still 1 from the first task. A second parkour completion would have raised it to 2.
    EXPECT_EQ(game->controller().parkourcomplete, 1) << "completed as a checkpoint run";
    EXPECT_EQ(game->stored(keys::GameScore), score + reward);
}

}  // namespace
}  // namespace city_test

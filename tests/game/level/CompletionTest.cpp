// Completions and rewards: the bonuses paid at once, the task-complete panel one second later,
// the reward counted up and banked into "GameScore" and "Best" when the count ends.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using game::GameController;
namespace keys = game::keys;

using CompletionTest = CityFixture;

// FirstParkour is stored as 1 beforehand, so the first-completion bonus stays out and the score
// must equal the plain sum of the four rewards. Diamonds read 0, 0, 10, 10 after the runs: the
// milestone is paid at the third and not repeated at the fourth.
TEST_F(CompletionTest, ThirdParkourOfAVisitPaysTheMilestoneAndTheFourthNone) {
    store->setInt(keys::FirstParkour, 1);
    load();
    int expectedScore = 0;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        gc->ShowParkourMode();
        // Read between offer and accept, because each offer writes its own route's reward here and
        // the route may differ from run to run.
        expectedScore += GameController::checkPointCash;
        gc->StartParkourMode();
        driveRoute();
        EXPECT_EQ(store->getInt(keys::Diamonds), run >= 3 ? 10 : 0);
        if (run == 3) {
            EXPECT_EQ(store->getInt(keys::thirdParkour), 1);
            EXPECT_TRUE(gc->bonusDiamonds->activeSelf());
            EXPECT_EQ(text(gc->bonusdiamondsText), "10");
            EXPECT_EQ(text(gc->totalDiamondsText), "10");
        }
        EXPECT_FALSE(gc->bonusCash->activeSelf()) << "first-completion bonus already paid";
        // The loop counter hides the fixture's run(), hence the explicit this. Five seconds let
        // the count and the banking finish before the next offer.
        this->run(5.0f);
        EXPECT_FALSE(gc->bonusDiamonds->activeSelf());
        EXPECT_EQ(store->getInt(keys::GameScore), expectedScore);
    }
}

TEST_F(CompletionTest, CheckpointRunPaysOnlyItsReward) {
    store->setInt(keys::GameScore, 40);
    store->setInt(keys::Best, 5);
    load();
    // Kept before the run, so the reward is looked up for the route that was driven, whatever rand
    // holds afterwards.
    const int routeIndex = gc->rand;
    gc->ShowCheckPointsMode();
    gc->StartCheckPointMode();
    driveRoute();
    EXPECT_EQ(store->getInt(keys::GameScore), 40);
    EXPECT_FALSE(gc->bonusCash->activeSelf());
    EXPECT_FALSE(gc->checkpointPanel->activeSelf());
    run(3.0f);
    const int reward = gc->CashArray[static_cast<std::size_t>(routeIndex)];
    EXPECT_EQ(store->getInt(keys::GameScore), 40 + reward);
    // Best grows by the whole new score, not just by the reward: 5 + (40 + reward).
    EXPECT_EQ(store->getInt(keys::Best), 5 + 40 + reward);
    EXPECT_EQ(store->getInt(keys::Diamonds), 0);
    EXPECT_EQ(store->getInt(keys::Firststunt), 0);
    EXPECT_EQ(gc->stuntcomplete, 0);
    EXPECT_TRUE(gc->GameCompletePanel->activeSelf());
    EXPECT_EQ(text(gc->RewardCashText), std::to_string(reward));
}

TEST_F(CompletionTest, StuntCompletionPaysTheStuntBonusThroughTheCheckpointRoutine) {
    load();
    gc->ShowStuntMode();  // group 8
    gc->StartStuntMode();
    driveRoute();
    EXPECT_EQ(store->getInt(keys::Firststunt), 1);
    // The bonus of 1000 is in the store before the three seconds below are run; the route's own
    // reward comes on top of it later.
    EXPECT_EQ(store->getInt(keys::GameScore), 1000);
    EXPECT_EQ(gc->stuntcomplete, 1);
    run(3.0f);
    EXPECT_EQ(store->getInt(keys::GameScore), 1000 + gc->CashArray[8]);
}

TEST_F(CompletionTest, TimeTrialCompletionStopsTheClockAndPaysItsBonus) {
    load();
    gc->ShowTimeTrialMode();
    const int reward = GameController::checkPointCash;
    gc->StartTimeTrialMode();
    engine::LogCapture log;
    driveRoute();
    EXPECT_TRUE(log.contains("Time Mode complete"));
    EXPECT_TRUE(GameController::isTimeTaskComplete);
    EXPECT_FALSE(gc->Timemode_UI->activeSelf());
    EXPECT_EQ(store->getInt(keys::FirstTime), 1);
    EXPECT_EQ(gc->timecomplete, 1);
    run(3.0f);
    EXPECT_TRUE(gc->GameCompletePanel->activeSelf());
    EXPECT_EQ(store->getInt(keys::GameScore), 1000 + reward);
    // Best grows twice: by 1000 with the bonus, then by the full score of 1000 + reward at
    // banking.
    EXPECT_EQ(store->getInt(keys::Best), 2000 + reward);
}

TEST_F(CompletionTest, DiamondRefreshAndPickupPaymentRewriteTheCityTotals) {
    store->setInt(keys::GameScore, 50);
    store->setInt(keys::Best, 70);
    load();
    // Written to the store directly, so the text can show 4 only if UpdateDiamond reads the store
    // again.
    store->setInt(keys::Diamonds, 4);
    gc->UpdateDiamond();
    EXPECT_EQ(text(gc->totalDiamondsText), "4");
    gc->UpdateTotalGameCash(100);
    EXPECT_EQ(store->getInt(keys::GameScore), 150);
    run(0.5f);
    // The store holds 150 at once while the text counts up from 50, so after half a second it must
    // lie strictly between the two.
    const int midway = std::stoi(text(gc->totalCashText));
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 150);
    run(1.0f);
    EXPECT_EQ(text(gc->totalCashText), "150");
    EXPECT_EQ(store->getInt(keys::Best), 70);
}

}  // namespace
}  // namespace city_test

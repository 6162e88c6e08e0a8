// Completions and rewards: the bonuses paid at once, the task-complete panel one second later,
// the reward counted up and banked into "GameScore" and "Best" when the count ends.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using game::DriftScript;
using game::GameController;
namespace keys = game::keys;

using CompletionTest = CityFixture;

TEST_F(CompletionTest, FirstParkourPaysTheBonusAtOnceAndTheRewardAfterTheCountUp) {
    load();
    gc->ShowParkourMode();  // route 5: the first parkour route of a visit
    const int reward = gc->CashArray[5];
    gc->StartParkourMode();
    engine::LogCapture log;
    driveRoute();

    EXPECT_TRUE(log.contains("PArkour Mode Complete"));
    EXPECT_EQ(DriftScript::nextPoint, 1);
    EXPECT_EQ(store->getInt(keys::GameScore), 1000);
    EXPECT_EQ(store->getInt(keys::Best), 1000);
    EXPECT_EQ(store->getInt(keys::FirstParkour), 1);
    EXPECT_TRUE(gc->bonusCash->activeSelf());
    EXPECT_FALSE(GameController::SelectedPoint->activeSelf());
    EXPECT_FALSE(gc->CheckpoinMode_UI->activeSelf());
    EXPECT_TRUE(gc->completeSound->isPlaying());
    EXPECT_EQ(gc->randparkour, gc->lastNumber) << "the next parkour route is drawn";
    EXPECT_TRUE(gc->randparkour >= 5 && gc->randparkour <= 7);
    EXPECT_EQ(gc->parkourcomplete, 1);
    EXPECT_EQ(text(gc->totalCashText), "0") << "bonuses do not rewrite the city total";

    run(0.9f);
    EXPECT_FALSE(gc->GameCompletePanel->activeSelf());
    run(0.2f);
    EXPECT_TRUE(gc->GameCompletePanel->activeSelf());
    EXPECT_TRUE(gc->envCash->activeSelf());
    EXPECT_EQ(store->getInt(keys::GameScore), 1000) << "the reward waits for the end of its count-up";
    run(1.5f);
    EXPECT_EQ(text(gc->RewardCashText), std::to_string(reward));
    EXPECT_EQ(store->getInt(keys::GameScore), 1000 + reward);
    EXPECT_EQ(store->getInt(keys::Best), 2000 + reward);
    run(1.5f);
    EXPECT_EQ(text(gc->TotalCashText), std::to_string(1000 + reward));
    EXPECT_FALSE(gc->bonusCash->activeSelf()) << "the banner goes after 4 s";
}

TEST_F(CompletionTest, ThirdParkourOfAVisitPaysTheMilestoneAndTheFourthNone) {
    store->setInt(keys::FirstParkour, 1);
    load();
    int expectedScore = 0;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        gc->ShowParkourMode();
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
        this->run(5.0f);
        EXPECT_FALSE(gc->bonusDiamonds->activeSelf());
        EXPECT_EQ(store->getInt(keys::GameScore), expectedScore);
    }
}

TEST_F(CompletionTest, CheckpointRunPaysOnlyItsReward) {
    store->setInt(keys::GameScore, 40);
    store->setInt(keys::Best, 5);
    load();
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
    EXPECT_EQ(store->getInt(keys::Best), 2000 + reward);
}

TEST_F(CompletionTest, DriftRunAtItsTargetPaysTheRewardItsOfferShowed) {
    store->setInt(keys::MusicActive, 1);
    load();
    gc->rand = 2;
    gc->ShowDriftMode();
    EXPECT_EQ(text(gc->DriftRewardText), "550");
    gc->StartDriftingMode();
    EXPECT_EQ(gc->DriftSound->volume(), 1.0f);
    GameController::driftAdd = GameController::TotalDriftToComplete;  // exactly the target
    engine::LogCapture log;
    driveRoute();
    EXPECT_TRUE(log.contains("Drift Mode complete"));
    EXPECT_TRUE(log.contains("First Complete Drift"));
    EXPECT_EQ(store->getInt(keys::Firstdrift), 1);
    EXPECT_FALSE(gc->DriftSound->isPlaying());
    EXPECT_EQ(gc->GameSound->volume(), 1.0f);
    run(1.1f);
    EXPECT_FLOAT_EQ(GameController::driftingVal, 0.0f);
    EXPECT_FALSE(gc->driftmode_UI->activeSelf());
    run(2.0f);
    EXPECT_EQ(store->getInt(keys::GameScore), 1000 + 550);
    EXPECT_EQ(store->getInt(keys::Best), 1000 + 1550);
    EXPECT_EQ(text(gc->TotalCashText), "1550");
}

TEST_F(CompletionTest, DriftRunBelowItsTargetIsNotPaid) {
    load();
    gc->rand = 2;
    gc->ShowDriftMode();
    gc->StartDriftingMode();
    GameController::driftAdd = GameController::TotalDriftToComplete - 0.01f;
    engine::LogCapture log;
    driveRoute();
    EXPECT_TRUE(log.contains("Drift Mode Failed ..."));
    EXPECT_EQ(DriftScript::nextPoint, 1);
    run(3.0f);
    EXPECT_EQ(store->getInt(keys::GameScore), 0);
    EXPECT_FALSE(gc->GameCompletePanel->activeSelf());
}

TEST_F(CompletionTest, DiamondRefreshAndPickupPaymentRewriteTheCityTotals) {
    store->setInt(keys::GameScore, 50);
    store->setInt(keys::Best, 70);
    load();
    store->setInt(keys::Diamonds, 4);
    gc->UpdateDiamond();
    EXPECT_EQ(text(gc->totalDiamondsText), "4");
    gc->UpdateTotalGameCash(100);
    EXPECT_EQ(store->getInt(keys::GameScore), 150);
    run(0.5f);
    const int midway = std::stoi(text(gc->totalCashText));
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 150);
    run(1.0f);
    EXPECT_EQ(text(gc->totalCashText), "150");
    EXPECT_EQ(store->getInt(keys::Best), 70);
}

}  // namespace
}  // namespace city_test

// The rules particular to the tasks: the stunt's fail panel and its leave and replay controls,
// the time-trial clock and its last checkpoint, the drift display, judgement, failure and
// multiplier, and the interstitials requested after completions and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using engine::GameObject;
using game::DriftScript;
using game::GameController;
namespace keys = game::keys;

using TasksTest = CityFixture;

// Compared exactly with the text colours, so the display must use pure, opaque green.
constexpr engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};

// Stunt and parkour ------------------------------------------------------------------------------

TEST_F(TasksTest, FailKeepsTheRunAndOpensThePanelWithItsCountdown) {
    load();
    gc->ShowStuntMode();
    gc->StartStuntMode();
    touch(checkpointOf(*GameController::SelectedPoint, 0));
    const glm::vec3 carAt = car->transform().position();
    // Disabled beforehand, so that finding it enabled proves that the fail itself opened the offer
    // again.
    gc->ReviveButton->interactable = false;
    // Called directly, without a fail volume, to show what the method does by itself. The progress
    // of one passed checkpoint has to survive it.
    gc->FailetoStunt();
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
    EXPECT_TRUE(gc->ReviveButton->interactable);
    EXPECT_TRUE(gc->completeSound->isPlaying());
    EXPECT_EQ(text(gc->counterText), "5");
    EXPECT_TRUE(GameController::isStunt) << "the task goes on";
    EXPECT_EQ(GameController::currentPoint, 1);
    EXPECT_EQ(car->transform().position(), carAt) << "the car is neither stopped nor moved";
}

TEST_F(TasksTest, FailOutsideAnyTaskStillOpensThePanel) {
    load();
    GameObject& failVolume = world->createObject("FailVolume");
    failVolume.setTag("finish");
    touch(failVolume);
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
    // No mode was started, yet the countdown must run: after 1.5 s it has moved from "5" to "4".
    run(1.5f);
    EXPECT_EQ(text(gc->counterText), "4");
}

TEST_F(TasksTest, LeavingAStuntPutsTheCarBackInTheCity) {
    store->setInt(keys::MusicActive, 1);
    load();
    gc->ShowStuntMode();  // group 8
    gc->StartStuntMode();
    // The volumes, the multiplier and the button are all set to values other than those expected
    // afterwards, so each check shows a real change.
    gc->GameSound->setVolume(0.0f);
    gc->DriftSound->setVolume(1.0f);
    GameController::driftingVal = 5.0f;
    gc->ReviveButton->interactable = false;
    gc->StuntModeComplete();

    EXPECT_FALSE(route(8).activeSelf()) << "the stunt group goes";
    EXPECT_NEAR(glm::distance(car->transform().position(), gc->carPosition->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), gc->carPosition->rotation())), 1.0f, 1e-5f);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(gc->ReviveButton->interactable);
    EXPECT_FALSE(gc->CheckpoinMode_UI->activeSelf());
    EXPECT_FALSE(GameController::isStunt);
    // Leaving draws a new route from 8 to 12. As group 8 was just used, the result must be one of
    // 9 to 12.
    EXPECT_GE(gc->randstunt, 8);
    EXPECT_LE(gc->randstunt, 12);
    EXPECT_NE(gc->randstunt, 8) << "the draw avoids the latest value";
    EXPECT_EQ(car->getComponent<engine::CarController>()->drivetrain(), engine::Drivetrain::RearWheel);
    EXPECT_TRUE(gc->AllCheckPoints->activeSelf());
    EXPECT_FLOAT_EQ(GameController::driftingVal, 1.0f);
    EXPECT_EQ(gc->GameSound->volume(), 1.0f);
    EXPECT_EQ(gc->DriftSound->volume(), 0.0f);
}

TEST_F(TasksTest, LeavingWithNoStuntRunningOnlyRestoresFreeDriving) {
    // With music on, leaving restores the volumes to 1 and 0. With music off it must not touch
    // them, so both stay at 0.3.
    for (const int music : {1, 0}) {
        SCOPED_TRACE(music);
        TearDown();
        SetUp();
        store->setInt(keys::MusicActive, music);
        load();
        gc->ShowCheckPointsMode();
        gc->StartCheckPointMode();
        // Position and stunt route are kept for comparison: without a running stunt, the car must
        // not be sent back to the city and no new route may be drawn.
        const glm::vec3 carAt = car->transform().position();
        const int stuntRoute = gc->randstunt;
        gc->GameSound->setVolume(0.3f);
        gc->DriftSound->setVolume(0.3f);
        GameController::driftingVal = 3.0f;
        gc->StuntModeComplete();
        EXPECT_TRUE(gc->AllCheckPoints->activeSelf());
        EXPECT_FLOAT_EQ(GameController::driftingVal, 1.0f);
        EXPECT_EQ(car->transform().position(), carAt);
        EXPECT_EQ(gc->randstunt, stuntRoute);
        // The checkpoint run that is in progress keeps its display, since the leave control ends
        // stunts and not other tasks.
        EXPECT_TRUE(gc->CheckpoinMode_UI->activeSelf());
        EXPECT_EQ(gc->GameSound->volume(), music ? 1.0f : 0.3f);
        EXPECT_EQ(gc->DriftSound->volume(), music ? 0.0f : 0.3f);
    }
}

TEST_F(TasksTest, StuntReplayResetsTheCounterOnly) {
    load();
    gc->ShowStuntMode();
    gc->StartStuntMode();
    GameObject& first = checkpointOf(*GameController::SelectedPoint, 0);
    touch(first);
    const glm::vec3 carAt = car->transform().position();
    auto& controller = *car->getComponent<engine::CarController>();
    // Drivetrain and handling are moved away from the stunt's settings, so that the replay has to
    // bring back all-wheel drive and standard handling.
    controller.setDrivetrain(engine::Drivetrain::RearWheel);
    engine::CarController::handlingPreset = engine::HandlingPreset::Drift;
    gc->ReviveButton->interactable = false;
    gc->PlayAgainLevelsMode();
    EXPECT_EQ(GameController::currentPoint, 0);
    EXPECT_TRUE(gc->ReviveButton->interactable);
    EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Standard);
    EXPECT_EQ(controller.drivetrain(), engine::Drivetrain::AllWheel);
    EXPECT_EQ(car->transform().position(), carAt);
    EXPECT_FALSE(first.activeSelf()) << "passed checkpoints stay hidden";
}

// Time trial -------------------------------------------------------------------------------------

TEST_F(TasksTest, ClockCountsGameTimeDownAndStandsStillWhilePaused) {
    load();
    // Set before the mode is shown, because showing it already formats the time to beat.
    gc->rand = 2;  // 60 s
    gc->ShowTimeTrialMode();
    EXPECT_EQ(text(gc->_timetocompleteText), "01:00:00");
    gc->StartTimeTrialMode();
    run(1.0f);
    EXPECT_NEAR(gc->currentTime, 59.0f, 1e-3f);
    EXPECT_EQ(text(gc->TimeText), gc->FormatTime(gc->currentTime));
    // A time scale of 0 stops game time while frames still run, so two more seconds of frames must
    // leave the clock at 59.
    world->setTimeScale(0.0f);
    run(2.0f);
    EXPECT_NEAR(gc->currentTime, 59.0f, 1e-3f);
    world->setTimeScale(1.0f);
}

TEST_F(TasksTest, LastCheckpointWithTimeLeftIsACompletion) {
    load();
    gc->ShowTimeTrialMode();
    gc->StartTimeTrialMode();
    // So little time is left that the two seconds run below would use it up if the clock still
    // counted. The trial would then fail after it had been completed.
    gc->currentTime = 0.01f;
    engine::LogCapture log;
    driveRoute();
    run(2.0f);
    EXPECT_TRUE(gc->GameCompletePanel->activeSelf());
    EXPECT_FALSE(gc->FailPanelTimeMode->activeSelf());
    EXPECT_FALSE(log.contains("Game Fail"));
    EXPECT_NEAR(gc->currentTime, 0.01f, 1e-6f) << "the completed trial's clock is stopped";
}

// Drift run --------------------------------------------------------------------------------------

TEST_F(TasksTest, DriftDisplayTurnsGreenAndFreezesAtTheTarget) {
    load();
    gc->rand = 2;  // target 140
    gc->ShowDriftMode();
    gc->StartDriftingMode();
    // Taken before the target is reached, as the colour to expect again after a replay. Both drift
    // texts share it.
    const engine::Color sceneColour = gc->TotalDriftText->color;
    struct Step {
        float score, sample;
        const char* scoreText;
        const char* sampleText;
        bool reached;
    };
    // The numbers are cut, not rounded: 139.99 shows "139/" and is not yet green. After the target
    // is reached the score stays at "140/" even when 170 comes in, but the current sample still
    // changes, here from 80 to 41.
    const Step steps[] = {
        {100.7f, 33.9f, "100/", "33", false},
        {139.99f, 12.0f, "139/", "12", false},
        {140.4f, 80.2f, "140/", "80", true},
        {170.0f, 41.0f, "140/", "41", true},  // frozen at the first value at or above the target
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        // The score and the sample are written straight into the static fields, so the display is
        // tested without any driving.
        GameController::driftAdd = s.score;
        DriftScript::driftdistance = s.sample;
        world->frame(0.02f);
        EXPECT_EQ(text(gc->driftAddText), s.scoreText);
        EXPECT_EQ(text(gc->driftDistanceText), s.sampleText);
        EXPECT_EQ(gc->isTaskComplete, s.reached);
        EXPECT_EQ(gc->driftAddText->color == green, s.reached);
        EXPECT_EQ(gc->TotalDriftText->color == green, s.reached);
    }
    // The next run starts in the display's own colours.
    gc->PlayAgainDriftMode();
    EXPECT_EQ(gc->TotalDriftText->color, sceneColour);
    EXPECT_EQ(gc->driftAddText->color, sceneColour);
    EXPECT_FALSE(gc->isTaskComplete);
}

TEST_F(TasksTest, DriftRunIsJudgedAtItsLastCheckpoint) {
    struct Case {
        const char* name;
        float belowTarget;
        bool completes;
    };
    // The two cases sit on either side of the limit: reaching the target exactly completes the
    // run, and 0.01 less fails it.
    const Case cases[] = {{"exactly the target", 0.0f, true}, {"just below", 0.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        store->setInt(keys::MusicActive, 1);
        load();
        gc->rand = 3;
        gc->ShowDriftMode();
        gc->StartDriftingMode();
        GameObject& r = route(3);
        // Set before the route is driven, because the score is judged when the last checkpoint is
        // reached.
        GameController::driftAdd = GameController::TotalDriftToComplete - c.belowTarget;
        driveRoute();
        EXPECT_FALSE(r.activeSelf());
        // The fail panel opens at once, while the completion panel is looked for after a delay of
        // 1.1 s.
        EXPECT_EQ(gc->FailPanel->activeSelf(), !c.completes);
        EXPECT_TRUE(gc->completeSound->isPlaying());
        EXPECT_EQ(DriftScript::nextPoint, 1);
        if (!c.completes) {
            EXPECT_FALSE(gc->driftmode_UI->activeSelf());
            EXPECT_FALSE(gc->CheckpoinMode_UI->activeSelf());
            EXPECT_EQ(gc->DriftSound->volume(), 1.0f) << "the failure keeps the drift music";
            EXPECT_TRUE(gc->DriftSound->isPlaying());
        }
        run(1.1f);
        EXPECT_EQ(gc->GameCompletePanel->activeSelf(), c.completes);
        // The two outcomes ask at different times. A failure has made its request by 1.1 s, a
        // completion makes it between 1.1 and 2.1 s, and neither makes a second one.
        EXPECT_EQ(mediationInterstitials(), c.completes ? 0 : 1);
        run(1.0f);
        EXPECT_EQ(mediationInterstitials(), 1);
    }
}

TEST_F(TasksTest, DriftMultiplierGoesUpByTwoForADiamond) {
    store->setInt(keys::Diamonds, 2);
    load();
    gc->drift2x();
    gc->drift2x();
    // Each purchase adds 2 to the starting multiplier of 1, so two diamonds take it to 3 and then
    // to 5.
    EXPECT_FLOAT_EQ(GameController::driftingVal, 5.0f);
    EXPECT_EQ(store->getInt(keys::Diamonds), 0);
    EXPECT_EQ(text(gc->totalDiamondsText), "0");
    gc->drift2x();
    EXPECT_FLOAT_EQ(GameController::driftingVal, 5.0f) << "no diamond, no purchase";

    // A drift angle of 0.3 now adds 3.0 per physics step.
    GameController::driftAdd = 0.0f;
    // The score starts from zero, so what it holds afterwards is this one sample. The expected 3.0
    // depends on the multiplier of 5 bought above.
    DriftScript::applyDriftSample(*car->getComponent<engine::CarController>(), 0.4f, 20.0f);
    EXPECT_NEAR(GameController::driftAdd, 3.0f, 1e-5f);
}

TEST_F(TasksTest, DriftStartAndEndLeaveTheMusicAloneWhenItIsOff) {
    store->setInt(keys::MusicActive, 0);
    load();
    // Neither volume is 0 or 1, the values set when music is on, so an unwanted change at the
    // start or end of the run would show.
    gc->GameSound->setVolume(0.6f);
    gc->DriftSound->setVolume(0.2f);
    gc->ShowDriftMode();
    gc->StartDriftingMode();
    // Puts the run at its target, so that it ends as a completion and not as a failure.
    GameController::driftAdd = GameController::TotalDriftToComplete;
    driveRoute();
    EXPECT_EQ(gc->GameSound->volume(), 0.6f);
    EXPECT_EQ(gc->DriftSound->volume(), 0.2f);
    engine::LogCapture log;
    gc->DriftComplete();
    EXPECT_TRUE(log.contains("Drifting........."));
}

// Interstitials after completions --------------------------------------------------------------

TEST_F(TasksTest, CompletionsRequestAnInterstitialAfterTheirPanel) {
    // start is a function because each task has its own pair of show and start calls, and
    // requestAfter differs between tasks: one second for the checkpoint run and the stunt, two for
    // the others.
    struct Case {
        const char* task;
        std::function<void(GameController&)> start;
        float requestAfter;  // seconds after the last checkpoint
    };
    const Case cases[] = {
        {"checkpoint run", [](GameController& g) { g.ShowCheckPointsMode(); g.StartCheckPointMode(); }, 1.0f},
        {"stunt", [](GameController& g) { g.ShowStuntMode(); g.StartStuntMode(); }, 1.0f},
        {"parkour", [](GameController& g) { g.ShowParkourMode(); g.StartParkourMode(); }, 2.0f},
        {"time trial", [](GameController& g) { g.ShowTimeTrialMode(); g.StartTimeTrialMode(); }, 2.0f},
        {"drift run",
         [](GameController& g) {
             g.ShowDriftMode();
             g.StartDriftingMode();
             // Has to follow the start of the run. Below the target the drift run would end as a
             // failure, which asks for its interstitial earlier than a completion.
             GameController::driftAdd = GameController::TotalDriftToComplete;
         },
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        TearDown();
        SetUp();
        load();
        run(0.1f);  // the wrapper loads its interstitial after the scene load
        c.start(*gc);
        driveRoute();
        // Checks on both sides of the expected moment. For a delay of 1.0 s there must be no
        // request at 0.9 s and exactly one at 1.1 s, so a request that is too early or too late
        // fails.
        run(c.requestAfter - 0.1f);
        EXPECT_EQ(mediationInterstitials(), 0);
        run(0.2f);
        EXPECT_EQ(mediationInterstitials(), 1);
        EXPECT_EQ(network->state().interstitial.shows, 0) << "the level's interstitials come from mediation";
    }
}

}  // namespace
}  // namespace city_test

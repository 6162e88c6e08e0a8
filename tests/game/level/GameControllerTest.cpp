// The level driver's start-up, route draw, offers, withdraws, accepts and car placement.
#include <gtest/gtest.h>

#include <functional>

#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Animator.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using engine::GameObject;
using game::DriftScript;
using game::GameController;

using GameControllerTest = CityFixture;

// The task flags and counters are static and survive from one visit to the next, so each is given
// a wrong value first. A new static that steers a task needs the same reset at start-up and
// belongs in this list.
TEST_F(GameControllerTest, StartUpResetsTheVisitAndShowsTheBalances) {
    store->setInt(game::keys::GameScore, 1234);
    store->setInt(game::keys::Diamonds, 17);
    // Left over from an earlier visit.
    GameController::isparkour = GameController::isStunt = GameController::isTimemode = true;
    GameController::isDrifting = GameController::isTimeTaskComplete = GameController::resetcarstatus = true;
    GameController::driftingVal = 0.0f;
    GameController::TotalChilds = 9;
    engine::CarController::handlingPreset = engine::HandlingPreset::Drift;
    load();

    EXPECT_EQ(GameController::instence.get(), gc);
    EXPECT_FALSE(GameController::isparkour || GameController::isStunt || GameController::isTimemode ||
                 GameController::isDrifting || GameController::isTimeTaskComplete || GameController::resetcarstatus);
    EXPECT_FLOAT_EQ(GameController::driftingVal, 1.0f);
    EXPECT_EQ(GameController::TotalChilds, 0);
    EXPECT_EQ(GameController::currentPoint, 0);
    EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Standard);
    // Before any checkpoint is touched the last position is the stunt start; the handler replaces
    // it with the transform of each checkpoint it accepts.
    EXPECT_EQ(GameController::lastCheckpointPosition.get(), &gc->StuntPosition->transform());
    EXPECT_EQ(gc->AllCheckPoints.get(), &object("All_Check_Point"));
    EXPECT_EQ(gc->CheckPointsLevels.get(), &object("CheckPointsLevels"));
    EXPECT_EQ(gc->randparkour, 5);
    EXPECT_EQ(gc->randstunt, 8);
    EXPECT_EQ(gc->lastNumber, 0);
    EXPECT_EQ(gc->rot, 90);
    EXPECT_EQ(gc->inst.get(), car->getComponent<engine::CarController>());
    EXPECT_EQ(gc->NetworkAds.get(), game::NetworkAdsManager::instance.get());
    // Two null references would also pass the comparison above, so the reference itself is checked
    // as well.
    EXPECT_TRUE(gc->NetworkAds);
    EXPECT_EQ(text(gc->totalCashText), "1234");
    EXPECT_EQ(text(gc->totalDiamondsText), "17");
}

// GetRandom draws from the low bound up to but not including the high one and skips lastNumber,
// which all kinds of route share. With lastNumber at 0 a draw from 0 to 4 can therefore give only
// 1 to 4, so route 0 does not come up in the first draw.
TEST_F(GameControllerTest, RouteDrawAvoidsTheLatestValueOfAnyKind) {
    load();
    EXPECT_GE(gc->rand, 1);
    EXPECT_LE(gc->rand, 4);
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // A fixed seed for each pass makes a failure repeatable; the messages name the seed to
        // start from.
        engine::Random::seed(seed);
        gc->lastNumber = 0;  // as the start-up leaves it
        const int first = gc->GetRandom(0, 5);
        EXPECT_GE(first, 1) << "seed " << seed;
        EXPECT_LE(first, 4) << "seed " << seed;
        const int a = gc->GetRandom(5, 8);
        // The earlier draw is now lastNumber, so if a is 6, b can only be 5 or 7.
        const int b = gc->GetRandom(5, 8);
        EXPECT_NE(a, b) << "seed " << seed;
        EXPECT_GE(std::min(a, b), 5);
        EXPECT_LE(std::max(a, b), 7);
        EXPECT_EQ(gc->lastNumber, b);
    }
}

// Guards against an endless redraw. From 3 up to 4 the only candidate is 3, which is also the
// latest value, so it is returned despite the repeat. An empty range gives back its low bound and
// logs once.
TEST_F(GameControllerTest, RouteDrawOfOneValueEndsInsteadOfDrawingForever) {
    load();
    gc->lastNumber = 3;
    EXPECT_EQ(gc->GetRandom(3, 4), 3);
    engine::LogCapture log;
    EXPECT_EQ(gc->GetRandom(6, 6), 6);
    EXPECT_EQ(log.count("empty route range"), 1);
}

// The first offers use the start-up values of randparkour and randstunt, not a random draw. The
// expected figures are read from the tables at 5 and 8, so they follow the scene's data.
TEST_F(GameControllerTest, FirstOffersOfAVisitShowParkourRouteFiveAndStuntGroupEight) {
    load();
    gc->ShowParkourMode();
    EXPECT_EQ(text(gc->_parkourRewardCashText), std::to_string(gc->CashArray[5]));
    // Checked before the stunt offer, which overwrites the same static total with its own.
    EXPECT_EQ(GameController::Total_checkPoints, gc->CheckpointArray[5]);
    gc->ShowStuntMode();
    EXPECT_EQ(text(gc->_StuntPointCashText), std::to_string(gc->CashArray[8]));
    EXPECT_EQ(GameController::checkPointCash, gc->CashArray[8]);
}

// One row of the offer table: offer picks the route and shows the offer, panel is the path of what
// must become visible, and check compares the texts and statics. The city and the driver are
// passed in, so the lambdas capture nothing.
struct OfferCase {
    const char* task;
    std::function<void(GameController&)> offer;
    const char* panel;
    std::function<void(CityFixture&, GameController&)> check;
};

// All rows share one city, so statics left by one offer are still there for the next. Rows that
// claim an offer leaves a value alone therefore plant a marker first: 99 for the checkpoint total
// in the time trial, 7 for checkPointCash in the drift run.
TEST_F(GameControllerTest, OffersShowTheirPanelFilledFromTheRouteTables) {
    load();
    const OfferCase cases[] = {
        {"checkpoint run", [](GameController& g) { g.rand = 3; g.ShowCheckPointsMode(); }, "Canvas/checkpointPanel",
         [](CityFixture& f, GameController& g) {
             EXPECT_EQ(f.text(g._TotalCheckpoints), "0 / 6");
             EXPECT_EQ(f.text(g._checkpointCashText), "450");
             EXPECT_EQ(GameController::Total_checkPoints, 6);
             EXPECT_EQ(GameController::checkPointCash, 450);
         }},
        {"time trial", [](GameController& g) { GameController::Total_checkPoints = 99; g.rand = 2; g.ShowTimeTrialMode(); },
         "Canvas/TimeTrialPanel",
         [](CityFixture& f, GameController& g) {
             EXPECT_EQ(f.text(g._timeTrialCashText), "450") << "on its own panel";
             EXPECT_EQ(GameController::checkPointCash, 450);
             EXPECT_EQ(GameController::Total_checkPoints, 99) << "set by the accept, not the offer";
         }},
        {"drift run", [](GameController& g) { GameController::checkPointCash = 7; g.rand = 1; g.ShowDriftMode(); },
         "Canvas/driftPanel",
         [](CityFixture& f, GameController& g) {
             EXPECT_EQ(f.text(g.DriftRewardText), "500");
             EXPECT_EQ(f.text(g.totalDriftTextpanel), "120");
             EXPECT_EQ(GameController::Total_checkPoints, 5);
             EXPECT_EQ(GameController::checkPointCash, 7) << "the drift reward is not checkPointCash";
         }},
        {"stunt", [](GameController& g) { g.randstunt = 10; g.ShowStuntMode(); }, "Canvas/stuntPanel",
         [](CityFixture& f, GameController& g) {
             EXPECT_EQ(f.text(g._StuntPointCashText), "900");
             EXPECT_EQ(GameController::Total_checkPoints, 4);
         }},
        {"parkour", [](GameController& g) { g.randparkour = 7; g.ShowParkourMode(); }, "Canvas/ParkourPanel",
         [](CityFixture& f, GameController& g) {
             EXPECT_EQ(f.text(g._parkourRewardCashText), "300");
             EXPECT_EQ(GameController::checkPointCash, 300);
         }},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.task);
        c.offer(*gc);
        EXPECT_TRUE(object(c.panel).activeSelf());
        c.check(*this, *gc);
    }
}

// With four entries left the valid indices are 0 to 3, so route 4 is the first one outside. The
// offer must check the index before it opens the panel, or the player could accept a task without
// a reward.
TEST_F(GameControllerTest, OfferAtARouteOutsideTheTablesLogsAndShowsNothing) {
    load();
    gc->CashArray.resize(4);
    gc->rand = 4;
    engine::LogCapture log;
    gc->ShowCheckPointsMode();
    EXPECT_FALSE(object("Canvas/checkpointPanel").activeSelf());
    EXPECT_EQ(log.count("outside CashArray"), 1);
}

// A leave may arrive without an offer being open, so withdrawing has to be repeatable: the second
// call on a hidden panel must change nothing.
TEST_F(GameControllerTest, LeavingAVolumeWithdrawsItsOfferShownOrNot) {
    load();
    const std::pair<const char*, const char*> volumes[] = {
        {"stuntmode", "Canvas/stuntPanel"},     {"parkour", "Canvas/ParkourPanel"},
        {"timemode", "Canvas/TimeTrialPanel"}, {"CheckPoints", "Canvas/checkpointPanel"},
        {"driftCheckpoint", "Canvas/driftPanel"},
    };
    for (const auto& [tag, panel] : volumes) {
        SCOPED_TRACE(tag);
        touch(volume(tag));
        EXPECT_TRUE(object(panel).activeSelf());
        leave(volume(tag));
        EXPECT_FALSE(object(panel).activeSelf());
        leave(volume(tag));  // never shown again: still simply hidden
        EXPECT_FALSE(object(panel).activeSelf());
    }
    // Read after the withdraws, so the animator's flag is true even though the panel itself is
    // hidden by now.
    EXPECT_TRUE(object("Canvas/stuntPanel").getComponent<engine::Animator>()->getBool("fadein"));
}

// One row of the accept table. The stunt flag changes two expectations: the selected route is then
// the first child of the group at routeIndex, and the car starts at StuntPosition instead of at
// the route's own transform.
struct AcceptCase {
    const char* task;
    std::function<void(GameController&)> offerAndAccept;
    int routeIndex;
    bool stunt;
    std::function<void(CityFixture&, GameController&)> check;
};

// What each accept has in common is checked in the loop, what is special to a task in its row. A
// new task mode needs a row here, with its stunt flag chosen by where its checkpoints hang and
// where its car starts.
TEST_F(GameControllerTest, AcceptsPlaceTheCarAtTheRouteStartAndShowTheTaskDisplay) {
    const AcceptCase cases[] = {
        {"checkpoint run",
         [](GameController& g) { g.rand = 3; g.ShowCheckPointsMode(); g.StartCheckPointMode(); }, 3, false,
         [](CityFixture& f, GameController&) {
             EXPECT_EQ(f.checkpointCount->text, "0 / 6");
             EXPECT_FALSE(f.object("Canvas/checkpointPanel").activeSelf());
         }},
        {"time trial",
         [](GameController& g) { g.rand = 2; g.ShowTimeTrialMode(); g.StartTimeTrialMode(); }, 2, false,
         [](CityFixture& f, GameController& g) {
             EXPECT_TRUE(GameController::isTimemode);
             EXPECT_FALSE(GameController::isTimeTaskComplete);
             // No frame has run since the accept, so the clock still holds its full starting value
             // and can be compared exactly.
             EXPECT_FLOAT_EQ(g.currentTime, 60.0f);
             EXPECT_EQ(GameController::Total_checkPoints, 6);
             // The time trial writes the bare total to this text, where the checkpoint and drift
             // offers write "0 / n"; the handler's own counter has the same form for all tasks.
             EXPECT_EQ(f.text(g._TotalCheckpoints), "6");
             EXPECT_EQ(f.checkpointCount->text, "0 / 6");
             EXPECT_TRUE(g.Timemode_UI->activeSelf());
         }},
        {"drift run",
         [](GameController& g) {
             // Leftovers of an earlier run, planted so that the zero score and nextPoint back at 1
             // can only come from the accept.
             GameController::driftAdd = 40.0f;
             DriftScript::nextPoint = 3;
             g.rand = 1;
             g.ShowDriftMode();
             g.StartDriftingMode();
         },
         1, false,
         [](CityFixture& f, GameController& g) {
             EXPECT_TRUE(GameController::isDrifting);
             EXPECT_FLOAT_EQ(GameController::driftAdd, 0.0f);
             EXPECT_EQ(DriftScript::nextPoint, 1);
             EXPECT_FLOAT_EQ(GameController::TotalDriftToComplete, 120.0f);
             EXPECT_EQ(f.text(g.TotalDriftText), "120");
             EXPECT_EQ(f.text(g._TotalCheckpoints), "0 / 5");
             EXPECT_EQ(f.checkpointCount->text, "0 / 5");
             EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Drift);
             EXPECT_TRUE(g.driftmode_UI->activeSelf());
         }},
        {"stunt",
         [](GameController& g) {
             // A failed earlier attempt is simulated: with the fail state still set, fail volumes
             // and bombs would be ignored in the new run, and the revive button would stay
             // disabled.
             DriftScript::isfinish = true;
             g.ReviveButton->interactable = false;
             g.randstunt = 10;
             g.ShowStuntMode();
             g.StartStuntMode();
         },
         10, true,
         [](CityFixture& f, GameController& g) {
             EXPECT_TRUE(GameController::isStunt);
             EXPECT_FALSE(DriftScript::isfinish);
             EXPECT_TRUE(g.ReviveButton->interactable);
             EXPECT_TRUE(g.Stunts->activeSelf());
             EXPECT_TRUE(f.route(10).activeSelf()) << "the whole stunt group is shown";
             EXPECT_EQ(f.car->getComponent<engine::CarController>()->drivetrain(), engine::Drivetrain::AllWheel);
             EXPECT_EQ(f.checkpointCount->text, "0 / 4");
         }},
        {"parkour",
         [](GameController& g) { g.randparkour = 6; g.ShowParkourMode(); g.StartParkourMode(); }, 6, false,
         [](CityFixture& f, GameController& g) {
             EXPECT_TRUE(GameController::isparkour);
             // The city's cash pickups are hidden for the length of a parkour run, and the skip
             // button appears.
             EXPECT_FALSE(g.envCash->activeSelf());
             EXPECT_TRUE(g.skipBtn->activeSelf());
             EXPECT_EQ(f.checkpointCount->text, "0 / 5");
         }},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.task);
        // Every row gets a fresh city. The first TearDown matches the SetUp the test framework has
        // already done, and the framework's own TearDown closes the last one. Pointers such as gc
        // and car change with each load(), so nothing may be held across rows.
        TearDown();
        SetUp();
        load();
        // Opened after load(), so lines logged during start-up cannot satisfy the check on the
        // selected route.
        engine::LogCapture log;
        c.offerAndAccept(*gc);

        GameObject& expectedRoute =
            c.stunt ? route(c.routeIndex).transform().child(0)->gameObject() : route(c.routeIndex);
        EXPECT_EQ(GameController::SelectedPoint.get(), &expectedRoute);
        // Asks for the whole chain of parents, because a stunt route is visible only if its group
        // and the container above it are active too.
        EXPECT_TRUE(expectedRoute.activeInHierarchy());
        // The number to complete comes from the table, not from counting the route's children; the
        // two can differ, and then the table decides when the run ends.
        EXPECT_EQ(GameController::TotalChilds, gc->CheckpointArray[static_cast<std::size_t>(c.routeIndex)]);
        EXPECT_EQ(gc->totalChilds, GameController::TotalChilds);
        EXPECT_TRUE(expectedRoute.transform().child(0)->gameObject().activeSelf()) << "first checkpoint shown";
        // Fits nextPoint starting at 1: the first touch is what opens child 1.
        EXPECT_FALSE(expectedRoute.transform().child(1)->gameObject().activeSelf()) << "second still hidden";
        const engine::Transform& start = c.stunt ? gc->StuntPosition->transform() : expectedRoute.transform();
        EXPECT_NEAR(glm::distance(car->transform().position(), start.position()), 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), start.rotation())), 1.0f, 1e-5f);
        EXPECT_TRUE(car->activeSelf());
        EXPECT_EQ(GameController::currentPoint, 0);
        // The mode volumes are off during a task, so the car cannot trigger another offer while it
        // drives the route.
        EXPECT_FALSE(gc->AllCheckPoints->activeSelf());
        EXPECT_TRUE(gc->CheckpoinMode_UI->activeSelf());
        EXPECT_TRUE(log.contains("SELECTED Point Name : " + expectedRoute.name()));
        c.check(*this, *gc);
    }
}

// Both flags are set directly and CheckPointMode is called without an accept, because an accept
// would clear one of them. The order of the tests inside it decides: parkour wins, and the stunt
// branch is not entered.
TEST_F(GameControllerTest, RouteChoiceTakesParkourBeforeStunt) {
    load();
    GameController::isparkour = true;
    GameController::isStunt = true;
    gc->randparkour = 7;
    engine::LogCapture log;
    gc->CheckPointMode();
    EXPECT_EQ(GameController::SelectedPoint.get(), &route(7));
    EXPECT_TRUE(log.contains("PPPPPPPP"));
    EXPECT_FALSE(log.contains("SSSSSSSSS"));
}

// The accept is called without an offer, so it alone has to cope with the bad index; routes end at
// 12. On failure it takes back its own flag and leaves the mode volumes active, so the player can
// drive on and pick another task.
TEST_F(GameControllerTest, AcceptWithoutItsRouteLogsAndLeavesFreeDriving) {
    load();
    gc->randparkour = 13;  // no such route under CheckPointsLevels
    engine::LogCapture log;
    gc->StartParkourMode();
    EXPECT_FALSE(GameController::isparkour);
    EXPECT_TRUE(gc->AllCheckPoints->activeSelf());
    EXPECT_EQ(log.count("no route with checkpoints at index 13"), 1);
}

// A task that ended earlier in the visit leaves its flag set; the next accept must not follow it.
TEST_F(GameControllerTest, EachAcceptClearsTheFlagsOfTheOtherTasks) {
    // Holds the address of a static flag, which stays valid while the city is torn down and
    // rebuilt, so one table serves every pass.
    struct Stale {
        const char* flag;
        bool* value;
    };
    const Stale stale[] = {{"isStunt", &GameController::isStunt},
                           {"isparkour", &GameController::isparkour},
                           {"isTimemode", &GameController::isTimemode},
                           {"isDrifting", &GameController::isDrifting}};
    for (const Stale& s : stale) {
        SCOPED_TRACE(s.flag);
        TearDown();
        SetUp();
        // Set after load(), since the start-up would clear it again.
        load();
        *s.value = true;
        gc->rand = 3;
        gc->ShowCheckPointsMode();
        gc->StartCheckPointMode();
        EXPECT_FALSE(GameController::isStunt || GameController::isparkour || GameController::isTimemode ||
                     GameController::isDrifting);
        // Shows that the flags are cleared before the route is chosen: a stale parkour or stunt
        // flag would otherwise send the run to that mode's route.
        EXPECT_EQ(GameController::SelectedPoint.get(), &route(3)) << "the checkpoint route, not the stale task's";
        driveRoute();
        run(3.0f);
        // With an empty store at the start, the score equals the bare reward only if no
        // first-completion bonus was added; the stored first-time marks at 0 confirm it.
        EXPECT_EQ(store->getInt(game::keys::GameScore), gc->CashArray[3]) << "paid as a checkpoint run, no bonus";
        EXPECT_EQ(store->getInt(game::keys::FirstParkour) + store->getInt(game::keys::FirstTime) +
                      store->getInt(game::keys::Firstdrift) + store->getInt(game::keys::Firststunt),
                  0);
    }
    // An accept keeps only its own flag.
    GameController::isTimemode = GameController::isDrifting = GameController::isStunt = true;
    // This runs in the city left by the last pass. Every flag but isparkour has just been set, so
    // afterwards the accept must have both raised its own and dropped the other three.
    gc->ShowParkourMode();
    gc->StartParkourMode();
    EXPECT_TRUE(GameController::isparkour);
    EXPECT_FALSE(GameController::isTimemode || GameController::isDrifting || GameController::isStunt);
}

}  // namespace
}  // namespace city_test

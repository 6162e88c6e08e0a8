// The car's contact handler: pickups, hazards, mode volumes, the checkpoint step, its timed
// sequences and the drift sampling.
#include <gtest/gtest.h>

#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using engine::GameObject;
using game::DriftScript;
using game::GameController;
namespace keys = game::keys;

using DriftScriptTest = CityFixture;

// Both values are static and outlive a scene, so they are spoiled before load() to show that the
// handler's start-up resets them. nextPoint starts at 1, not 0, because an accept already shows
// checkpoint 0 and the first touch has to open child 1.
TEST_F(DriftScriptTest, CarStartUpClearsTheFailStateAndFindsTheLevelDriver) {
    DriftScript::isfinish = true;
    DriftScript::nextPoint = 4;
    load();
    EXPECT_FALSE(DriftScript::isfinish);
    EXPECT_EQ(DriftScript::nextPoint, 1);
    EXPECT_EQ(drift->gameController.get(), gc);
}

// One touch traced through the handler: nextPoint is the index of the child to open, so with 1 it
// opens child 1 and moves on to 2, while currentPoint counts the touched ones and goes from 0 to
// 1. Child 2 stays hidden, since the route opens one step at a time.
TEST_F(DriftScriptTest, CheckpointOpensTheNextOneCountsAndShowsItsEffects) {
    load();
    // Set by hand in place of the start-up's random draw, so the expected counter text is fixed.
    gc->rand = 2;  // five checkpoints
    gc->ShowCheckPointsMode();
    gc->StartCheckPointMode();
    GameObject& r = route(2);
    GameObject& first = checkpointOf(r, 0);
    touch(first);

    EXPECT_EQ(GameController::lastCheckpointPosition.get(), &first.transform());
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(checkpointOf(r, 1).activeSelf());
    EXPECT_FALSE(checkpointOf(r, 2).activeSelf());
    EXPECT_EQ(DriftScript::nextPoint, 2);
    EXPECT_EQ(GameController::currentPoint, 1);
    EXPECT_EQ(checkpointCount->text, "1 / 6");
    EXPECT_TRUE(drift->PointSound->isPlaying());
    GameObject& effect = *drift->PointEffect;
    EXPECT_TRUE(effect.activeSelf());
    // The effect is moved to the touched checkpoint, 8 units below its origin.
    EXPECT_NEAR(glm::distance(effect.transform().position(), first.transform().position() - glm::vec3(0, 8, 0)), 0.0f,
                1e-4f);
    EXPECT_TRUE(drift->flashImage->activeSelf());
    // Two separate delays are bracketed here: the flash ends within 0.3 s, the effect somewhere
    // between 0.3 s and 1.1 s.
    run(0.3f);
    EXPECT_FALSE(drift->flashImage->activeSelf());
    EXPECT_TRUE(effect.activeSelf());
    run(0.8f);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(DriftScriptTest, CheckpointBeyondTheRouteOpensNothingButStillCounts) {
    load();
    gc->rand = 0;  // seven checkpoints, but the table asks for nine
    // Has to precede the offer, which copies the table's entry into the total that the counter and
    // the end of the run are measured against.
    gc->CheckpointArray[0] = 9;
    gc->ShowCheckPointsMode();
    gc->StartCheckPointMode();
    engine::LogCapture log;
    for (int i = 0; i < 7; ++i) touch(checkpointOf(route(0), i));
    // Six touches take nextPoint from 1 to 7. The seventh finds no child 7 and leaves it there,
    // yet still counts, so the counter reads 7 of 9.
    EXPECT_EQ(DriftScript::nextPoint, 7);
    EXPECT_EQ(checkpointCount->text, "7 / 9");
    run(2.0f);
    EXPECT_FALSE(gc->GameCompletePanel->activeSelf()) << "the run ends only at the table's count";
}

// On a parkour route the trigger sits one level deeper, as the first child of each course touched
// here. The handler hides the gate's parent, so the gate disappears with it while its own active
// flag stays true; the next course opens as usual.
TEST_F(DriftScriptTest, ParkourGateHidesItsWholeCourse) {
    load();
    gc->ShowParkourMode();
    gc->StartParkourMode();
    GameObject& course = checkpointOf(route(5), 0);
    GameObject& gate = course.transform().child(0)->gameObject();
    touch(gate);
    EXPECT_FALSE(course.activeSelf());
    EXPECT_TRUE(gate.activeSelf());
    EXPECT_TRUE(checkpointOf(route(5), 1).activeSelf());
}

// The count text is a precondition of the checkpoint step: with the reference null, touches leave
// currentPoint at 0, so the run cannot reach its total and no completion follows.
TEST_F(DriftScriptTest, HandlerWithoutACountTextNeverAdvancesTheRoute) {
    load();
    drift->CheckPointCountText = nullptr;
    gc->rand = 0;
    gc->ShowCheckPointsMode();
    gc->StartCheckPointMode();
    for (int i = 0; i < 3; ++i) touch(checkpointOf(route(0), i));
    EXPECT_EQ(GameController::currentPoint, 0);
    run(2.0f);
    EXPECT_FALSE(gc->GameCompletePanel->activeSelf());
}

// The payment goes into GameScore at once, 50 + 100 = 150, and leaves Best at 9, unlike a finished
// task. The shown total needs a moment to count up, hence the 1.5 s before it is read.
TEST_F(DriftScriptTest, CashPickupPaysAHundredAndComesBackAfterThirtySeconds) {
    store->setInt(keys::GameScore, 50);
    store->setInt(keys::Best, 9);
    load();
    GameObject& cash = world->createObject("Cash", gc->envCash.get());
    cash.setTag("cash");
    touch(cash);
    EXPECT_FALSE(cash.activeSelf());
    EXPECT_EQ(store->getInt(keys::GameScore), 150);
    EXPECT_EQ(store->getInt(keys::Best), 9);
    run(1.5f);
    EXPECT_EQ(text(gc->totalCashText), "150");
    // Brackets the return: 1.5 + 28 = 29.5 s after the touch the pickup is still hidden, and at
    // 30.5 s it is back and can be collected again.
    run(28.0f);
    EXPECT_FALSE(cash.activeSelf());
    run(1.0f);
    EXPECT_TRUE(cash.activeSelf());
    touch(cash);
    EXPECT_EQ(store->getInt(keys::GameScore), 250);
}

// Goes through the physics step instead of touch(), so it also covers the overlap test and the
// report to the handler. The box is 3 deep and centred 6 ahead, so its near face is 4.5 away, and
// a car starting at 10 units a second gets there well within the second.
TEST_F(DriftScriptTest, CarDrivingThroughATriggerVolumeCollectsIt) {
    load();
    GameObject& cash = world->createObject("Cash", gc->envCash.get());
    cash.setTag("cash");
    cash.transform().setPosition(car->transform().position() + glm::vec3(0.0f, 0.0f, 6.0f));
    auto& volume = cash.addComponent<engine::BoxCollider>();
    volume.setSize(glm::vec3(3.0f));
    volume.setIsTrigger(true);
    car->getComponent<engine::RigidBody>()->setVelocity(glm::vec3(0.0f, 0.0f, 10.0f));
    run(1.0f);
    EXPECT_FALSE(cash.activeSelf());
    EXPECT_EQ(store->getInt(keys::GameScore), 100);
}

// The return of a pickup is a timed sequence of the car's handler, and the water touch ends it. By
// the last check 10 + 25 = 35 s have passed, more than the usual thirty, and the pickup is still
// hidden; the cash already paid is kept.
TEST_F(DriftScriptTest, CashPickupStaysHiddenWhenTheCarFellIntoWaterMeanwhile) {
    load();
    GameObject& cash = world->createObject("Cash", gc->envCash.get());
    cash.setTag("cash");
    GameObject& water = world->createObject("Water");
    water.setTag("water");
    touch(cash);
    run(10.0f);
    touch(water);
    run(25.0f);
    EXPECT_FALSE(cash.activeSelf());
    EXPECT_EQ(store->getInt(keys::GameScore), 100);
}

TEST_F(DriftScriptTest, DiamondPickupIsGoneAndAddsOneDiamond) {
    store->setInt(keys::Diamonds, 3);
    load();
    GameObject& diamond = world->createObject("Diamond");
    diamond.setTag("diamond");
    touch(diamond);
    EXPECT_FALSE(diamond.activeSelf());
    EXPECT_EQ(store->getInt(keys::Diamonds), 4);
    EXPECT_EQ(text(gc->totalDiamondsText), "4");
    EXPECT_TRUE(gc->completeSound->isPlaying());
    // Longer than the thirty seconds after which a cash pickup returns, so a diamond is shown to
    // have no such return.
    run(40.0f);
    EXPECT_FALSE(diamond.activeSelf());
}

TEST_F(DriftScriptTest, WaterPutsTheCarBackAtCarPositionStandingStill) {
    load();
    auto* body = car->getComponent<engine::RigidBody>();
    // The car must be moving first, or the zero velocity expected after the water would prove
    // nothing.
    body->setVelocity(glm::vec3(12.0f, 0.0f, 3.0f));
    run(0.1f);
    GameObject& water = world->createObject("Water");
    water.setTag("water");
    touch(water);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_NEAR(glm::distance(car->transform().position(), gc->carPosition->position()), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), gc->carPosition->rotation())), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-5f);
    EXPECT_FALSE(DriftScript::isfinish) << "water is no failure";
    run(0.1f);
    EXPECT_NEAR(glm::distance(car->transform().position(), gc->carPosition->position()), 0.0f, 0.1f)
        << "it stays there, settling on its wheels";
}

// isfinish works as a latch: the first failure sets it, and while it is set neither fail volumes
// nor bombs do anything. RespawnCar clears it and closes the panel, after which the next bomb
// fails the car again. Bombs are solid and arrive as collisions, fail volumes as triggers, and
// both share the latch.
TEST_F(DriftScriptTest, FailVolumesAndBombsActOnceUntilTheFailStateIsCleared) {
    load();
    GameObject& finish = world->createObject("FailVolume");
    finish.setTag("finish");
    GameObject& bomb = world->createObject("Bomb");
    bomb.setTag("bomb");
    bomb.transform().setPosition(glm::vec3(3.0f, 0.0f, 7.0f));
    touch(finish);
    EXPECT_TRUE(DriftScript::isfinish);
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
    EXPECT_EQ(gc->counterText->text, "5");
    // Takes the countdown from 5 to 4, so a reopened offer would be visible as a jump back to 5.
    run(1.5f);
    // A second fail would open a fresh offer at "5": neither the volume nor a bomb does now.
    touch(finish);
    car->sendCollisionEnter(bomb);
    EXPECT_EQ(gc->counterText->text, "4");

    gc->RespawnCar();
    EXPECT_FALSE(DriftScript::isfinish);
    EXPECT_FALSE(gc->GameFailStuntPanel->activeSelf());
    car->sendCollisionEnter(bomb);
    EXPECT_TRUE(DriftScript::isfinish);
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
    EXPECT_EQ(gc->counterText->text, "5");
    GameObject* blast = nullptr;
    // Returning false ends the walk at the first match. Only active objects count, so an inactive
    // one of the same name is passed over.
    world->forEachObject([&blast](GameObject& o) {
        if (o.name() == "BlastEffect" && o.activeInHierarchy()) blast = &o;
        return blast == nullptr;
    });
    ASSERT_NE(blast, nullptr) << "a copy of the blast effect";
    EXPECT_NEAR(glm::distance(blast->transform().position(), bomb.transform().position()), 0.0f, 1e-5f);

    GameObject& wall = world->createObject("Wall");
    // Cleared by hand after the bomb; otherwise the latch alone would keep the wall from having an
    // effect and the check would be empty.
    DriftScript::isfinish = false;
    car->sendCollisionEnter(wall);
    EXPECT_FALSE(DriftScript::isfinish) << "only bombs fail the car";
}

TEST_F(DriftScriptTest, ModeVolumesOfferWhileTheCarIsInside) {
    load();
    // Pairs each volume's tag with the member that holds its panel. Pointers to members let one
    // loop run the same enter and leave check on all five.
    const std::pair<const char*, engine::Ref<GameObject> GameController::*> volumes[] = {
        {"stuntmode", &GameController::stuntPanel},     {"parkour", &GameController::ParkourPanel},
        {"timemode", &GameController::TimeTrialPanel}, {"CheckPoints", &GameController::checkpointPanel},
        {"driftCheckpoint", &GameController::driftPanel},
    };
    for (const auto& [tag, panel] : volumes) {
        SCOPED_TRACE(tag);
        touch(volume(tag));
        EXPECT_TRUE((gc->*panel)->activeSelf());
        leave(volume(tag));
        EXPECT_FALSE((gc->*panel)->activeSelf());
    }
}

TEST_F(DriftScriptTest, MarkersCameraVolumesAndUnknownTags) {
    load();
    GameObject& done = world->createObject("Done");
    done.setTag("completeCheckpoints");
    GameObject& marker = world->createObject("Marker");
    marker.setTag("complete");
    GameObject& action = world->createObject("Action");
    action.setTag("action");
    GameObject& other = world->createObject("Lamp");
    other.setTag("lamp");
    engine::LogCapture log;
    touch(done);
    touch(marker);
    touch(other);
    EXPECT_FALSE(done.activeSelf());
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(log.count("Complete...."), 1);

    touch(action);
    EXPECT_EQ(camera->mode, engine::CarCameraMode::Cinematic);
    // Brackets the length of the cinematic view: still on at 3.9 s, back to chase by 4.1 s.
    run(3.9f);
    EXPECT_EQ(camera->mode, engine::CarCameraMode::Cinematic);
    run(0.2f);
    EXPECT_EQ(camera->mode, engine::CarCameraMode::Chase);
}

TEST_F(DriftScriptTest, CarPackageRunsTheSamplingAndReadsTheStoredSensitivity) {
    store->setFloat(keys::Sensitivity, 0.4f);
    load();
    // Checks that the car package has installed the callback, and stops the test if not, because
    // calling an empty one on the next line would fail.
    ASSERT_TRUE(engine::CarController::counterSteeringSensitivity);
    EXPECT_FLOAT_EQ(engine::CarController::counterSteeringSensitivity(), 0.4f);
    // The sampling runs inside the car's physics step: a car rolling sideways over 10 km/h
    // with its wheels in the air reads no slip, so it scores nothing and is not drifting.
    GameController::driftAdd = 2.0f;
    // A value the sampling would not leave behind: finding 0 afterwards proves that it ran, while
    // driftAdd still at 2 shows that it scored nothing.
    DriftScript::driftdistance = -1.0f;
    car->getComponent<engine::RigidBody>()->setVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    run(0.1f);
    EXPECT_FALSE(car->getComponent<engine::CarController>()->drifting());
    EXPECT_FLOAT_EQ(GameController::driftAdd, 2.0f);
    EXPECT_FLOAT_EQ(DriftScript::driftdistance, 0.0f);
}

// GameOVER sets the mark; the first GameOverCall takes it and looks for the screen, and the second
// finds it cleared. That is why the missing screen is logged once although two calls follow.
TEST_F(DriftScriptTest, GameOverMarkIsConsumedOnceAndStopCarFreezesTheCar) {
    load();
    engine::LogCapture log;
    drift->GameOVER();
    drift->GameOverCall();
    drift->GameOverCall();
    EXPECT_EQ(log.count("Game OVER Called"), 2);
    EXPECT_EQ(log.count("no game-over screen"), 1);  // the city has no in-level flow
    EXPECT_FALSE(DriftScript::over);
    drift->STOP_CAR();
    EXPECT_TRUE(car->getComponent<engine::RigidBody>()->isKinematic());
}

}  // namespace
}  // namespace city_test

// The driving aids, the tail light, the upright reset and the paid respawn.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ads/AdServiceConfig.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/flow/LevelFixture.h"

namespace flow_test {
namespace {

using engine::HandlingPreset;
using game::GamePlayScript;

// An indicator is green while its aid is on and red while it is off. The same red is the tail
// light's colour under braking.
constexpr engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(LevelFixture, GripSwitchesToDriftThenBackNamingThePresetInForce) {
    load();
    // The preset is a static of CarController, not a field of one car. The test needs it to start
    // at Standard, because Grip() switches from whichever preset is in force.
    EXPECT_EQ(engine::CarController::handlingPreset, HandlingPreset::Standard);
    gp->Grip();
    EXPECT_EQ(engine::CarController::handlingPreset, HandlingPreset::Drift);
    EXPECT_EQ(text(gp->gripText), "Dift");
    EXPECT_EQ(gp->state, 1);
    gp->Grip();
    EXPECT_EQ(engine::CarController::handlingPreset, HandlingPreset::Standard);
    EXPECT_EQ(text(gp->gripText), "Grip");
    EXPECT_EQ(gp->state, 0);
}

TEST_F(LevelFixture, AbsAndEspFlipTheCarsFlagsAndColourTheirIndicators) {
    load();
    auto* controller = car->getComponent<engine::CarController>();
    // Both calls flip a flag, so the expected colours depend on where each starts. ABS starts on
    // and turns red first, while ESP starts off and turns green.
    ASSERT_TRUE(controller->abs);
    ASSERT_FALSE(controller->esp);
    engine::LogCapture log;
    gp->ABS();
    EXPECT_FALSE(controller->abs);
    EXPECT_EQ(gp->abs->color, red);
    EXPECT_EQ(log.count("ABS"), 1);
    gp->ESP();
    EXPECT_TRUE(controller->esp);
    EXPECT_EQ(gp->esp->color, green);
    gp->ABS();
    EXPECT_TRUE(controller->abs);
    EXPECT_EQ(gp->abs->color, green);
}

TEST_F(LevelFixture, RepairRequestsTheCarsRepairAndTheBrakeLightsTheTailLight) {
    load();
    auto* controller = car->getComponent<engine::CarController>();
    // Cleared first, so the true below can only come from RepairCar().
    controller->repairNow = false;
    gp->RepairCar();
    EXPECT_TRUE(controller->repairNow);
    gp->LightsStatus(true);
    EXPECT_EQ(gp->backLightMat->color(), red);
    gp->LightsStatus(false);
    // Releasing the brake dims the light to a dark red of about 0.39 instead of turning it black.
    EXPECT_EQ(gp->backLightMat->color(), (engine::Color{100.0f / 255.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(LevelFixture, ResetCarOnItsRoofStandsItUprightFacingForwardWhereItIs) {
    load();
    const glm::vec3 at(12.0f, 2.0f, 30.0f);
    car->transform().setPosition(at);
    // The roll of 180 puts the car on its roof, and the yaw of 70 points it away from +z. The
    // reset must remove both, because the car is expected to face +z afterwards and not to keep
    // its heading.
    car->transform().setEulerAngles(glm::vec3(0.0f, 70.0f, 180.0f));
    car->getComponent<engine::RigidBody>()->setVelocity(glm::vec3(3.0f, -2.0f, 5.0f));
    game::VehicleNitro::IsNitro = true;
    gp->ResetCar();
    EXPECT_NEAR(glm::distance(car->transform().position(), at), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(car->transform().up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.999f);
    EXPECT_GT(glm::dot(car->transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.999f);
    EXPECT_EQ(car->getComponent<engine::RigidBody>()->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(game::VehicleNitro::IsNitro) << "the car's activation clears the boost";
    EXPECT_TRUE(car->activeSelf());
}

TEST_F(LevelFixture, ReviveWithoutAVideoDoesNothing) {
    engine::AdServiceConfig noVideos;
    noVideos.videoFills = false;
    // The service is configured before the level loads, so no video is available at any point of
    // the test.
    mediation().configure(noVideos);
    load();
    run(0.5f);
    gp->FailetoStunt();
    gp->ResetCarLastPoint();
    EXPECT_FALSE(GamePlayScript::resetcar);
    EXPECT_EQ(network().state().video.shows, 0) << "the respawn asks the mediation service only";
    EXPECT_TRUE(gp->GameFailStuntPanel->activeSelf());
}

TEST_F(LevelFixture, ARewardedReviveFreesTheFrozenCarAtTheLastCheckpoint) {
    engine::AdServiceConfig shortVideos;
    // Two seconds of video end within the run(2.5f) below, so the reward arrives inside the test.
    shortVideos.videoSeconds = 2.0f;
    mediation().configure(shortVideos);
    load();
    run(0.5f);
    engine::GameObject& checkpoint = object("Course/Checkpoint1");
    // The checkpoint is touched before the fail volume, so the respawn has a point other than the
    // start to return to.
    touch(checkpoint);
    touch(object("Course/Finish"));
    car->getComponent<engine::RigidBody>()->setKinematic(true);  // as the goal leaves it
    ASSERT_TRUE(gp->GameFailStuntPanel->activeSelf());
    gp->ResetCarLastPoint();
    // The flag is up while the video plays and comes down once the respawn is done. In between, it
    // marks a revive that has been asked for but not yet given.
    EXPECT_TRUE(GamePlayScript::resetcar);
    EXPECT_EQ(mediation().state().video.shows, 1);
    run(2.5f);
    EXPECT_FALSE(GamePlayScript::resetcar);
    EXPECT_FALSE(gp->GameFailStuntPanel->activeSelf());
    EXPECT_TRUE(gp->ReviveButton->interactable);
    EXPECT_FALSE(car->getComponent<engine::RigidBody>()->isKinematic());
    EXPECT_NEAR(glm::distance(car->transform().position(), checkpoint.transform().position()), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), checkpoint.transform().rotation())), 1.0f, 1e-5f);
    EXPECT_FALSE(handler->isfinish) << "the fail volume acts again";
}

TEST_F(LevelFixture, RespawnWithNoCheckpointTouchedGoesToTheStart) {
    load();
    // The car is moved well away first, otherwise the distance check could pass without any
    // respawn.
    car->transform().setPosition(glm::vec3(50.0f, 3.0f, 80.0f));
    gp->Respawncar();
    EXPECT_NEAR(glm::distance(car->transform().position(), startPoint->transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), startPoint->transform().rotation())), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace flow_test

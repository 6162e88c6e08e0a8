// The numbered levels' contact handler and the nitro boost, on the small level of the flow tests.
#include <glm/geometric.hpp>

#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/state/Keys.h"
#include "tests/game/flow/LevelFixture.h"

namespace flow_test {
namespace {

using game::GamePlayScript;
using game::VehicleNitro;

TEST_F(LevelFixture, ACheckpointMovesTheRespawnPointAndFlashes) {
    load();
    engine::GameObject& checkpoint = object("Course/Checkpoint0");
    engine::GameObject& effect = object("PointEffect");
    engine::GameObject& flash = object("Canvas/Flash");
    touch(checkpoint);
    EXPECT_FALSE(checkpoint.activeSelf());
    // The respawn point is the checkpoint's own transform, not a copy of its position, and it
    // stays in use although the checkpoint object has just been switched off.
    EXPECT_EQ(GamePlayScript::lastCheckpointPosition.get(), &checkpoint.transform());
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_NEAR(glm::distance(effect.transform().position(), checkpoint.transform().position() - glm::vec3(0, 0.6f, 0)),
                0.0f, 1e-5f);
    EXPECT_TRUE(flash.activeSelf());
    // The flash and the effect have separate lifetimes: the flash is over within 0.3 s, while the
    // effect outlasts it and is gone by 1.3 s.
    run(0.3f);
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_TRUE(effect.activeSelf());
    run(1.0f);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(LevelFixture, TheGoalTouchedTwiceCompletesOnceAndFreezesTheCarASecondLater) {
    store().setInt(game::keys::C_Level, 1);
    load();
    engine::LogCapture log;
    engine::GameObject& goal = object("Course/Complete");
    touch(goal);
    // The second touch must add nothing: both messages are still counted once below.
    touch(goal);
    EXPECT_EQ(log.count("Complete...."), 1);
    EXPECT_EQ(log.count("NEXT LEVEL"), 1);
    EXPECT_FALSE(goal.activeSelf());
    EXPECT_TRUE(gp->CompleteImg->activeSelf());
    auto* body = car->getComponent<engine::RigidBody>();
    // The two runs bracket the one-second delay: the car still moves freely at 0.9 s and is frozen
    // by 1.1 s.
    run(0.9f);
    EXPECT_FALSE(body->isKinematic());
    run(0.2f);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(LevelFixture, AFailVolumeActsAgainAfterARespawn) {
    load();
    engine::GameObject& fail = object("Course/Finish");
    touch(fail);
    // This touch comes while isfinish is set. The respawn clears that flag and hides the panel, so
    // the touch after it has to show the panel afresh.
    touch(fail);
    EXPECT_TRUE(gp->GameFailStuntPanel->activeSelf());
    EXPECT_TRUE(handler->isfinish);
    gp->Respawncar();
    EXPECT_FALSE(gp->GameFailStuntPanel->activeSelf());
    EXPECT_FALSE(handler->isfinish);
    touch(fail);
    EXPECT_TRUE(gp->GameFailStuntPanel->activeSelf());
}

TEST_F(LevelFixture, ACameraVolumePlaysTheCinematicViewForFourSeconds) {
    load();
    auto& camera = *object("MainCamera").getComponent<engine::CarCamera>();
    touch(object("Course/Action"));
    EXPECT_EQ(camera.mode, engine::CarCameraMode::Cinematic);
    // The checks at 3.9 s and 4.1 s bracket the four seconds, after which the camera returns to
    // Chase by itself.
    run(3.9f);
    EXPECT_EQ(camera.mode, engine::CarCameraMode::Cinematic);
    run(0.2f);
    EXPECT_EQ(camera.mode, engine::CarCameraMode::Chase);
}

TEST_F(LevelFixture, GameOverCallShowsTheGameOverOnlyWhenMarked) {
    load();
    engine::LogCapture log;
    handler->GameOverCall();
    EXPECT_FALSE(gp->FailedImg->activeSelf());
    // GameOVER() sets the mark that the first call lacked. The next GameOverCall() shows the image
    // and leaves the mark cleared.
    handler->GameOVER();
    handler->GameOverCall();
    EXPECT_TRUE(gp->FailedImg->activeSelf());
    EXPECT_FALSE(game::pointScript::over);
    EXPECT_EQ(log.count("Game OVER Called"), 2);
}

// Nitro -------------------------------------------------------------------------------------------

/// The car floats without gravity: its speed changes only by the boost.
class NitroTest : public LevelFixture {
protected:
    // The level is loaded here, so the nitro tests do not call load() themselves. The body can be
    // fetched only after that, once the car exists.
    void SetUp() override {
        LevelFixture::SetUp();
        load();
        body = car->getComponent<engine::RigidBody>();
        car->getComponent<engine::CarController>()->setEnabled(false);  // no tyre or drag forces
        car->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));  // forward is +x
    }
    float speed() const { return glm::length(body->velocity()); }
    engine::RigidBody* body = nullptr;
};

// A pickup's boost lasts 1.4 s. It is still on at 1.3 s and off at 1.5 s, although the second
// pickup came at 1.0 s. Had that one restarted the time, the boost would have lasted until 2.4 s.
TEST_F(NitroTest, TwoPickupsASecondApartEndWithTheFirstOnesSequence) {
    touch(object("Course/Nos"));
    run(1.0f);
    touch(object("Course/Nos"));
    EXPECT_TRUE(object("Course/Nos").activeSelf()) << "the pickup stays for the next pass";
    run(0.3f);
    EXPECT_TRUE(VehicleNitro::IsNitro);
    run(0.2f);
    EXPECT_FALSE(VehicleNitro::IsNitro) << "1.4 s after the first pickup";
}

TEST_F(NitroTest, TheControlDuringAPickupIsStillClearedByThePickupsEnd) {
    touch(object("Course/Nos"));
    // The control goes down at 0.5 s and is not released. The check at 1.5 s falls just after the
    // pickup's end at 1.4 s, which switches the boost off even so.
    run(0.5f);
    gp->NoseClicked(true);
    run(1.0f);
    EXPECT_FALSE(VehicleNitro::IsNitro);
}

TEST_F(NitroTest, ReleasingTheControlEndsAPickupsBoostAtOnce) {
    touch(object("Course/Nos"));
    run(0.5f);
    gp->NoseClicked(false);
    EXPECT_FALSE(VehicleNitro::IsNitro);
    const float before = speed();
    // The pickup alone would have boosted until 1.4 s, so at 10 m/s² this half second would add
    // about 5 m/s if the release had not ended it.
    run(0.5f);
    EXPECT_NEAR(speed(), before, 1e-3f);
}

TEST_F(NitroTest, TheBoostAcceleratesForwardUpToTheCap) {
    engine::LogCapture log;
    gp->NoseClicked(true);
    run(1.0f);
    EXPECT_NEAR(speed(), 10.0f, 0.3f) << "10 m/s² whatever the mass";
    EXPECT_GT(glm::dot(glm::normalize(body->velocity()), glm::vec3(1.0f, 0.0f, 0.0f)), 0.999f);
    EXPECT_GE(log.count("NOSS"), 49);
    // The car is put exactly at the cap along +x, its forward direction, so any further push would
    // show as extra speed.
    body->setVelocity(glm::vec3(nitro->maxVelocity, 0.0f, 0.0f));
    run(0.5f);
    EXPECT_NEAR(speed(), nitro->maxVelocity, 1e-3f) << "nothing is added at the cap";
}

// Both ways of starting a boost are tried, the pickup and then the control, and neither moves the
// car in this mode.
TEST_F(NitroTest, ImpulseModeMovesNothing) {
    nitro->mode = VehicleNitro::Mode::Impulse;
    touch(object("Course/Nos"));
    run(0.5f);
    gp->NoseClicked(true);
    run(0.5f);
    EXPECT_NEAR(speed(), 0.0f, 1e-4f);
}

TEST_F(NitroTest, ARespawnDuringABoostClearsIt) {
    touch(object("Course/Nos"));
    run(0.5f);
    gp->Respawncar();
    EXPECT_FALSE(VehicleNitro::IsNitro);
    // The run goes on to 2.0 s, past the pickup's own end, to show that its remaining sequence
    // does not start the boost again. The speed near zero also shows that the respawn took away
    // what the first half second had added.
    run(1.5f);
    EXPECT_LT(speed(), 1e-3f);
}

}  // namespace
}  // namespace flow_test

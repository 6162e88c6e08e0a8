// The helps of the city: the flip with its lock, the revive offer with its countdown and
// rewarded video, the paid skip and time bonus, the doubled reward, bringing the mode volumes
// back, and the interstitial request.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/menus/MediationAdsManager.h"
#include "game/state/Keys.h"
#include "tests/game/level/CityFixture.h"

namespace city_test {
namespace {

using engine::GameObject;
using game::DriftScript;
using game::GameController;
namespace keys = game::keys;

using HelpsTest = CityFixture;

// Measures the heading from the forward vector: 0 along +z and 90 along +x. atan2 returns -180 to
// 180, so negative results are moved up by a full turn; a forward vector of (-1, 0, 0) gives -90
// and is returned as 270.
float heading(const GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    float degrees = glm::degrees(std::atan2(f.x, f.z));
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// The angle between the object's up axis and the world's, so 0 is upright and 180 is on the roof.
// The clamp matters because rounding can push the dot product just past 1, where acos returns NaN.
float tiltDegrees(const GameObject& o) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(o.transform().up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
}

// Flip -------------------------------------------------------------------------------------------

TEST_F(HelpsTest, FlipPutsTheCarUprightOneUnitHigherAtTheNextHeading) {
    load();
    car->transform().setPosition(glm::vec3(3.0f, 2.0f, 4.0f));
    car->transform().setEulerAngles(glm::vec3(0.0f, 37.0f, 180.0f));  // on its roof
    gc->ResetCar();
    EXPECT_NEAR(glm::distance(car->transform().position(), glm::vec3(3.0f, 3.0f, 4.0f)), 0.0f, 1e-4f);
    EXPECT_LT(tiltDegrees(*car), 1.5f);
    EXPECT_NEAR(heading(*car), 90.0f, 1.5f);
    EXPECT_TRUE(car->activeSelf());
    // rot is expected one quarter turn ahead of the car: the car now faces 90 and the stored value
    // is already 180, the heading for the next flip.
    EXPECT_EQ(gc->rot, 180);
    EXPECT_EQ(gc->oneplus, 0);
    EXPECT_TRUE(gc->ResetCarTimeCheck);
}

TEST_F(HelpsTest, FlipIsLockedForOneSecond) {
    // gap is the game time between two flips. The first case falls inside the one-second lock and
    // the second just after it.
    struct Case {
        float gap;
        bool secondTurns;
    };
    for (const Case c : {Case{0.5f, false}, Case{1.1f, true}}) {
        SCOPED_TRACE(c.gap);
        // The framework sets the fixture up once per test, so the loop rebuilds it by hand.
        // Otherwise the second case would start with the rot and the lock left by the first.
        TearDown();
        SetUp();
        load();
        gc->ResetCar();
        // Heading and height are taken after the first flip, so the checks below measure the
        // second flip alone.
        const float first = heading(*car);
        const float height = car->transform().position().y;
        run(c.gap);
        gc->ResetCar();
        // A refused flip must change nothing: height, heading and rot all keep the values of the
        // first flip. An accepted one adds one unit and 90 degrees and moves rot from 180 to 270.
        EXPECT_NEAR(car->transform().position().y, c.secondTurns ? height + 1.0f : height, 1e-3f);
        EXPECT_NEAR(heading(*car), c.secondTurns ? first + 90.0f : first, 1.5f);
        EXPECT_EQ(gc->rot, c.secondTurns ? 270 : 180);
    }
}

// Revive -----------------------------------------------------------------------------------------

class ReviveTest : public CityFixture {
protected:
    /// A stunt with its first checkpoint passed, then a fail volume.
    void failAfterFirstCheckpoint() {
        // Brings the city to an open revive offer. Service settings that a test needs must be made
        // before this call, because the advertisements are loaded during it. The assertion at the
        // end leaves this helper alone; a failure there does not stop the calling test.
        load();
        run(0.1f);  // the wrappers load their advertisements after the scene load
        gc->ShowStuntMode();
        gc->StartStuntMode();
        // The checkpoint is remembered because the revive test compares the car's pose with it
        // later.
        passed = &checkpointOf(*GameController::SelectedPoint, 0);
        touch(*passed);
        failVolume = &world.createObject("FailVolume");
        failVolume->setTag("finish");
        touch(*failVolume);
        ASSERT_TRUE(gc->GameFailStuntPanel->activeSelf());
    }
    // Both stay null until failAfterFirstCheckpoint has run, and point to objects that belong to
    // the world.
    GameObject* passed = nullptr;
    GameObject* failVolume = nullptr;
};

TEST_F(ReviveTest, CountdownShowsFiveToZeroThenClosesTheOfferAndRequestsAnInterstitial) {
    failAfterFirstCheckpoint();
    // Each sample lies half a second away from a change of digit, so a small error in the summed
    // frame times cannot move it to the neighbouring digit.
    const std::pair<float, const char*> digits[] = {
        {0.5f, "5"}, {1.5f, "4"}, {2.5f, "3"}, {3.5f, "2"}, {4.5f, "1"}, {5.5f, "0"},
    };
    // The table holds times since the fail while run takes a duration, so the difference is run:
    // from 0.5 to 1.5 is one second.
    float elapsed = 0.0f;
    for (const auto& [at, digit] : digits) {
        run(at - elapsed);
        elapsed = at;
        SCOPED_TRACE(at);
        EXPECT_EQ(text(gc->counterText), digit);
        EXPECT_TRUE(gc->ReviveButton->interactable);
        EXPECT_EQ(mediationInterstitials(), 0);
    }
    // This reaches 6.5 s, past the full second for which "0" is shown. The offer ends by disabling
    // the button, while the panel itself stays open.
    run(1.0f);
    EXPECT_FALSE(gc->ReviveButton->interactable);
    EXPECT_EQ(mediationInterstitials(), 1);
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
}

TEST_F(ReviveTest, ReviveWithoutAVideoDoesNothing) {
    engine::AdServiceConfig noVideos;
    noVideos.videoFills = false;
    mediation->configure(noVideos);  // the ad network keeps a video loaded
    failAfterFirstCheckpoint();
    // Without a ready video here, the zero shows checked below would not prove that the ad network
    // was passed over.
    ASSERT_TRUE(network->state().video.ready);
    const glm::vec3 carAt = car->transform().position();
    run(1.5f);
    gc->ResetCarLastPoint();
    EXPECT_FALSE(GameController::resetcarstatus);
    EXPECT_EQ(mediation->state().video.shows, 0);
    EXPECT_EQ(network->state().video.shows, 0) << "the ad network is not asked";
    // 1.5 s before the refused revive and 1.0 s after it make 2.5 s, where the undisturbed
    // countdown shows "3".
    run(1.0f);
    EXPECT_EQ(text(gc->counterText), "3") << "the countdown goes on";
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf());
    EXPECT_TRUE(DriftScript::isfinish);
    EXPECT_EQ(car->transform().position(), carAt);
}

TEST_F(ReviveTest, ReviveWithARewardedVideoRespawnsTheCarAtTheLastCheckpoint) {
    // The video is shortened to two seconds so that it ends while the countdown of the fail is
    // still running.
    engine::AdServiceConfig shortVideos;
    shortVideos.videoSeconds = 2.0f;
    mediation->configure(shortVideos);
    failAfterFirstCheckpoint();
    // Set on purpose, so that the check for a non-kinematic body after the revive proves that the
    // respawn releases it.
    car->getComponent<engine::RigidBody>()->setKinematic(true);  // as a frozen car would be
    run(1.0f);
    ASSERT_TRUE(game::MediationAdsManager::instance);
    ASSERT_TRUE(game::MediationAdsManager::instance->isRewardedVideoAvailable());
    gc->ResetCarLastPoint();
    EXPECT_TRUE(GameController::resetcarstatus);
    EXPECT_EQ(mediation->state().video.shows, 1);
    EXPECT_EQ(network->state().video.shows, 0);
    EXPECT_TRUE(gc->GameFailStuntPanel->activeSelf()) << "nothing is paid before the video ends";

    // Outlasts the two-second video, after which the reward is paid. The time since the fail is
    // now 3.5 s.
    run(2.5f);
    EXPECT_FALSE(GameController::resetcarstatus);
    EXPECT_FALSE(gc->GameFailStuntPanel->activeSelf());
    EXPECT_FALSE(DriftScript::isfinish);
    EXPECT_TRUE(gc->ReviveButton->interactable);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(car->getComponent<engine::RigidBody>()->isKinematic());
    EXPECT_NEAR(glm::distance(car->transform().position(), passed->transform().position()), 0.0f, 1e-3f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), passed->transform().rotation())), 1.0f, 1e-5f);
    EXPECT_TRUE(GameController::isStunt);
    EXPECT_EQ(GameController::currentPoint, 1) << "the run goes on from there";

    // The countdown of the fail still ends: the offer closes and an interstitial is asked for.
    run(3.0f);
    // 1.0, 2.5 and 3.0 s add up to 6.5 s since the fail, past the end of its six-second countdown.
    // The revive enabled the button again but did not cancel that countdown.
    EXPECT_FALSE(gc->ReviveButton->interactable);
    EXPECT_EQ(mediationInterstitials(), 1);
}

TEST_F(ReviveTest, AFailAfterARespawnGetsItsOwnFullCountdown) {
    failAfterFirstCheckpoint();
    run(3.5f);  // "2"
    gc->RespawnCar();
    // The second fail comes 3.5 s after the first. It must replace the old countdown, since two
    // running together would change the digits and close the new offer too early.
    touch(*failVolume);
    EXPECT_EQ(text(gc->counterText), "5");
    run(3.0f);  // the first fail's countdown would have ended here
    EXPECT_TRUE(gc->ReviveButton->interactable);
    EXPECT_EQ(text(gc->counterText), "2");
    EXPECT_EQ(mediationInterstitials(), 0);
    // Six seconds after the second fail its own countdown is over. The count of one also shows
    // that the first fail's countdown made no request.
    run(3.0f);
    EXPECT_FALSE(gc->ReviveButton->interactable);
    EXPECT_EQ(mediationInterstitials(), 1);
}

TEST_F(HelpsTest, RespawnBeforeAnyCheckpointGoesToTheStuntStart) {
    load();
    // The car is moved first, so the match below cannot come from the place where loading put it.
    car->transform().setPosition(glm::vec3(90.0f, 0.0f, 90.0f));
    gc->RespawnCar();
    EXPECT_NEAR(glm::distance(car->transform().position(), gc->StuntPosition->transform().position()), 0.0f, 1e-4f);
}

TEST_F(HelpsTest, InterstitialRequestWithoutTheWrapperOnlyLogs) {
    load();
    game::MediationAdsManager::instance = nullptr;
    engine::LogCapture log;
    gc->ShowAds();
    gc->ResetCarLastPoint();
    // One message is expected from the two calls together, and the revive must not mark itself as
    // pending without a wrapper.
    EXPECT_EQ(log.count("no ad mediation wrapper"), 1);
    EXPECT_FALSE(GameController::resetcarstatus);
}

// Paid helps -------------------------------------------------------------------------------------

TEST_F(HelpsTest, ThreeParkourSkipsVisitTheFirstThreeCheckpointsThenHideTheControl) {
    store.setInt(keys::Diamonds, 3);
    load();
    // The route has to be chosen before the mode is shown, which is why it is set here and not
    // after the start.
    gc->randparkour = 6;  // three courses
    gc->ShowParkourMode();
    gc->StartParkourMode();
    GameObject& r = route(6);
    // Skip number n, counted from zero, goes to checkpoint n and leaves 2 - n of the three
    // diamonds: 2, then 1, then 0.
    for (int skip = 0; skip < 3; ++skip) {
        SCOPED_TRACE(skip);
        EXPECT_TRUE(gc->skipBtn->activeSelf());
        gc->SkipCheckpoint();
        GameObject& target = checkpointOf(r, skip);
        EXPECT_EQ(GameController::skipPointPos.get(), &target.transform());
        EXPECT_NEAR(glm::distance(car->transform().position(), target.transform().position()), 0.0f, 1e-4f);
        EXPECT_EQ(store.getInt(keys::Diamonds), 2 - skip);
        EXPECT_EQ(text(gc->totalDiamondsText), std::to_string(2 - skip));
    }
    EXPECT_FALSE(gc->skipBtn->activeSelf());
    EXPECT_EQ(gc->skipNo, 0);
    EXPECT_EQ(GameController::currentPoint, 0) << "skipping counts no checkpoint";

    // No diamond: nothing happens.
    const glm::vec3 carAt = car->transform().position();
    // The car stands at checkpoint 2 while skipNo is back at 0, so a skip granted without a
    // diamond would visibly move it to checkpoint 0.
    gc->SkipCheckpoint();
    EXPECT_EQ(car->transform().position(), carAt);
    EXPECT_EQ(gc->skipNo, 0);
}

TEST_F(HelpsTest, SkipToACheckpointTheRouteLacksKeepsTheDiamond) {
    store.setInt(keys::Diamonds, 5);
    load();
    gc->ShowParkourMode();  // route 5: two courses
    gc->StartParkourMode();
    // Checkpoints are counted from zero, so a route with two has only 0 and 1. The target must be
    // found before payment, or the diamond would be lost for nothing.
    gc->skipNo = 2;
    engine::LogCapture log;
    gc->SkipCheckpoint();
    EXPECT_EQ(store.getInt(keys::Diamonds), 5);
    EXPECT_EQ(gc->skipNo, 2);
    EXPECT_EQ(log.count("has no checkpoint 2"), 1);
}

TEST_F(HelpsTest, TimeBonusAddsTenSecondsForADiamond) {
    struct Case {
        int diamonds;
        float before, after;
    };
    load();
    // The case without a diamond checks both halves of the rule: the time stays at 4.2 and the
    // balance stays at 0 instead of going negative.
    for (const Case c : {Case{1, 4.2f, 14.2f}, Case{0, 4.2f, 4.2f}, Case{2, 2.0f, 12.0f}}) {
        SCOPED_TRACE(c.diamonds);
        store.setInt(keys::Diamonds, c.diamonds);
        gc->currentTime = c.before;
        gc->Increase5Seconds();
        EXPECT_NEAR(gc->currentTime, c.after, 1e-5f);
        EXPECT_EQ(store.getInt(keys::Diamonds), std::max(0, c.diamonds - 1));
    }
    // During a trial the clock shows the new time in the next frame.
    gc->ShowTimeTrialMode();
    gc->StartTimeTrialMode();
    gc->currentTime = 2.0f;
    store.setInt(keys::Diamonds, 1);
    gc->Increase5Seconds();
    // The purchase takes 2.0 to 12.0 and the frame then takes off 0.02, so the clock formats
    // 11.98.
    world.frame(0.02f);
    EXPECT_EQ(text(gc->TimeText), "00:11:10");
}

TEST_F(HelpsTest, DoubleCashPaysTheRewardTwiceMoreEachTime) {
    store.setInt(keys::Best, 77);
    load();
    gc->ShowCheckPointsMode();
    // The reward is set directly and the completion called by hand, so the sums below start from a
    // known 300 without driving a route.
    GameController::checkPointCash = 300;
    gc->_ChechpointGameComplete();
    run(4.0f);
    ASSERT_EQ(store.getInt(keys::GameScore), 300) << "the reward is banked";
    // The first doubling pays 600 on top of the 300 banked, which makes 900. The next pays 1200
    // and makes 2100, so the payment doubles with each call while checkPointCash stays at 300.
    gc->DoubleCash();
    EXPECT_EQ(store.getInt(keys::GameScore), 900);
    EXPECT_EQ(GameController::checkPointCash, 300) << "the reward of the task offered stays";
    run(2.0f);
    EXPECT_EQ(text(gc->totalCashText), "900");
    gc->DoubleCash();
    EXPECT_EQ(store.getInt(keys::GameScore), 2100);
    // Best grows by the 300 of the completion alone; neither doubling adds to it.
    EXPECT_EQ(store.getInt(keys::Best), 77 + 300) << "the doubled reward is paid like a pickup";

    // The next payment would be 2400, and if each call doubles it the balance passes the int limit
    // at about the twentieth. The remaining calls check that both the payment and the balance stay
    // capped.
    for (int i = 0; i < 32; ++i) gc->DoubleCash();
    EXPECT_EQ(store.getInt(keys::GameScore), INT32_MAX) << "no wrap-round into a negative payment";
}

TEST_F(HelpsTest, LeaveCurrentLevelOnlyBringsTheModeVolumesBack) {
    load();
    gc->ShowParkourMode();
    gc->StartParkourMode();
    gc->LeaveCurrentLevel();
    // The volumes return, but the parkour itself is not ended: its flag, its display and its route
    // all stay as they were.
    EXPECT_TRUE(gc->AllCheckPoints->activeSelf());
    EXPECT_TRUE(GameController::isparkour);
    EXPECT_TRUE(gc->CheckpoinMode_UI->activeSelf());
    EXPECT_TRUE(GameController::SelectedPoint->activeSelf());
}

}  // namespace
}  // namespace city_test

// Failing a stunt on the real city and the revive offer of the fail panel: one failure per
// fail state, the six-second countdown closing the offer and asking for an interstitial, and the
// rewarded video that respawns the car at the last checkpoint (or does nothing without a video,
// or pays a stale request later). The car is put into the stunt's fail volumes and onto its
// bombs; the physics step reports the contacts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tests/support/CityFixture.h"
#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/state/Keys.h"

namespace city_test {
namespace {

using game::DriftScript;
using game::GameController;

constexpr const char* failPanel = "Canvas/GameFailStuntPanel";
constexpr const char* counter = "Canvas/GameFailStuntPanel/Counter";
constexpr const char* revive = "Canvas/GameFailStuntPanel/Revive";
// Stunt group 8, the first stunt of a visit: a fail volume runs along each side of the track.
const glm::vec3 offTrack{-40.0f, 0.0f, 330.0f};

/// Rewarded videos of both stand-ins play for two seconds.
CityGame::BeforeStart shortVideos(engine::WatchOutcome watch = engine::WatchOutcome::WatchToEnd) {
    // Runs before the city starts, so the first videos already use these settings. Only the
    // mediation service receives the requested watch outcome; the network service is set to watch
    // to the end, which lets a test close one video early and still earn a reward from the other.
    return [watch](app::GameRuntime& runtime) {
        engine::AdServiceConfig ads;
        ads.videoSeconds = 2.0f;
        ads.watch = watch;
        // Matters for CloseEarly: the video is closed after one of its two seconds, before a
        // reward is due.
        ads.closeAfterSeconds = 1.0f;
        runtime.services().mediation().configure(ads);
        ads.watch = engine::WatchOutcome::WatchToEnd;
        runtime.services().network().configure(ads);
    };
}

/// Explosions copied into the city by bombs.
int blasts(CityGame& g) {
    // Counts active effects by object name, so other particle systems in the city and blasts that
    // are switched off do not add to the result.
    int n = 0;
    for (const auto* effect : g.world().findObjectsOfType<engine::ParticleSystem>())
        if (effect->gameObject().name() == "BlastEffect" && effect->gameObject().activeInHierarchy()) ++n;
    return n;
}

// Does not build on CityTest because the ad settings have to be handed to the game's constructor.
// A test therefore creates the game itself, usually through start(), and must do so before using
// the helpers, which dereference it.
class CityStuntFail : public ::testing::Test {
protected:
    // Leaves the car in a running stunt with no checkpoint passed. It returns void because the
    // ASSERT macros can be used only in such functions.
    void start(const CityGame::BeforeStart& beforeStart = shortVideos()) {
        game = std::make_unique<CityGame>(1, beforeStart);
        ASSERT_TRUE(game->loaded()) << ::testing::PrintToString(game->loadErrors());
        game->run(0.1);
        ASSERT_TRUE(game->startTask("StuntMode", "Canvas/stuntPanel"));
        ASSERT_TRUE(GameController::isStunt);
    }
    // The placement also runs a few physics steps, so the contact has been handled when this
    // returns.
    void hitBomb() { game->placeCarAt(game->at("CheckPointsLevels/StuntGroup8/Bomb0")); }
    engine::Button& reviveButton() { return *game->at(revive).getComponent<engine::Button>(); }
    // Returns a copy of the state at the time of the call; tests call it again after stepping
    // instead of keeping the result.
    engine::AdServiceState mediation() { return game->runtime().services().mediation().state(); }
    glm::vec3 carPosition() { return game->car().transform().position(); }

    std::unique_ptr<CityGame> game;
};

// Checks that a failed stunt ignores further hazards until the car has respawned, and that the
// next hazard then counts again.
TEST_F(CityStuntFail, AFailVolumeThenABombFailOnceAndAgainAfterARespawn) {
    start();
    EXPECT_FALSE(game->at(failPanel).activeSelf());
    game->placeCarAt(offTrack, 0.0f);
    EXPECT_TRUE(game->at(failPanel).activeSelf());
    EXPECT_EQ(game->text(counter), "5");
    EXPECT_TRUE(DriftScript::isfinish);

    // Together with the placement's 0.1 s this is about 2.1 s after the failure, so the counter
    // has gone from 5 to 3.
    game->run(2.0);
    ASSERT_EQ(game->text(counter), "3");
    hitBomb();
    // Brings the time to about 2.7 s, still within the 3. A second failure would have restarted
    // the counter at 5.
    game->run(0.5);
    EXPECT_EQ(game->text(counter), "3") << "the bomb did not fail the stunt a second time";
    EXPECT_EQ(blasts(*game), 0) << "an inert bomb does not explode";

    ASSERT_TRUE(game->click(revive));
    // resetcarstatus is set by the click and cleared by the respawn, so waiting for false means
    // waiting for the video's reward to be paid.
    ASSERT_TRUE(game->runUntil(5.0, [] { return !GameController::resetcarstatus; }));
    EXPECT_FALSE(game->at(failPanel).activeSelf());
    EXPECT_FALSE(DriftScript::isfinish);

    // This is the bomb touched earlier, so its explosion now also shows that the first contact
    // left it unspent.
    hitBomb();
    EXPECT_TRUE(game->at(failPanel).activeSelf()) << "after a respawn the next bomb fails the stunt again";
    EXPECT_EQ(game->text(counter), "5");
    EXPECT_EQ(blasts(*game), 1);
    EXPECT_TRUE(reviveButton().interactable);
}

TEST_F(CityStuntFail, TheReviveOfferCountsDownFromFiveAndClosesAfterSixSeconds) {
    start();
    engine::LogCapture log;
    game->placeCarAt(offTrack, 0.0f);
    // Taken after the placement, so the failure itself lies up to 0.1 s earlier. Another 5.9 s
    // stays within the six-second offer, and the 0.3 s run later goes past it.
    const double failedAt = game->world().time();
    std::vector<std::string> digits;
    bool openAtFiveSeconds = false;
    // The predicate never returns true: runUntil serves here to watch the counter for the whole
    // time, and its result is not needed.
    game->runUntil(5.9, [&] {
        const std::string now = game->text(counter);
        // A text is stored only when it differs from the last one, so readings of 5, 5, 4 become
        // 5, 4 and the list shows the order without repeats.
        if (digits.empty() || digits.back() != now) digits.push_back(now);
        // Overwritten at each reading after 5.5 s, so it ends up holding the state of the button
        // just before the offer closes.
        if (game->world().time() - failedAt > 5.5) openAtFiveSeconds = reviveButton().interactable;
        return false;
    });
    EXPECT_THAT(digits, ::testing::ElementsAre("5", "4", "3", "2", "1", "0"));
    EXPECT_TRUE(openAtFiveSeconds);
    EXPECT_EQ(log.count("interstitial requested"), 0);

    game->run(0.3);
    EXPECT_FALSE(reviveButton().interactable) << "the offer is open for six seconds";
    EXPECT_FALSE(game->click(revive));
    EXPECT_EQ(log.count("interstitial requested"), 1);
    EXPECT_EQ(mediation().interstitial.shows, 1) << "the interstitial the city loaded is shown";
    EXPECT_TRUE(game->at(failPanel).activeSelf()) << "the panel stays for its other controls";

    // Leaving the failed stunt: back in the city between tasks.
    ASSERT_TRUE(game->click("Canvas/GameFailStuntPanel/Leave"));
    game->run(0.1);
    EXPECT_FALSE(game->at(failPanel).activeSelf());
    EXPECT_FALSE(GameController::isStunt);
    EXPECT_FALSE(game->at("CheckPointsLevels/StuntGroup8").activeSelf());
    EXPECT_FALSE(game->at("Canvas/CheckpoinMode_UI").activeSelf());
    EXPECT_TRUE(game->at("All_Check_Point").activeSelf());
    const glm::vec3 spawn = game->at("CarPosition").transform().position();
    // Measured on the ground plane, since the car's resting height need not match that of the
    // marker.
    EXPECT_LT(std::hypot(carPosition().x - spawn.x, carPosition().z - spawn.z), 0.5f);
}

// Takes the video away from the mediation service alone. The network service keeps one ready, so
// its unchanged show count proves that the revive does not fall back to it.
TEST_F(CityStuntFail, AReviveWithNoVideoAvailableDoesNothing) {
    start([](app::GameRuntime& runtime) {
        engine::AdServiceConfig ads;
        ads.videoFills = false;
        runtime.services().mediation().configure(ads);
    });
    game->placeCarAt(offTrack, 0.0f);
    const glm::vec3 failedAt = carPosition();
    ASSERT_FALSE(mediation().video.ready);
    ASSERT_TRUE(game->runtime().services().network().state().video.ready) << "the ad network has one";

    EXPECT_TRUE(game->click(revive)) << "the control acts";
    // With the placement this is about 1.6 s after the failure: one second has been counted off,
    // so 4 is expected.
    game->run(1.5);
    // No request may stay pending here, otherwise a later rewarded video would respawn the car.
    EXPECT_FALSE(GameController::resetcarstatus);
    EXPECT_EQ(mediation().video.shows, 0);
    EXPECT_EQ(game->runtime().services().network().state().video.shows, 0) << "the ad network is not asked";
    EXPECT_TRUE(game->at(failPanel).activeSelf());
    EXPECT_TRUE(DriftScript::isfinish);
    EXPECT_LT(glm::distance(carPosition(), failedAt), 0.5f);
    EXPECT_EQ(game->text(counter), "4") << "the countdown goes on";
}

// Follows a revive from click to reward, checks the restored car and panel, and then finishes the
// stunt to show that the run was really resumed.
TEST_F(CityStuntFail, AReviveWithARewardedVideoRespawnsTheCarAtTheLastCheckpoint) {
    start();
    ASSERT_TRUE(game->passCheckpointsByTeleport(0, 1));
    engine::GameObject& checkpoint = game->at("CheckPointsLevels/StuntGroup8/Route/Checkpoint0");
    // This stored transform is where the respawn should put the car, so it is checked before the
    // failure.
    ASSERT_EQ(GameController::lastCheckpointPosition.get(), &checkpoint.transform());
    game->placeCarAt(offTrack, 0.0f);
    ASSERT_TRUE(game->at(failPanel).activeSelf());
    // Gives the isKinematic check below something to prove: the respawn has to release the body.
    game->car().getComponent<engine::RigidBody>()->setKinematic(true);  // as a frozen car would be

    ASSERT_TRUE(mediation().video.ready);
    ASSERT_TRUE(game->click(revive));
    EXPECT_TRUE(GameController::resetcarstatus);
    EXPECT_EQ(mediation().showing, engine::AdKind::RewardedVideo);
    EXPECT_TRUE(game->at(failPanel).activeSelf()) << "nothing is paid before the video's reward";

    // The video lasts two seconds, so five leave room for it to end and pay.
    ASSERT_TRUE(game->runUntil(5.0, [] { return !GameController::resetcarstatus; }));
    const glm::vec3 spot = checkpoint.transform().position();
    EXPECT_LT(std::hypot(carPosition().x - spot.x, carPosition().z - spot.z), 0.1f);
    EXPECT_NEAR(carPosition().y, spot.y, 0.1f);
    EXPECT_NEAR(game->car().transform().eulerAngles().y, checkpoint.transform().eulerAngles().y, 0.5f);
    EXPECT_LT(glm::length(game->car().getComponent<engine::RigidBody>()->velocity()), 0.5f);
    EXPECT_FALSE(game->car().getComponent<engine::RigidBody>()->isKinematic());
    EXPECT_TRUE(game->car().activeSelf());
    EXPECT_FALSE(game->at(failPanel).activeSelf());
    EXPECT_FALSE(DriftScript::isfinish);
    EXPECT_TRUE(reviveButton().interactable);
    EXPECT_TRUE(GameController::isStunt);

    EXPECT_EQ(GameController::currentPoint, 1) << "the run goes on from there";
    // The countdown of the fail still ends: the offer closes and an interstitial is asked for.
    const int interstitials = mediation().interstitial.shows;
    // The countdown was not stopped by the revive. About two of its six seconds have gone with the
    // video, so the rest fits into five.
    EXPECT_TRUE(game->runUntil(5.0, [&] { return !reviveButton().interactable; }));
    game->run(0.1);
    EXPECT_EQ(mediation().interstitial.shows, interstitials + 1);
    // Checkpoint 0 was passed before the failure, so 1 and 2 complete the stunt without repeating
    // it.
    ASSERT_TRUE(game->passCheckpointsByTeleport(1, 3));
    EXPECT_EQ(game->stored(game::keys::Firststunt), 1);
}

// Closes the first video early so that the request is left unpaid, then earns a reward through the
// other service and expects the same request to be served by it.
TEST_F(CityStuntFail, AStaleRespawnRequestTakesTheNextRewardedVideo) {
    start(shortVideos(engine::WatchOutcome::CloseEarly));
    game->placeCarAt(offTrack, 0.0f);
    const glm::vec3 failedAt = carPosition();
    ASSERT_TRUE(game->click(revive));
    // Longer than the full two-second video, so a reward would have arrived by now if closing
    // early still paid one.
    game->run(3.0);
    EXPECT_FALSE(mediation().showing.has_value()) << "the player closed the video early";
    EXPECT_EQ(mediation().rewards, 0);
    EXPECT_TRUE(GameController::resetcarstatus) << "the request stays pending";
    EXPECT_LT(glm::distance(carPosition(), failedAt), 0.5f);

    // A later video from the other service (as the video store shows), watched to its end.
    game::NetworkAdsManager* network = game::NetworkAdsManager::instance.get();
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(network->checkRewardedVideo());
    network->ShowRewardBasedVideo();
    ASSERT_TRUE(game->runUntil(5.0, [] { return !GameController::resetcarstatus; }));
    // With no checkpoint passed there is no later place to return to, so the expected spot is
    // StuntPosition and not a checkpoint of the route.
    const glm::vec3 start = game->at("StuntPosition").transform().position();
    EXPECT_LT(std::hypot(carPosition().x - start.x, carPosition().z - start.z), 0.1f)
        << "no checkpoint was touched: the respawn is at the stunt's start";
    EXPECT_FALSE(game->at(failPanel).activeSelf());
}

// Fails the same parkour twice, by a drop and by a bomb, with a revive after each, then passes the
// remaining gates. It creates the game itself because start() would enter a stunt.
TEST_F(CityStuntFail, AParkourFailsAtAHazardBesideItsLineAndIsRevivedAtTheLastGate) {
    game = std::make_unique<CityGame>(1, shortVideos());
    ASSERT_TRUE(game->loaded());
    game->run(0.1);
    ASSERT_TRUE(game->startTask("ParkourMode", "Canvas/ParkourPanel"));
    // The test does not choose the route; it expects the one offered with seed 1 to be this one.
    const std::string route = "CheckPointsLevels/ParkourRoute5/";
    ASSERT_TRUE(game->passCheckpointsByTeleport(0, 1));
    // The trigger child is what the car touches at a gate, so the respawn is compared with its
    // position and not with the gate's.
    const glm::vec3 lastGate = game->at(route + "Gate0/Trigger").transform().position();

    // The drop on one side of the way to the second gate, then a bomb on the other side.
    for (const std::string hazard : {"Gate1/Drop", "Gate1/Bomb0"}) {
        SCOPED_TRACE(hazard);
        game->placeCarAt(game->at(route + hazard));
        ASSERT_TRUE(game->at(failPanel).activeSelf()) << "a line beside the centre fails the parkour";
        EXPECT_TRUE(DriftScript::isfinish);
        // The drop comes first and must leave no explosion; the bomb in the second round leaves
        // exactly one.
        EXPECT_EQ(blasts(*game), hazard.ends_with("Bomb0") ? 1 : 0);
        // The first revive uses up a video, and a click with none ready does nothing, so the
        // second round has to wait for the next one to load.
        ASSERT_TRUE(game->runUntil(5.0, [&] { return mediation().video.ready; }));
        ASSERT_TRUE(game->click(revive));
        ASSERT_TRUE(game->runUntil(5.0, [] { return !GameController::resetcarstatus; }));
        EXPECT_LT(std::hypot(carPosition().x - lastGate.x, carPosition().z - lastGate.z), 0.1f)
            << "revived at the gate passed last";
        EXPECT_FALSE(game->at(failPanel).activeSelf());
        // Neither the failure nor the revive may change the progress; otherwise the gates below
        // would be taken from the wrong index.
        EXPECT_EQ(GameController::currentPoint, 1) << "the run goes on from there";
    }

    // TotalChilds as the end covers all gates after the first, including Gate1, whose hazards were
    // hit above.
    ASSERT_TRUE(game->passCheckpointsByTeleport(1, GameController::TotalChilds));
    game->run(0.5);
    EXPECT_EQ(game->controller().parkourcomplete, 1);
    EXPECT_FALSE(game->at(route + "Gate1").activeSelf()) << "a passed gate takes its hazards with it";
}

}  // namespace
}  // namespace city_test

// The two advertising wrappers over the local ad services: one wrapper each for the whole run,
// interstitials on request, and rewarded videos paying through the pending-reward routing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/ads/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiClasses.h"
#include "game/level/GameController.h"
#include "game/level/LevelClasses.h"
#include "engine/ads/BuildSettings.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/MenuClasses.h"
#include "game/menus/NetworkAdsManager.h"

namespace {

using namespace engine;
using game::GameController;
using game::MediationAdsManager;
using game::NetworkAdsManager;

/// Advances both services at the frame end, as the runtime does.
class AdsStep final : public System {
public:
    // Holds references, so both services must outlive this step; the fixture declares them ahead
    // of it for that reason.
    AdsStep(AdNetworkService& network, AdMediationService& mediation) : network_(network), mediation_(mediation) {}
    // Advertisement time passes here and nowhere else in the fixture, so a video makes progress
    // while world.frame() runs and stands still between calls to run().
    void frameEnd(float dt) override {
        network_.advance(dt);
        mediation_.advance(dt);
    }

private:
    AdNetworkService& network_;
    AdMediationService& mediation_;
};

enum class Service { Network, Mediation };

// The result also becomes part of the parameterized test names, where GoogleTest accepts letters,
// digits and underscores, so it must stay free of spaces and dashes.
std::string name(Service s) { return s == Service::Network ? "Network" : "Mediation"; }

// ServicesStartWithTheIdentifiersOfTheBuildSettings compares several of these strings with what
// reached the services, so a change here needs the same change there.
BuildSettings testSettings() {
    BuildSettings s;
    s.adNetwork.applicationId = "test-network-app";
    s.adNetwork.interstitialAdUnitId = "test-interstitial-unit";
    s.adNetwork.rewardedVideoAdUnitId = "test-rewarded-unit";
    s.adNetwork.testDevices = {"SIMULATOR", "TESTPHONE01"};
    s.adMediation.applicationKey = "0a1b2c3d";
    return s;
}

class AdsManagersTest : public ::testing::Test {
protected:
    // The wrappers' instance pointers and GameController::resetcarstatus are static and would
    // outlast a test within one process, so static fields are reset once the classes are
    // registered. Store and build settings are installed before a test can add a wrapper, because
    // the wrappers start their services from those settings.
    void SetUp() override {
        registerUiClasses();
        game::registerLevelClasses();
        game::registerMenuClasses();
        ClassRegistry::instance().resetStaticFields();
        PrefsStore::makeCurrent(&store);
        engine::BuildSettings::install(&settings);
        // The empty edit leaves just the short durations in force until a test configures again.
        configure([](AdServiceConfig&) {});
        world.addSystem(adsStep);
    }

    // Objects go first, while the step, the settings and the store they may still use are in
    // place. The installed pointers lead to fixture members, so they are cleared before the
    // fixture itself is destroyed.
    void TearDown() override {
        world.destroyAll();
        world.removeSystem(adsStep);
        engine::BuildSettings::install(nullptr);
        PrefsStore::makeCurrent(nullptr);
    }

    /// Short advertisements so that tests step little time: interstitials 1 s, videos 2 s.
    template <class Edit>
    void configure(Edit edit) {
        // Each call begins with a fresh configuration, so edits do not add up: watch(WatchToEnd)
        // after watch(CloseEarly) starts from the defaults again. The edit runs after the
        // durations are set and may therefore override them.
        AdServiceConfig config;
        config.interstitialSeconds = 1.0f;
        config.videoSeconds = 2.0f;
        config.closeAfterSeconds = 1.0f;
        edit(config);
        network.configure(config);
        mediation.configure(config);
    }

    // Steps in frames of 0.02 s until the sum reaches the wanted time, so run(0.1f) is about five
    // frames and may end up to a frame late. Tests leave a margin for this, such as 2.2 s for a 2
    // s video.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) world.frame(0.02f);
    }

    /// The wrappers as the start scene holds them, on objects of their own in scene.
    void addWrappers(Scene* scene = nullptr) {
        world.createObject("MediationAds", nullptr, scene).addComponent<MediationAdsManager>();
        world.createObject("NetworkAds", nullptr, scene).addComponent<NetworkAdsManager>();
    }

    /// Switches to a new scene, which holds copies of the wrappers when withWrappers is set.
    void loadScene(const std::string& sceneName, bool withWrappers) {
        // The wrappers are put into the new scene before the switch, so they arrive with it as
        // loaded objects would, instead of being added to a scene already running.
        Scene& next = world.createScene(sceneName, 1);
        if (withWrappers) addWrappers(&next);
        world.switchToScene(next);
    }

    /// A level driver whose respawn the routing pays; its fail panel is open.
    void addLevelDriver() {
        // The button starts non-interactable and the panel starts active, so a respawn shows as a
        // change in both. The driver still needs a frame before GameController::instence can be
        // relied on, which RewardRoutingFixture::SetUp provides.
        GameObject& driverObject = world.createObject("GameController");
        failPanel = &world.createObject("GameFailStuntPanel");
        GameController& driver = driverObject.addComponent<GameController>();
        driver.GameFailStuntPanel = failPanel.get();
        driver.ReviveButton = &world.createObject("ReviveButton", failPanel.get()).addComponent<Button>();
        driver.ReviveButton->interactable = false;
    }

    // Goes through the static instance, so addWrappers() and at least one frame must come first.
    bool videoAvailable(Service s) {
        return s == Service::Network ? NetworkAdsManager::instance->checkRewardedVideo()
                                     : MediationAdsManager::instance->isRewardedVideoAvailable();
    }

    /// The respawn offer as an offer does it: show a video through the service, then set the flag.
    void offerRespawnVideo(Service s) {
        // A failed ASSERT leaves this helper but not the calling test; in that case no video is
        // shown and the flag stays unset.
        ASSERT_TRUE(videoAvailable(s)) << name(s);
        if (s == Service::Network) NetworkAdsManager::instance->ShowRewardBasedVideo();
        else MediationAdsManager::instance->ShowRewardedVideo();
        // Setting the flag after the show call is early enough, because the reward is routed when
        // the video ends, 2 s of stepped time later.
        GameController::resetcarstatus = true;
    }

    // Reads the panel and not an event, so a test looking for a second respawn has to activate the
    // panel again first.
    bool respawned() const { return !failPanel->activeSelf(); }

    BuildSettings settings = testSettings();
    PrefsStore store;
    AdNetworkService network;
    AdMediationService mediation;
    // Declared after the two services it refers to and before the world it is added to, since
    // members are built in this order and destroyed in reverse.
    AdsStep adsStep{network, mediation};
    World world;
    Ref<GameObject> failPanel;
};

// --- Lifetime --------------------------------------------------------------------------------

TEST_F(AdsManagersTest, OneWrapperEachSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    addWrappers();
    run(0.1f);
    // The references are kept to compare identity after the loads: a replaced wrapper would still
    // leave a non-null instance but would fail the equality checks below.
    const Ref<MediationAdsManager> mediationWrapper = MediationAdsManager::instance;
    const Ref<NetworkAdsManager> networkWrapper = NetworkAdsManager::instance;
    ASSERT_TRUE(mediationWrapper);
    ASSERT_TRUE(networkWrapper);
    EXPECT_EQ(network.state().interstitial.requests, 1);
    EXPECT_EQ(mediation.state().interstitial.requests, 1);

    LogCapture log;
    // "Second" brings a copy of each wrapper and "Third" brings none, so both the removal of
    // copies and plain survival are covered.
    loadScene("Second", true);
    run(0.1f);
    loadScene("Third", false);
    run(0.1f);

    EXPECT_EQ(MediationAdsManager::instance, mediationWrapper);
    EXPECT_EQ(NetworkAdsManager::instance, networkWrapper);
    EXPECT_TRUE(mediationWrapper && networkWrapper) << "the first wrappers survive both loads";
    EXPECT_EQ(world.findObjectsOfType<MediationAdsManager>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<NetworkAdsManager>().size(), 1u);
    // Two lines, one for each wrapper class, both from the copies in "Second".
    EXPECT_EQ(log.count("a wrapper is live already; removing this copy"), 2);
    // The copies did nothing before they went: the network's loads are still the first ones,
    // while the mediation wrapper loaded an interstitial on each of the two scene loads.
    EXPECT_EQ(network.state().interstitial.requests, 1);
    EXPECT_EQ(network.state().video.requests, 1);
    // One request from the start plus one for each of the two loads makes 3; a copy that had
    // loaded before removing itself would push the count higher.
    EXPECT_EQ(mediation.state().interstitial.requests, 3);
}

TEST_F(AdsManagersTest, WrappersArrivingWithASceneLoadLeaveTheRestOfThatSceneIntact) {
    // As the start scene holds them: the wrappers first, then the scene's other objects.
    Scene& start = world.createScene("Start", 0);
    addWrappers(&start);
    // Created after both wrappers, so it is the object at stake if their move out of the scene's
    // life disturbs whatever follows them. The reference turns false once the object is destroyed,
    // which the last check uses.
    const Ref<GameObject> after = &world.createObject("AfterTheWrappers", nullptr, &start);
    world.switchToScene(start);
    run(0.1f);
    EXPECT_TRUE(MediationAdsManager::instance);
    EXPECT_TRUE(NetworkAdsManager::instance);
    EXPECT_TRUE(after->activeInHierarchy());

    loadScene("Second", false);
    run(0.1f);
    EXPECT_TRUE(MediationAdsManager::instance && NetworkAdsManager::instance) << "both survive the next load";
    EXPECT_FALSE(after) << "the scene's own objects go with it";
}

// --- Initialisation from the build settings ---------------------------------------------------

TEST_F(AdsManagersTest, ServicesStartWithTheIdentifiersOfTheBuildSettings) {
    LogCapture log;
    addWrappers();
    run(0.1f);

    EXPECT_EQ(network.applicationId(), "test-network-app");
    // The rewarded unit being the last one recorded means the interstitial was requested before
    // the video; swapping those two requests would break this line.
    EXPECT_EQ(network.state().lastAdUnitId, "test-rewarded-unit");
    using namespace std::chrono;
    // The whole request is compared, so a field added to or changed in the wrapper's request has
    // to be repeated here. Designated initializers must also keep the order in which AdRequest
    // declares its fields.
    const AdRequest expected{.testDevices = {"SIMULATOR", "TESTPHONE01"},
                             .keywords = {"game"},
                             .gender = 1,
                             .birthday = year_month_day{year{1985}, January, day{1}},
                             .childDirected = false,
                             .extras = {{"color_bg", "9B30FF"}}};
    EXPECT_EQ(network.state().lastRequest, expected);
    EXPECT_TRUE(network.state().interstitial.ready);
    EXPECT_TRUE(network.state().video.ready);

    // This user id is not among the values of testSettings(), so it does not depend on the
    // installed settings.
    EXPECT_EQ(mediation.state().userId, "uniqueUserId");
    EXPECT_TRUE(log.contains("integration complete"));
    EXPECT_TRUE(mediation.state().interstitial.ready);
    EXPECT_TRUE(mediation.state().video.ready);

    world.setApplicationPaused(true);
    EXPECT_TRUE(mediation.state().paused) << "the engine's pause notice reaches the service";
    world.setApplicationPaused(false);
    EXPECT_FALSE(mediation.state().paused);
}

TEST_F(AdsManagersTest, WithoutBuildSettingsNothingStartsAndNothingLoads) {
    // Takes back what SetUp installed, and does so before the wrappers exist, because they read
    // the settings when they start.
    engine::BuildSettings::install(nullptr);
    LogCapture log;
    addWrappers();
    run(0.5f);

    EXPECT_TRUE(log.contains("no build settings installed"));
    EXPECT_FALSE(network.state().initialized);
    EXPECT_FALSE(mediation.state().initialized);
    // The instances are still set without settings, so callers can ask for a video and get a plain
    // false rather than having to check for a missing wrapper.
    EXPECT_FALSE(NetworkAdsManager::instance->checkRewardedVideo());
    EXPECT_FALSE(MediationAdsManager::instance->isRewardedVideoAvailable());
}

// --- Interstitials ------------------------------------------------------------------------------

class InterstitialTest : public AdsManagersTest, public ::testing::WithParamInterface<Service> {
protected:
    void showInterstitial() {
        if (GetParam() == Service::Network) NetworkAdsManager::instance->ShowInterstitial();
        else MediationAdsManager::instance->ShowInterstitial();
    }
    // Returns a copy taken at the moment of the call, so it has to be called again after each
    // run() to see new values.
    AdServiceState state() { return GetParam() == Service::Network ? network.state() : mediation.state(); }
};

TEST_P(InterstitialTest, ShowsOneWhenLoaded) {
    addWrappers();
    run(0.1f);
    showInterstitial();
    EXPECT_EQ(state().interstitial.shows, 1);
    EXPECT_EQ(state().showing, AdKind::Interstitial);
    // The interstitial lasts 1 s, so 1.1 s takes in its closing and leaves about 0.1 s for the
    // network wrapper to load the next one.
    run(1.1f);
    EXPECT_FALSE(state().showing.has_value()) << "it closes by itself";
    // The network wrapper loads the next one at once; the mediation wrapper at the next scene load.
    const bool nextLoaded = GetParam() == Service::Network;
    EXPECT_EQ(state().interstitial.ready, nextLoaded);
    // The new scene has no wrappers of its own, so it is the surviving mediation wrapper that
    // reacts to the load.
    loadScene("Next", false);
    run(0.1f);
    EXPECT_TRUE(state().interstitial.ready);
}

TEST_P(InterstitialTest, DoesNothingButLogWhenNothingFills) {
    // Has to come before addWrappers(), since the wrappers request their first interstitial as
    // they start and would otherwise have one ready.
    configure([](AdServiceConfig& c) { c.interstitialFills = false; });
    addWrappers();
    run(0.1f);
    // Capturing starts after the failed first load, so the line found below stems from the show
    // request.
    LogCapture log;
    showInterstitial();
    run(0.1f);
    EXPECT_EQ(state().interstitial.shows, 0);
    EXPECT_TRUE(log.contains(GetParam() == Service::Network ? "Interstitial is not ready yet." : "no interstitial is ready"));
}

INSTANTIATE_TEST_SUITE_P(BothServices, InterstitialTest, ::testing::Values(Service::Network, Service::Mediation),
                         [](const auto& info) { return name(info.param); });

// --- Rewarded videos and the reward routing -----------------------------------------------------

class RewardRoutingFixture : public AdsManagersTest {
protected:
    // The wrappers and the driver get a few frames so that the first videos are ready and the
    // driver is registered. If the ASSERT fails, GoogleTest skips the test body, which would
    // otherwise use a null driver.
    void SetUp() override {
        AdsManagersTest::SetUp();
        addWrappers();
        addLevelDriver();
        run(0.1f);
        ASSERT_TRUE(GameController::instence);
    }

    void watch(WatchOutcome outcome) {
        configure([outcome](AdServiceConfig& c) { c.watch = outcome; });
    }
    /// A video some other offer shows: it sets no flag of its own.
    void showVideoWithoutFlag(Service s) {
        // After an early close the network has no video waiting, so one is requested and given 0.1
        // s to load; the mediation service has reloaded by itself by then.
        if (s == Service::Network && !videoAvailable(s)) {
            NetworkAdsManager::instance->RequestRewardBasedVideo();
            run(0.1f);
        }
        ASSERT_TRUE(videoAvailable(s)) << name(s);
        if (s == Service::Network) NetworkAdsManager::instance->ShowRewardBasedVideo();
        else MediationAdsManager::instance->ShowRewardedVideo();
    }
};

class RewardRoutingTest : public RewardRoutingFixture, public ::testing::WithParamInterface<Service> {};

TEST_P(RewardRoutingTest, AVideoWatchedToTheEndServesThePendingFlagOnceAndClearsIt) {
    LogCapture log;
    offerRespawnVideo(GetParam());
    // Halfway through the 2 s video; the later 1.2 s bring the total to 2.2 s, just past its end.
    run(1.0f);
    EXPECT_FALSE(respawned()) << "the reward comes when the video ends, not when it starts";
    EXPECT_TRUE(GameController::resetcarstatus);
    run(1.2f);
    EXPECT_TRUE(respawned());
    EXPECT_TRUE(GameController::instence->ReviveButton->interactable);
    EXPECT_FALSE(GameController::resetcarstatus);

    // Both services have the next video ready; a reward with no flag set pays nothing.
    run(0.1f);
    EXPECT_TRUE(videoAvailable(GetParam()));
    // Reopened so that respawned() is false again and a wrongly repeated payment would be noticed.
    failPanel->setActive(true);
    showVideoWithoutFlag(GetParam());
    run(2.2f);
    EXPECT_FALSE(respawned());
    // The capture spans both videos: the first serves the flag once, and the second finds it
    // cleared and logs that nothing is pending.
    EXPECT_EQ(log.count("serving GameController.resetcarstatus"), 1);
    EXPECT_EQ(log.count("no reward is pending"), 1);
}

TEST_P(RewardRoutingTest, AVideoClosedEarlyServesNothing) {
    watch(WatchOutcome::CloseEarly);
    LogCapture log;
    offerRespawnVideo(GetParam());
    // Longer than the early close at 1 s and also than the full 2 s, so a reward that merely came
    // late would be caught as well.
    run(3.0f);
    EXPECT_FALSE(respawned());
    EXPECT_TRUE(GameController::resetcarstatus) << "the flag stays set";
    // No routing line at all, which differs from a reward with no flag set: that one does reach
    // the routing and logs that nothing is pending.
    EXPECT_FALSE(log.contains("Reward routing"));
    // The network loads its next video only after a reward; the mediation service reloads by
    // itself, so callers fall back to it.
    run(1.0f);
    EXPECT_EQ(videoAvailable(GetParam()), GetParam() == Service::Mediation);
}

INSTANTIATE_TEST_SUITE_P(BothServices, RewardRoutingTest, ::testing::Values(Service::Network, Service::Mediation),
                         [](const auto& info) { return name(info.param); });

TEST_F(RewardRoutingFixture, ARewardForALevelDriverThatIsGoneIsDroppedWithALogLine) {
    offerRespawnVideo(Service::Mediation);
    // The driver goes while the video is still playing, so the routing meets a set flag with
    // nobody left to serve it.
    world.destroy(GameController::instence->gameObject());
    LogCapture log;
    run(2.2f);
    EXPECT_TRUE(log.contains("no level driver to respawn the car"));
    // The flag is used up although nothing was paid, so it cannot pass to a later reward.
    EXPECT_FALSE(GameController::resetcarstatus);
}

/// A flag whose video closed early on one service takes the next reward, from either service.
class StaleFlagTest : public RewardRoutingFixture,
                      public ::testing::WithParamInterface<std::pair<Service, Service>> {};

// With the pair Network and Mediation, the network video closes early and leaves resetcarstatus
// true; the mediation video then sets no flag, yet its reward respawns the car, because the flag
// does not record which service it was set for.
TEST_P(StaleFlagTest, AStaleFlagTakesTheNextReward) {
    const auto [closedOn, rewardedOn] = GetParam();
    watch(WatchOutcome::CloseEarly);
    offerRespawnVideo(closedOn);
    run(3.0f);
    // Without this check, a respawn by the first video would make the final expectations pass for
    // the wrong reason.
    ASSERT_FALSE(respawned());

    watch(WatchOutcome::WatchToEnd);
    showVideoWithoutFlag(rewardedOn);
    run(2.2f);
    EXPECT_TRUE(respawned());
    EXPECT_FALSE(GameController::resetcarstatus);
}

// All four pairings are listed, and the names read like ClosedOnNetworkRewardedOnMediation, which
// keeps them unique as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    ServicePairs, StaleFlagTest,
    ::testing::Values(std::pair{Service::Network, Service::Network}, std::pair{Service::Network, Service::Mediation},
                      std::pair{Service::Mediation, Service::Network}, std::pair{Service::Mediation, Service::Mediation}),
    [](const auto& info) { return "ClosedOn" + name(info.param.first) + "RewardedOn" + name(info.param.second); });

}  // namespace

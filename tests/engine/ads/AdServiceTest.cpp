// The two local ad services: the behaviour they share runs as one table over both, then what
// only one of them does.
#include "engine/ads/AdCard.h"
#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// One step at 60 frames a second. Time passes for a service only through advance(), so the tests
// decide exactly when a load ends or a report comes.
constexpr float kFrame = 1.0f / 60.0f;

/// Drives either service through the same steps and records its reports under common names
/// ("video loaded", "video rewarded", "interstitial closed", ...).
class AdsUnderTest {
public:
    // The tests hold either kind through a pointer to this base, so deleting it must reach the
    // derived destructor.
    virtual ~AdsUnderTest() = default;
    virtual AdService& service() = 0;
    /// Initialises the service and asks for one advertisement of each kind.
    virtual void start() = 0;
    virtual void loadInterstitial() = 0;
    // Ready means it could be shown now: it turns false once the video is used up.
    virtual bool videoReady() const = 0;
    virtual bool interstitialReady() const = 0;
    virtual void showVideo() = 0;
    virtual void showInterstitial() = 0;

    // Kept in order of arrival, so tests can check sequence as well as number. Tests clear it to
    // leave the reports of the loads out of a later count.
    std::vector<std::string> reports;
    int count(const std::string& name) const { return static_cast<int>(std::count(reports.begin(), reports.end(), name)); }

protected:
    // The name is captured by value because the parameter is gone by the time the service reports.
    // The object is captured by address, so it must stay where it was built while its service can
    // still report.
    std::function<void()> record(std::string name) {
        return [this, name] { reports.push_back(name); };
    }
};

// Translates the network service's events to the common names; its event for leaving the
// application is recorded as a click.
class NetworkUnderTest : public AdsUnderTest {
public:
    // The handlers are set in the constructor, before a load can be asked for, so no report is
    // missed.
    explicit NetworkUnderTest(const AdServiceConfig& config) : ads(config) {
        ads.setInterstitialEvents({
            .onAdLoaded = record("interstitial loaded"),
            .onAdFailedToLoad = [this](const std::string&) { reports.push_back("interstitial failed"); },
            .onAdOpening = record("interstitial opened"),
            .onAdClosed = record("interstitial closed"),
            .onAdLeavingApplication = record("interstitial clicked"),
        });
        ads.setRewardedVideoEvents({
            .onAdLoaded = record("video loaded"),
            .onAdFailedToLoad = [this](const std::string&) { reports.push_back("video failed"); },
            .onAdOpening = record("video opened"),
            .onAdStarted = record("video started"),
            .onAdRewarded = [this](const AdReward&) { reports.push_back("video rewarded"); },
            .onAdClosed = record("video closed"),
            .onAdLeavingApplication = record("video clicked"),
        });
    }
    AdService& service() override { return ads; }
    // Both kinds are asked for explicitly, since this service loads no video unless told to.
    void start() override {
        ads.initialize("network-app");
        loadInterstitial();
        ads.loadRewardedVideo(AdRequest{}, "video-unit");
    }
    void loadInterstitial() override { ads.loadInterstitial("interstitial-unit", AdRequest{}); }
    bool videoReady() const override { return ads.isRewardedVideoLoaded(); }
    bool interstitialReady() const override { return ads.isInterstitialLoaded(); }
    void showVideo() override { ads.showRewardedVideo(); }
    void showInterstitial() override { ads.showInterstitial(); }

    AdNetworkService ads;
};

// Translates the mediation service's events. It has no event of its own for a failed video load,
// so "video failed" does not occur here, while "video unavailable" and the two "show failed" names
// occur here alone.
class MediationUnderTest : public AdsUnderTest {
public:
    explicit MediationUnderTest(const AdServiceConfig& config) : ads(config) {
        // Without this the service keeps the reward but does not report it, and the shared reward
        // tests would count nothing.
        ads.setClientSideCallbacks(true);
        ads.setInterstitialEvents({
            .onAdReady = record("interstitial loaded"),
            .onAdLoadFailed = [this](const std::string&) { reports.push_back("interstitial failed"); },
            .onAdShowSucceeded = {},
            .onAdShowFailed = [this](const std::string&) { reports.push_back("interstitial show failed"); },
            .onAdClicked = record("interstitial clicked"),
            .onAdOpened = record("interstitial opened"),
            .onAdClosed = record("interstitial closed"),
        });
        // One availability event carries both directions: true is recorded as "video loaded",
        // false as "video unavailable". The empty handler for the video's end leaves that moment
        // unrecorded.
        ads.setRewardedVideoEvents({
            .onAdOpened = record("video opened"),
            .onAdClosed = record("video closed"),
            .onAvailabilityChanged = [this](bool available) { reports.push_back(available ? "video loaded" : "video unavailable"); },
            .onAdStarted = record("video started"),
            .onAdEnded = {},
            .onAdRewarded = [this](const AdReward&) { reports.push_back("video rewarded"); },
            .onAdShowFailed = [this](const std::string&) { reports.push_back("video show failed"); },
        });
    }
    AdService& service() override { return ads; }
    void start() override {
        // Naming the rewarded video unit is enough for the service to load a video by itself, so
        // only the interstitial is requested below.
        ads.initialize("8f3a2c1d", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
        loadInterstitial();
    }
    void loadInterstitial() override { ads.loadInterstitial(); }
    bool videoReady() const override { return ads.isRewardedVideoAvailable(); }
    bool interstitialReady() const override { return ads.isInterstitialReady(); }
    void showVideo() override { ads.showRewardedVideo(); }
    void showInterstitial() override { ads.showInterstitial(); }

    AdMediationService ads;
};

// One row of the table: the name ends up in the test's name, and the factory builds a fresh
// service from the configuration a test passes in.
struct ServiceKind {
    std::string name;
    std::function<std::unique_ptr<AdsUnderTest>(const AdServiceConfig&)> make;
};

// GoogleTest finds this overload by the argument's namespace and prints the name in failure
// messages instead of the struct's bytes.
void PrintTo(const ServiceKind& kind, std::ostream* out) { *out << kind.name; }

class BothAdServices : public ::testing::TestWithParam<ServiceKind> {
protected:
    // The single frame delivers the loads, which take no time unless loadSeconds is set. The
    // reports therefore already hold the load results when a test gets the object.
    std::unique_ptr<AdsUnderTest> started(const AdServiceConfig& config) {
        auto ads = GetParam().make(config);
        ads->start();
        ads->service().advance(kFrame);
        return ads;
    }
    // Steps whole frames until the time is reached. Adding up kFrame rounds, so the count can be
    // off by a frame, and the tests leave a margin, such as 1.1 seconds for a one-second video.
    static void play(AdsUnderTest& ads, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) ads.service().advance(kFrame);
    }
    static AdServiceConfig videoOf(float seconds, WatchOutcome watch = WatchOutcome::WatchToEnd) {
        AdServiceConfig config;
        config.videoSeconds = seconds;
        config.watch = watch;
        return config;
    }
};

TEST_P(BothAdServices, WatchedVideoRewardsExactlyOnceAtAFrameBoundaryAfterItsEnd) {
    auto ads = started(videoOf(2.0f));
    ASSERT_TRUE(ads->videoReady());
    ads->reports.clear();

    // The show call only claims the video. Its reports wait for the next advance(), so game code
    // is not called back from inside its own call.
    ads->showVideo();
    EXPECT_TRUE(ads->reports.empty()) << "nothing is reported inside the show call";
    EXPECT_FALSE(ads->videoReady()) << "the shown video is used up";
    EXPECT_EQ(ads->service().state().showing, AdKind::RewardedVideo);

    // 1.9 seconds in one step stay short of the video's 2.0. The next step of 0.2 makes 2.1 and
    // crosses the end once.
    ads->service().advance(1.9f);
    EXPECT_EQ(ads->count("video opened"), 1);
    EXPECT_EQ(ads->count("video started"), 1);
    EXPECT_EQ(ads->count("video rewarded"), 0) << "no reward before the video's end";

    ads->service().advance(0.2f);
    EXPECT_EQ(ads->count("video rewarded"), 1);
    EXPECT_EQ(ads->count("video closed"), 1);
    // Comparing the two positions in the list gives the order in which the reports came.
    auto rewarded = std::find(ads->reports.begin(), ads->reports.end(), "video rewarded");
    auto closed = std::find(ads->reports.begin(), ads->reports.end(), "video closed");
    EXPECT_LT(rewarded, closed) << "the reward comes before the close";

    // Ten times the video's length more, to show that the finished video does not pay again.
    play(*ads, 20.0f);
    AdServiceState state = ads->service().state();
    EXPECT_EQ(ads->count("video rewarded"), 1);
    EXPECT_EQ(state.rewards, 1);
    EXPECT_EQ(state.video.shows, 1);
    EXPECT_FALSE(state.showing.has_value());
}

TEST_P(BothAdServices, VideoClosedBeforeItsEndNeverRewards) {
    struct Case {
        const char* name;
        AdServiceConfig config;
        // Left empty where the configured player closes the video; the loop tests it before
        // calling, since calling an empty std::function throws.
        std::function<void(AdsUnderTest&)> midway;
    };
    // This player leaves after 3 of the video's 10 seconds.
    AdServiceConfig closesEarly = videoOf(10.0f, WatchOutcome::CloseEarly);
    closesEarly.closeAfterSeconds = 3.0f;
    // Closing is set for 50 seconds and the video lasts 2. Outlasting the video still earns
    // nothing, because the outcome is CloseEarly.
    AdServiceConfig longerThanVideo = videoOf(2.0f, WatchOutcome::CloseEarly);
    longerThanVideo.closeAfterSeconds = 50.0f;
    std::vector<Case> cases = {
        {"player closes after closeAfterSeconds", closesEarly, {}},
        {"close-early player waits past the video's end", longerThanVideo, {}},
        {"close button pressed half-way", videoOf(10.0f), [](AdsUnderTest& ads) { ads.service().closeShowing(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ads = started(c.config);
        ASSERT_TRUE(ads->videoReady());
        ads->showVideo();
        // One second puts the close button's case 9 seconds before the end. The 60 seconds after
        // it bring the total to 61, past the 50 of the longest wait.
        play(*ads, 1.0f);
        if (c.midway) c.midway(*ads);
        play(*ads, 60.0f);
        EXPECT_EQ(ads->count("video closed"), 1);
        EXPECT_EQ(ads->count("video rewarded"), 0);
        EXPECT_EQ(ads->service().state().rewards, 0);
    }
}

TEST_P(BothAdServices, WithoutFillNothingIsReadyAndShowsOnlyLog) {
    AdServiceConfig config;
    config.interstitialFills = false;
    config.videoFills = false;
    auto ads = started(config);
    EXPECT_FALSE(ads->videoReady());
    EXPECT_FALSE(ads->interstitialReady());
    // Only the interstitial's failure is counted, because the mediation service reports no failed
    // video load.
    EXPECT_EQ(ads->count("interstitial failed"), 1);
    ads->reports.clear();

    // Created after the loads, so it holds the lines of the two show calls alone, one for each.
    LogCapture log;
    ads->showVideo();
    ads->showInterstitial();
    play(*ads, 1.0f);
    EXPECT_EQ(log.count("ignored: none is loaded"), 2);
    EXPECT_TRUE(ads->reports.empty());
    AdServiceState state = ads->service().state();
    EXPECT_EQ(state.video.shows, 0);
    EXPECT_EQ(state.interstitial.shows, 0);
    EXPECT_EQ(state.interstitial.fills, 0);
    EXPECT_FALSE(state.showing.has_value());
}

TEST_P(BothAdServices, LoadsReportAtTheFrameBoundaryAfterLoadSeconds) {
    AdServiceConfig config;
    config.loadSeconds = 0.5f;
    // Built without started(), whose extra frame would add to the load time measured here.
    auto ads = GetParam().make(config);
    ads->start();
    EXPECT_TRUE(ads->reports.empty());
    // 0.4 seconds are short of the 0.5 needed; with the next 0.2 the total is 0.6 and both loads
    // report in the same step.
    ads->service().advance(0.4f);
    EXPECT_FALSE(ads->interstitialReady());
    EXPECT_FALSE(ads->videoReady());
    ads->service().advance(0.2f);
    EXPECT_TRUE(ads->interstitialReady());
    EXPECT_TRUE(ads->videoReady());
    EXPECT_EQ(ads->count("interstitial loaded"), 1);
    EXPECT_EQ(ads->count("video loaded"), 1);
}

TEST_P(BothAdServices, SeededFillRateRepeatsItsSequence) {
    // Each call builds a new service, so the seed alone decides where the sequence begins.
    auto fillSequence = [&](uint32_t seed) {
        AdServiceConfig config;
        config.fillRate = 0.5;
        config.seed = seed;
        // A zero-length interstitial is over at the next frame, which clears the way for the next
        // load.
        config.interstitialSeconds = 0.0f;
        auto ads = started(config);
        std::vector<bool> fills;
        for (int i = 0; i < 32; ++i) {
            fills.push_back(ads->interstitialReady());
            // A filled interstitial is shown to use it up, so the load below is a new draw and not
            // a request for one already held.
            if (ads->interstitialReady()) {
                ads->showInterstitial();
                ads->service().advance(kFrame);
            }
            ads->loadInterstitial();
            ads->service().advance(kFrame);
        }
        return fills;
    };
    std::vector<bool> first = fillSequence(7);
    EXPECT_EQ(fillSequence(7), first);
    EXPECT_NE(fillSequence(8), first);
    // More than four of each among 32 rules out a service that fills every time or not at all, for
    // which equal sequences would prove nothing.
    EXPECT_GT(std::count(first.begin(), first.end(), true), 4);
    EXPECT_GT(std::count(first.begin(), first.end(), false), 4);
}

TEST_P(BothAdServices, OneAdvertisementShowsAtATime) {
    auto ads = started(videoOf(5.0f));
    ads->showVideo();
    // The interstitial is loaded, but readiness also takes account of the video on screen.
    EXPECT_FALSE(ads->interstitialReady()) << "a show now would not play";
    LogCapture log;
    ads->showInterstitial();
    EXPECT_TRUE(log.contains("refused: another advertisement is showing"));
    // Six seconds take the five-second video to its end. The refused show was not queued: no
    // interstitial opens afterwards.
    play(*ads, 6.0f);
    EXPECT_EQ(ads->count("interstitial opened"), 0);
    EXPECT_EQ(ads->count("video rewarded"), 1);
    EXPECT_TRUE(ads->interstitialReady()) << "the refused interstitial is still there";
}

TEST_P(BothAdServices, PauseHoldsPlaybackUntilResumed) {
    auto ads = started(videoOf(1.0f));
    ads->showVideo();
    ads->service().setPaused(true);
    // Five seconds would finish the one-second video several times over, so the missing reward
    // shows that advance() counts no playback time while paused.
    play(*ads, 5.0f);
    EXPECT_EQ(ads->count("video rewarded"), 0);
    EXPECT_EQ(ads->service().state().showing, AdKind::RewardedVideo);
    ads->service().setPaused(false);
    // The whole second is still to be played after resuming; the extra tenth covers frame
    // rounding.
    play(*ads, 1.1f);
    EXPECT_EQ(ads->count("video rewarded"), 1);
}

TEST_P(BothAdServices, InterstitialClosesByItselfAndReportsClicks) {
    AdServiceConfig config;
    config.interstitialSeconds = 2.0f;
    auto ads = started(config);
    ads->showInterstitial();
    // Clicked before a single frame has passed. As with the other reports, the click is delivered
    // by a later advance().
    ads->service().clickShowing();
    EXPECT_EQ(ads->count("interstitial clicked"), 0);
    play(*ads, 1.0f);
    EXPECT_EQ(ads->count("interstitial clicked"), 1);
    EXPECT_EQ(ads->count("interstitial closed"), 0);
    // 1.0 and 1.1 seconds make 2.1, just past the configured 2.0.
    play(*ads, 1.1f);
    EXPECT_EQ(ads->count("interstitial closed"), 1);
    EXPECT_EQ(ads->service().state().interstitial.shows, 1);
}

TEST_P(BothAdServices, UninitialisedServiceFailsItsLoads) {
    // Neither start() nor initialize() is called, so the load is made on a service without an
    // application. It fails through the event at the next frame and not inside the call.
    auto ads = GetParam().make(AdServiceConfig{});
    ads->loadInterstitial();
    ads->service().advance(kFrame);
    EXPECT_EQ(ads->count("interstitial failed"), 1);
    EXPECT_FALSE(ads->interstitialReady());
    EXPECT_FALSE(ads->service().state().initialized);
}

TEST_P(BothAdServices, BadBehaviourValuesFallBackWithALogLine) {
    // The capture starts before the service is built, so lines logged while it takes in the
    // configuration are caught.
    LogCapture log;
    AdServiceConfig config;
    config.videoSeconds = -3.0f;
    config.fillRate = 4.0;
    auto ads = started(config);
    // Each value moves to the nearest end of its range: -3 seconds become 0 and a fill rate of 4
    // becomes 1. The other settings stay usable.
    EXPECT_EQ(ads->service().config().videoSeconds, 0.0f);
    EXPECT_EQ(ads->service().config().fillRate, 1.0);
    EXPECT_TRUE(log.contains("videoSeconds"));
    EXPECT_TRUE(log.contains("fill rate"));
    ads->showVideo();
    ads->service().advance(kFrame);
    EXPECT_EQ(ads->count("video rewarded"), 1) << "a zero-length video still pays at the next frame boundary";
}

TEST_P(BothAdServices, TheCardOnScreenCountsTheVideoDownAndClosingItEarlyPaysNothing) {
    AdServiceConfig config = videoOf(10.0f);
    config.interstitialSeconds = AdCard::desktopInterstitialSeconds;
    auto ads = started(config);
    EXPECT_FALSE(AdCard::of(ads->service()));

    ads->showInterstitial();
    // No close button after 1 second; with the 1.5 seconds below, 2.5 in all, it is there.
    play(*ads, 1.0f);
    ASSERT_TRUE(AdCard::of(ads->service()));
    EXPECT_EQ(AdCard::of(ads->service())->kind, AdKind::Interstitial);
    EXPECT_FALSE(AdCard::of(ads->service())->closable) << "the close button waits";
    play(*ads, 1.5f);
    EXPECT_TRUE(AdCard::of(ads->service())->closable);
    ads->service().closeShowing();
    play(*ads, kFrame);
    EXPECT_FALSE(AdCard::of(ads->service()));

    // Both passes use the same service, so the reports are cleared each time and a reward counted
    // belongs to that pass.
    for (const bool closeEarly : {true, false}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        ads->reports.clear();
        // The first pass still has the video loaded by start(); the second finds it used up.
        if (!ads->videoReady()) {
            // The cast picks out the network service, which has to be asked for another video. For
            // the mediation service it gives null and the wait below is enough.
            if (auto* network = dynamic_cast<NetworkUnderTest*>(ads.get())) network->ads.loadRewardedVideo(AdRequest{}, "video-unit");
            play(*ads, 31.0f);  // the mediation service reloads by itself
        }
        ASSERT_TRUE(ads->videoReady());
        ads->showVideo();
        play(*ads, 3.0f);
        const auto card = AdCard::of(ads->service());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->kind, AdKind::RewardedVideo);
        EXPECT_TRUE(card->closable);
        // Three of ten seconds have played, which leaves 7.
        EXPECT_EQ(card->secondsLeft, 7);
        if (closeEarly) ads->service().closeShowing();
        // 3 and 8 seconds make 11, so the watched video has passed its end and the one closed
        // early has had time to pay wrongly.
        play(*ads, 8.0f);
        EXPECT_FALSE(AdCard::of(ads->service()));
        EXPECT_EQ(ads->count("video rewarded"), closeEarly ? 0 : 1);
    }
}

// Runs every shared test once per service. The last argument puts the service into the name, as in
// Services/BothAdServices.PauseHoldsPlaybackUntilResumed/Network.
INSTANTIATE_TEST_SUITE_P(Services, BothAdServices,
                         ::testing::Values(ServiceKind{"Network", [](const AdServiceConfig& c) -> std::unique_ptr<AdsUnderTest> {
                                               return std::make_unique<NetworkUnderTest>(c);
                                           }},
                                           ServiceKind{"Mediation", [](const AdServiceConfig& c) -> std::unique_ptr<AdsUnderTest> {
                                               return std::make_unique<MediationUnderTest>(c);
                                           }}),
                         [](const ::testing::TestParamInfo<ServiceKind>& info) { return info.param.name; });

TEST(AdNetworkService, RecordsWhatWasRequestedAndRefusesAMissingAdUnit) {
    NetworkUnderTest network{AdServiceConfig{}};
    // initialize() is called directly because start() would add its own two loads, and the request
    // count and last unit below would be theirs.
    network.ads.initialize("network-app");
    AdRequest request;
    request.testDevices = {"SIMULATOR", "PHONE-1"};
    request.keywords = {"game"};
    request.extras = {{"color_bg", "9B30FF"}};
    network.ads.loadRewardedVideo(request, "video-unit");
    // Read before the next load, which could replace the last request.
    AdServiceState state = network.ads.state();
    EXPECT_EQ(state.lastAdUnitId, "video-unit");
    EXPECT_EQ(state.lastRequest, request);
    EXPECT_EQ(state.video.requests, 1);

    network.ads.loadInterstitial("", request);
    network.ads.advance(kFrame);
    // The failure arrives first although the video was requested before it. An empty unit fails
    // like a load without fill, through the event at the frame boundary.
    EXPECT_THAT(network.reports, ElementsAre("interstitial failed", "video loaded"));
    EXPECT_FALSE(network.ads.isInterstitialLoaded());
}

TEST(AdNetworkService, RefusesAnEmptyApplicationIdentifier) {
    AdNetworkService ads;
    LogCapture log;
    ads.initialize("");
    // The refusal leaves the service uninitialised, the state in which its loads fail.
    EXPECT_FALSE(ads.state().initialized);
    EXPECT_TRUE(log.contains("application identifier is empty"));
}

TEST(AdNetworkService, LoadsVideosOnlyWhenAsked) {
    NetworkUnderTest network{AdServiceConfig{.videoSeconds = 1.0f}};
    network.start();
    network.ads.advance(kFrame);
    network.ads.showRewardedVideo();
    // 120 frames are two seconds, twice the video's length, so a reload by the service would have
    // been counted as a second request.
    for (int i = 0; i < 120; ++i) network.ads.advance(kFrame);
    EXPECT_FALSE(network.ads.isRewardedVideoLoaded());
    EXPECT_EQ(network.ads.state().video.requests, 1);
}

TEST(AdMediationService, ReloadsVideosItselfAndReportsAvailability) {
    MediationUnderTest mediation{AdServiceConfig{.videoSeconds = 1.0f}};
    mediation.start();
    mediation.ads.advance(kFrame);
    mediation.ads.showRewardedVideo();
    // 70 frames are about 1.17 seconds: enough for the one-second video and for the reload after
    // it.
    for (int i = 0; i < 70; ++i) mediation.ads.advance(kFrame);
    EXPECT_TRUE(mediation.ads.isRewardedVideoAvailable());
    // The whole order is fixed here. Availability drops after the video opens and before it
    // starts, the reward comes before the close, and the last entry is the service's own reload.
    EXPECT_THAT(mediation.reports, ElementsAre("interstitial loaded", "video loaded", "video opened", "video unavailable",
                                               "video started", "video rewarded", "video closed", "video loaded"));
}

TEST(AdMediationService, RetriesAFailedVideoLoadAfterRetrySeconds) {
    MediationUnderTest mediation{AdServiceConfig{.videoFills = false, .retrySeconds = 10.0f}};
    mediation.start();
    mediation.ads.advance(kFrame);
    EXPECT_FALSE(mediation.ads.isRewardedVideoAvailable());
    // Fill is switched on again by the default value. The new configuration does not cut short the
    // wait already running, as the check after 9 seconds shows.
    mediation.ads.configure(AdServiceConfig{.retrySeconds = 10.0f});
    mediation.ads.advance(9.0f);
    EXPECT_FALSE(mediation.ads.isRewardedVideoAvailable());
    // Completes the 10 seconds since the failed load, and the retry now fills.
    mediation.ads.advance(1.0f);
    EXPECT_TRUE(mediation.ads.isRewardedVideoAvailable());
    EXPECT_EQ(mediation.count("video loaded"), 1);
}

TEST(AdMediationService, RewardReportNeedsClientSideCallbacks) {
    MediationUnderTest mediation{AdServiceConfig{.videoSeconds = 0.0f}};
    // Undoes what the constructor switched on, before a video can be shown.
    mediation.ads.setClientSideCallbacks(false);
    mediation.start();
    mediation.ads.advance(kFrame);
    mediation.ads.showRewardedVideo();
    mediation.ads.advance(kFrame);
    EXPECT_EQ(mediation.count("video rewarded"), 0);
    EXPECT_EQ(mediation.count("video closed"), 1);
    EXPECT_EQ(mediation.ads.state().rewards, 1) << "the reward was still earned";
}

TEST(AdMediationService, ShowWhileAnotherShowsReportsShowFailed) {
    MediationUnderTest mediation{AdServiceConfig{}};
    mediation.start();
    mediation.ads.advance(kFrame);
    mediation.ads.showInterstitial();
    // No frame has passed since the interstitial was shown, yet it already holds the screen. This
    // show fails with a report at the next frame, which the network service has no event for.
    mediation.ads.showRewardedVideo();
    mediation.ads.advance(kFrame);
    EXPECT_EQ(mediation.count("video show failed"), 1);
    EXPECT_EQ(mediation.count("video opened"), 0);
}

TEST(AdMediationService, RepeatedInitialisationIsHarmlessAndAnotherKeyIsRefused) {
    MediationUnderTest mediation{AdServiceConfig{}};
    LogCapture log;
    // Mimics scenes that each initialise the service again: three rounds with two calls each, with
    // and without a list of units.
    for (int sceneLoad = 0; sceneLoad < 3; ++sceneLoad) {
        mediation.ads.initialize("8f3a2c1d");
        mediation.ads.initialize("8f3a2c1d", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial, MediationAdUnit::Banner});
        mediation.ads.loadInterstitial();
        mediation.ads.advance(kFrame);
    }
    // Six initialisations led to a single video load, so repeated calls do not start it over.
    EXPECT_EQ(mediation.count("video loaded"), 1);
    EXPECT_TRUE(mediation.ads.isInterstitialReady());
    // The key given first stays in force; a different one is logged and refused.
    mediation.ads.initialize("00000000");
    EXPECT_TRUE(log.contains("another application key"));
}

TEST(AdMediationService, InterstitialNeedsItsAdUnit) {
    MediationUnderTest mediation{AdServiceConfig{}};
    // The list leaves out the interstitial, so the load below fails although the service is
    // initialised.
    mediation.ads.initialize("8f3a2c1d", {MediationAdUnit::RewardedVideo});
    mediation.ads.loadInterstitial();
    mediation.ads.advance(kFrame);
    EXPECT_EQ(mediation.count("interstitial failed"), 1);
}

TEST(AdMediationService, ValidatesItsIntegration) {
    struct Case {
        const char* key;
        bool valid;
    };
    // The valid key has eight hexadecimal digits. The second is one character short, and the third
    // has the right length but ends in a letter outside that range.
    for (const Case& c : {Case{"8f3a2c1d", true}, Case{"8f3a2c1", false}, Case{"8f3a2c1z", false}}) {
        SCOPED_TRACE(c.key);
        AdMediationService ads;
        ads.setUserId("uniqueUserId");
        ads.initialize(c.key);
        EXPECT_EQ(ads.validateIntegration(), c.valid);
    }
    // Without initialize() there is no key to check, and validation answers false.
    AdMediationService uninitialised;
    EXPECT_FALSE(uninitialised.validateIntegration());
}

}  // namespace
}  // namespace engine

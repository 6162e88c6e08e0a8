#include "game/menus/MediationAdsManager.h"

#include <sstream>
#include <string>
#include <string_view>

#include "engine/ads/AdMediationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/ads/BuildSettings.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/RewardRouting.h"

namespace game {

void MediationAdsManager::describe(engine::ClassInfo<MediationAdsManager>& c) {
    using M = MediationAdsManager;
    c.staticField("instance", &M::instance);
    c.method("EventsIntitialized", &M::EventsIntitialized);
    c.method("isRewardedVideoAvailable", &M::isRewardedVideoAvailable);
    c.method("ShowRewardedVideo", &M::ShowRewardedVideo);
    c.method("ShowInterstitial", &M::ShowInterstitial);
    c.method("OnApplicationPause", &M::OnApplicationPause);
}

namespace {

void log(std::string_view text) { engine::Log::info("MediationAdsManager: " + std::string(text)); }

/// A report that only writes a log line.
auto logged(std::string_view text) {
    return [line = std::string(text)] { log(line); };
}
auto loggedWithError(std::string_view text) {
    return [line = std::string(text)](const std::string& error) { log(line + ": " + error); };
}

engine::AdMediationService* service() { return engine::AdMediationService::currentOrNull(); }

}  // namespace

/// Marks a scene load for the wrapper: the world calls it just before it switches scenes, and
/// the wrapper acts in its next update, once the new scene is in place.
class MediationAdsManager::SceneLoadWatcher final : public engine::System {
public:
    explicit SceneLoadWatcher(bool& pending) : pending_(pending) {}
    void beforeSceneChange() override { pending_ = true; }

private:
    bool& pending_;
};

MediationAdsManager::MediationAdsManager() : sceneLoads_(std::make_unique<SceneLoadWatcher>(sceneLoadPending_)) {}

MediationAdsManager::~MediationAdsManager() = default;

void MediationAdsManager::awake() {
    if (instance && !isLiveInstance()) {
        log("a wrapper is live already; removing this copy");
        world().destroy(gameObject());
        return;
    }
    instance = this;
    // The wrapper is created by a scene load; it handles that load like every later one.
    sceneLoadPending_ = true;
}

void MediationAdsManager::start() {
    // Marked to survive here rather than at creation: moving a root object out of a scene
    // while the world activates that scene's roots makes the world skip the next root.
    if (isLiveInstance()) world().dontDestroyOnLoad(gameObject());
}

void MediationAdsManager::onEnable() {
    if (isLiveInstance()) world().addSystem(*sceneLoads_);
}

void MediationAdsManager::onDisable() { world().removeSystem(*sceneLoads_); }

void MediationAdsManager::onDestroy() {
    world().removeSystem(*sceneLoads_);
    if (!isLiveInstance()) return;
    if (engine::AdMediationService* ads = service()) {
        ads->setInterstitialEvents({});
        ads->setRewardedVideoEvents({});
    }
}

void MediationAdsManager::update() {
    if (!sceneLoadPending_ || !isLiveInstance()) return;
    sceneLoadPending_ = false;
    EventsIntitialized();
    log("scene loaded; events initialised");
    log("interstitial loading for this scene");
}

void MediationAdsManager::EventsIntitialized() {
    engine::AdMediationService* ads = service();
    if (!ads) {
        log("no ad mediation service is running; nothing initialised");
        return;
    }
    ads->setClientSideCallbacks(true);
    log("advertiser id " + ads->advertiserId());

    ads->setInterstitialEvents({
        .onAdReady = logged("interstitial ready"),
        .onAdLoadFailed = loggedWithError("interstitial load failed"),
        .onAdShowSucceeded = logged("interstitial show succeeded"),
        .onAdShowFailed = loggedWithError("interstitial show failed"),
        .onAdClicked = logged("interstitial clicked"),
        .onAdOpened = logged("interstitial opened"),
        .onAdClosed = logged("interstitial closed"),
        // Only the rewarded video pays: an interstitial's reward report is logged.
        .onAdRewarded = [](const engine::AdReward& placement) {
            std::ostringstream line;
            line << "interstitial rewarded: " << placement.amount << " " << placement.type;
            log(line.str());
        },
    });
    // The reward report may come after this wrapper is gone (the run ending): the handle then
    // reads empty and the report is dropped.
    const engine::Ref<MediationAdsManager> self(this);
    ads->setRewardedVideoEvents({
        .onAdOpened = logged("rewarded video opened"),
        .onAdClosed = logged("rewarded video closed"),
        .onAvailabilityChanged = [](bool available) {
            log(std::string("rewarded video available: ") + (available ? "yes" : "no"));
        },
        .onAdStarted = logged("rewarded video started"),
        .onAdEnded = logged("rewarded video ended"),
        .onAdRewarded = [self](const engine::AdReward& placement) {
            if (MediationAdsManager* wrapper = self.get()) wrapper->RewardedVideoAdRewardedEvent(placement);
        },
        .onAdShowFailed = loggedWithError("rewarded video show failed"),
    });

    ads->setUserId("uniqueUserId");
    const std::string& key = engine::BuildSettings::current().adMediation.applicationKey;
    ads->initialize(key);
    ads->initialize(key, {engine::MediationAdUnit::RewardedVideo, engine::MediationAdUnit::Interstitial,
                          engine::MediationAdUnit::Banner});
    ads->validateIntegration();
    ads->loadInterstitial();
}

bool MediationAdsManager::isRewardedVideoAvailable() const {
    const engine::AdMediationService* ads = service();
    return ads && ads->isRewardedVideoAvailable();
}

void MediationAdsManager::ShowRewardedVideo() {
    if (engine::AdMediationService* ads = service()) ads->showRewardedVideo();
    else log("no ad mediation service is running; no rewarded video");
}

void MediationAdsManager::ShowInterstitial() {
    log("interstitial requested");
    engine::AdMediationService* ads = service();
    if (ads && ads->isInterstitialReady()) ads->showInterstitial();
    else log("no interstitial is ready");
}

void MediationAdsManager::RewardedVideoAdRewardedEvent(const engine::AdReward& placement) {
    std::ostringstream line;
    line << "rewarded video rewarded: " << placement.amount << " " << placement.type;
    log(line.str());
    routeReward();
}

void MediationAdsManager::onApplicationPause(bool paused) {
    if (isLiveInstance()) OnApplicationPause(paused);
}

void MediationAdsManager::OnApplicationPause(bool isPaused) {
    if (engine::AdMediationService* ads = service()) ads->setPaused(isPaused);
}

}  // namespace game

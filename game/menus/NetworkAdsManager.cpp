/*
 * Loads interstitials and rewarded videos through the ad network service, shows them on request
 * and turns a reward report into a payment through the pending-reward routing. Creation
 * initialises the service and settles which wrapper is live; the start step then sets the report
 * handlers and requests the first ads. Showing an interstitial requests the next one at once,
 * while the next rewarded video is requested after a reward report has been routed.
 */
#include "game/menus/NetworkAdsManager.h"

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/ads/AdNetworkService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ads/BuildSettings.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/RewardRouting.h"

namespace game {

void NetworkAdsManager::describe(engine::ClassInfo<NetworkAdsManager>& c) {
    using N = NetworkAdsManager;
    c.staticField("instance", &N::instance);
    c.method("RequestInterstitial", &N::RequestInterstitial);
    c.method("RequestCalls", &N::RequestCalls);
    c.method("RequestRewardBasedVideo", &N::RequestRewardBasedVideo);
    c.method("checkRewardedVideo", &N::checkRewardedVideo);
    c.method("ShowRewardBasedVideo", &N::ShowRewardBasedVideo);
    c.method("ShowInterstitial", &N::ShowInterstitial);
    c.method("HandleRewardBasedVideoClosed", &N::HandleRewardBasedVideoClosed);
}

namespace {

void log(std::string_view text) { engine::Log::info("NetworkAdsManager: " + std::string(text)); }

/// A report that only writes a log line.
auto logged(std::string_view text) {
    // The text is copied into the closure because the closure outlives this call and a view might
    // not.
    return [line = std::string(text)] { log(line); };
}
auto loggedWithMessage(std::string_view text) {
    return [line = std::string(text)](const std::string& message) { log(line + ": " + message); };
}

// Looked up at each use instead of being stored, so every caller has to handle a null result.
engine::AdNetworkService* service() { return engine::AdNetworkService::currentOrNull(); }

}  // namespace

void NetworkAdsManager::awake() {
    // Done at creation so that the service is initialised before the start step requests ads. It
    // comes ahead of the duplicate test, so a later copy calls it too.
    if (engine::AdNetworkService* ads = service()) ads->initialize(engine::BuildSettings::current().adNetwork.applicationId);
    else log("no ad network service is running");
    // An empty handle means no wrapper is live and this one takes the place. A copy returns before
    // the assignment below, so the live wrapper stays published.
    if (instance && !isLiveInstance()) {
        log("a wrapper is live already; removing this copy");
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void NetworkAdsManager::start() {
    // A copy removed in its creation step may still start before the removal takes effect.
    if (!isLiveInstance()) return;
    // Marked to survive here rather than at creation: moving a root object out of a scene
    // while the world activates that scene's roots makes the world skip the next root.
    world().dontDestroyOnLoad(gameObject());
    RequestInterstitial();
    RequestCalls();
}

void NetworkAdsManager::onDestroy() {
    // A removed copy must not clear the handlers, because by then they belong to the live wrapper.
    if (!isLiveInstance()) return;
    if (engine::AdNetworkService* ads = service()) {
        ads->setInterstitialEvents({});
        ads->setRewardedVideoEvents({});
    }
}

void NetworkAdsManager::RequestInterstitial() {
    engine::AdNetworkService* ads = service();
    if (!ads) {
        log("no ad network service is running; no interstitial requested");
        return;
    }
    // The handlers are set before the load so that its first report already has a receiver. Each
    // call passes a complete new set.
    ads->setInterstitialEvents({
        .onAdLoaded = logged("interstitial loaded"),
        .onAdFailedToLoad = loggedWithMessage("interstitial failed to load"),
        .onAdOpening = logged("interstitial opening"),
        .onAdClosed = logged("interstitial closed"),
        .onAdLeavingApplication = logged("interstitial leaving the application"),
    });
    ads->loadInterstitial(engine::BuildSettings::current().adNetwork.interstitialAdUnitId, createAdRequest());
}

void NetworkAdsManager::RequestCalls() {
    engine::AdNetworkService* ads = service();
    if (!ads) {
        log("no ad network service is running; no rewarded video requested");
        return;
    }
    // Reports may come after this wrapper is gone (the run ending): the handle then reads
    // empty and the report is dropped.
    const engine::Ref<NetworkAdsManager> self(this);
    // Only the reward and closed reports call back into the wrapper, so only they capture the
    // handle; the others need just their text.
    ads->setRewardedVideoEvents({
        .onAdLoaded = logged("rewarded video loaded"),
        .onAdFailedToLoad = loggedWithMessage("rewarded video failed to load"),
        .onAdOpening = logged("rewarded video opening"),
        .onAdStarted = logged("rewarded video started"),
        .onAdRewarded = [self](const engine::AdReward& reward) {
            if (NetworkAdsManager* wrapper = self.get()) wrapper->HandleRewardBasedVideoRewarded(reward);
        },
        .onAdClosed = [self] {
            if (NetworkAdsManager* wrapper = self.get()) wrapper->HandleRewardBasedVideoClosed();
        },
        .onAdLeavingApplication = logged("rewarded video leaving the application"),
    });
    RequestRewardBasedVideo();
}

void NetworkAdsManager::RequestRewardBasedVideo() {
    if (engine::AdNetworkService* ads = service())
        ads->loadRewardedVideo(createAdRequest(), engine::BuildSettings::current().adNetwork.rewardedVideoAdUnitId);
    else log("no ad network service is running; no rewarded video requested");
}

engine::AdRequest NetworkAdsManager::createAdRequest() const {
    using namespace std::chrono;
    return engine::AdRequest{
        .testDevices = engine::BuildSettings::current().adNetwork.testDevices,
        .keywords = {"game"},
        .gender = 1,
        .birthday = year_month_day{year{1985}, January, day{1}},
        .childDirected = false,
        .extras = {{"color_bg", "9B30FF"}},
    };
}

bool NetworkAdsManager::checkRewardedVideo() const {
    const engine::AdNetworkService* ads = service();
    // The null test comes first, so a missing service reads as no video loaded.
    return ads && ads->isRewardedVideoLoaded();
}

void NetworkAdsManager::ShowRewardBasedVideo() {
    if (!checkRewardedVideo()) {
        log("Reward based video ad is not ready yet.");
        return;
    }
    // The check above is true only when a service exists, so the pointer needs no second test
    // here.
    service()->showRewardedVideo();
}

void NetworkAdsManager::ShowInterstitial() {
    engine::AdNetworkService* ads = service();
    if (!ads || !ads->isInterstitialLoaded()) {
        log("Interstitial is not ready yet.");
        return;
    }
    ads->showInterstitial();
    // Requested right after the show, since the closed report only writes a log line and would not
    // start a load. Until the new interstitial has loaded, further calls take the not-ready
    // branch.
    RequestInterstitial();
}

// The amount and type in the report are only logged. What is paid depends on the first pending
// flag: a report of 10 units still pays one diamond when MainMenu.diamondStatus is that flag.
void NetworkAdsManager::HandleRewardBasedVideoRewarded(const engine::AdReward& args) {
    std::ostringstream line;
    line << "rewarded video rewarded: " << args.amount << " " << args.type;
    log(line.str());
    // Runs the payment to its end before the next video is requested. With no flag set it pays
    // nothing, and the request below still follows.
    routeReward();
    RequestRewardBasedVideo();
}

void NetworkAdsManager::HandleRewardBasedVideoClosed() {
    log("HandleRewardBasedVideoClosed event received");
    log("Rewarded Video Closed");
}

}  // namespace game

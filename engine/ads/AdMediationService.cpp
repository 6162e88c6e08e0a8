/*
 * Drives ads by ad unit on top of AdService and translates its reports into two sets of events,
 * one for interstitials and one for rewarded videos. Initialising comes first and records the key
 * and units. Rewarded videos then keep themselves loaded: a load starts when their unit is first
 * added, after a failure and after each close. An interstitial loads here only when
 * loadInterstitial is called.
 */
#include "engine/ads/AdMediationService.h"

#include <algorithm>
#include <cctype>

namespace engine {

AdMediationService::AdMediationService(const AdServiceConfig& config) : AdService("Ad mediation", config) {}

void AdMediationService::initialize(const std::string& applicationKey) {
    initialize(applicationKey, {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial, MediationAdUnit::Banner});
}

// May be called again with the same key to add units; units_ only grows here. A different key
// after initialisation is refused and leaves the key and units unchanged.
void AdMediationService::initialize(const std::string& applicationKey, const std::vector<MediationAdUnit>& units) {
    if (applicationKey.empty()) {
        log("initialise refused: the application key is empty");
        return;
    }
    if (initialized() && applicationKey != applicationKey_) {
        log("initialise refused: already initialised with another application key");
        return;
    }
    applicationKey_ = applicationKey;
    markInitialized();
    // Read before the insert, so repeating the call with RewardedVideo does not start a second
    // load.
    bool videoWasOn = units_.contains(MediationAdUnit::RewardedVideo);
    units_.insert(units.begin(), units.end());
    if (!videoWasOn && units_.contains(MediationAdUnit::RewardedVideo)) startLoad(AdKind::RewardedVideo);
}

// Logs each finding and returns whether the set-up is complete. The user identifier and the reward
// setting are only logged; neither affects the result.
bool AdMediationService::validateIntegration() const {
    // The size test also rejects an empty key, for which all_of alone would be true.
    bool keyValid = applicationKey_.size() == 8 &&
                    std::all_of(applicationKey_.begin(), applicationKey_.end(),
                                [](unsigned char c) { return std::isxdigit(c) != 0; });
    bool complete = initialized() && keyValid && !units_.empty();
    log(std::string("integration: initialised ") + (initialized() ? "yes" : "no"));
    log(std::string("integration: application key ") + (keyValid ? "valid" : "is not 8 hexadecimal digits"));
    log("integration: ad units initialised " + std::to_string(units_.size()));
    log(std::string("integration: user identifier ") + (state().userId.empty() ? "not set" : "set"));
    log(std::string("integration: reward reports ") + (clientSideCallbacks_ ? "on the device" : "server-side only"));
    log(std::string("integration ") + (complete ? "complete" : "incomplete"));
    return complete;
}

void AdMediationService::loadInterstitial() {
    // Refuses only a unit left out of an initialised service; before initialisation the call goes
    // on to startLoad.
    if (initialized() && !units_.contains(MediationAdUnit::Interstitial)) {
        refuseLoad(AdKind::Interstitial, "Interstitial ad unit not initialised");
        return;
    }
    startLoad(AdKind::Interstitial);
}

void AdMediationService::deliver(AdKind kind, Report report, const std::string& detail) {
    if (kind == AdKind::RewardedVideo) {
        deliverVideo(report, detail);
        return;
    }
    const AdMediationInterstitialEvents& e = interstitialEvents_;
    switch (report) {
        case Report::Loaded: notify(e.onAdReady); break;
        case Report::LoadFailed: notify(e.onAdLoadFailed, detail); break;
        case Report::Opened:
            // One opening gives two events, always in this order.
            notify(e.onAdOpened);
            notify(e.onAdShowSucceeded);
            break;
        case Report::ShowRefused: notify(e.onAdShowFailed, detail); break;
        case Report::Clicked: notify(e.onAdClicked); break;
        case Report::Closed: notify(e.onAdClosed); break;
        case Report::Rewarded: notify(e.onAdRewarded, config().reward); break;
        // Interstitials never start or end.
        case Report::Started:
        case Report::Ended: break;
    }
}

void AdMediationService::deliverVideo(Report report, const std::string& detail) {
    const AdMediationRewardedVideoEvents& e = videoEvents_;
    switch (report) {
        case Report::Loaded: notify(e.onAvailabilityChanged, true); break;
        case Report::LoadFailed:
            // Availability stays false; the service tries again by itself.
            log("rewarded video load failed: " + detail);
            // Retries after retrySeconds, without telling the event handlers of the failure.
            startLoad(AdKind::RewardedVideo, config().retrySeconds);
            break;
        case Report::Opened:
            notify(e.onAdOpened);
            // The video on screen is used up, so availability stays false until the load begun at
            // Closed reports Loaded.
            notify(e.onAvailabilityChanged, false);
            break;
        case Report::Started: notify(e.onAdStarted); break;
        case Report::Ended: notify(e.onAdEnded); break;
        case Report::Rewarded:
            // With client-side callbacks off, onAdRewarded is not raised and the grant is only
            // logged.
            if (clientSideCallbacks_) {
                notify(e.onAdRewarded, config().reward);
            } else {
                log("reward granted server-side; no reward report on the device");
            }
            break;
        case Report::Closed:
            notify(e.onAdClosed);
            startLoad(AdKind::RewardedVideo);
            break;
        case Report::ShowRefused: notify(e.onAdShowFailed, detail); break;
        case Report::Clicked: break;
    }
}

}  // namespace engine

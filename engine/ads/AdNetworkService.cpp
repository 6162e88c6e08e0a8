/*
 * Turns the game's load calls into the shared load steps of the base service, and the base's
 * neutral reports into the network's own callbacks. A load records its request and is then either
 * refused or started. Its outcome waits in the base's queue until advance passes it to deliver,
 * which picks the callback by kind and report.
 */
#include "engine/ads/AdNetworkService.h"

namespace engine {

AdNetworkService::AdNetworkService(const AdServiceConfig& config) : AdService("Ad network", config) {}

void AdNetworkService::initialize(const std::string& applicationId) {
    if (applicationId.empty()) {
        log("initialise refused: the application identifier is empty");
        return;
    }
    applicationId_ = applicationId;
    markInitialized();
}

void AdNetworkService::loadInterstitial(const std::string& adUnitId, const AdRequest& request) {
    load(AdKind::Interstitial, adUnitId, request);
}

void AdNetworkService::loadRewardedVideo(const AdRequest& request, const std::string& adUnitId) {
    load(AdKind::RewardedVideo, adUnitId, request);
}

void AdNetworkService::load(AdKind kind, const std::string& adUnitId, const AdRequest& request) {
    // Recording comes before the check, so a load refused below still leaves its targeting details
    // in state().
    recordRequest(adUnitId, &request);
    // This check precedes the initialisation check in startLoad, so a load that fails both reports
    // the missing ad unit.
    if (adUnitId.empty()) {
        refuseLoad(kind, "Missing ad unit id");
        return;
    }
    startLoad(kind);
}

void AdNetworkService::deliver(AdKind kind, Report report, const std::string& detail) {
    if (kind == AdKind::Interstitial) {
        const AdNetworkInterstitialEvents& e = interstitialEvents_;
        switch (report) {
            case Report::Loaded: notify(e.onAdLoaded); break;
            case Report::LoadFailed: notify(e.onAdFailedToLoad, detail); break;
            case Report::Opened: notify(e.onAdOpening); break;
            case Report::Closed: notify(e.onAdClosed); break;
            case Report::Clicked: notify(e.onAdLeavingApplication); break;
            // The network has no report for these; the refusal was logged.
            case Report::Started:
            case Report::Ended:
            case Report::Rewarded:
            case Report::ShowRefused: break;
        }
        return;
    }
    const AdNetworkRewardedVideoEvents& e = videoEvents_;
    switch (report) {
        case Report::Loaded: notify(e.onAdLoaded); break;
        case Report::LoadFailed: notify(e.onAdFailedToLoad, detail); break;
        case Report::Opened: notify(e.onAdOpening); break;
        case Report::Started: notify(e.onAdStarted); break;
        // The queued report carries no reward; its type and amount are read from the configuration
        // at delivery.
        case Report::Rewarded: notify(e.onAdRewarded, config().reward); break;
        case Report::Closed: notify(e.onAdClosed); break;
        case Report::Clicked: notify(e.onAdLeavingApplication); break;
        // These have no network callback. Listing them without a default lets a compiler warn when
        // a new Report value is left unmapped.
        case Report::Ended:
        case Report::ShowRefused: break;
    }
}

}  // namespace engine

#pragma once
// The local ad mediation service: the game initialises it with its application key and the ad
// units it uses, loads interstitials itself, and gets rewarded videos that the service loads
// on its own and announces through availability reports.
#include "engine/core/CurrentInstance.h"
#include "engine/ads/AdService.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class MediationAdUnit { RewardedVideo, Interstitial, Banner };

/// Subscriptions to the mediation service's interstitial reports.
struct AdMediationInterstitialEvents {
    std::function<void()> onAdReady{};
    std::function<void(const std::string& error)> onAdLoadFailed{};
    std::function<void()> onAdShowSucceeded{};
    std::function<void(const std::string& error)> onAdShowFailed{};
    std::function<void()> onAdClicked{};
    std::function<void()> onAdOpened{};
    std::function<void()> onAdClosed{};
    /// A rewarded interstitial paid its placement; this service's interstitials never do.
    std::function<void(const AdReward& placement)> onAdRewarded{};
};

/// Subscriptions to the mediation service's rewarded-video reports.
struct AdMediationRewardedVideoEvents {
    std::function<void()> onAdOpened{};
    std::function<void()> onAdClosed{};
    std::function<void(bool available)> onAvailabilityChanged{};
    std::function<void()> onAdStarted{};
    std::function<void()> onAdEnded{};
    std::function<void(const AdReward& placement)> onAdRewarded{};
    std::function<void(const std::string& error)> onAdShowFailed{};
};

class AdMediationService : public AdService, public CurrentInstance<AdMediationService> {
public:
    explicit AdMediationService(const AdServiceConfig& config = {});

    /// Asks for reward reports on the device. Without them the service grants rewards to the
    /// game's server and raises no reward report here.
    void setClientSideCallbacks(bool enabled) { clientSideCallbacks_ = enabled; }
    /// The device's advertiser identifier (from the configuration).
    const std::string& advertiserId() const { return config().advertiserId; }
    void setUserId(std::string userId) { recordUserId(std::move(userId)); }

    void setInterstitialEvents(AdMediationInterstitialEvents events) { interstitialEvents_ = std::move(events); }
    void setRewardedVideoEvents(AdMediationRewardedVideoEvents events) { videoEvents_ = std::move(events); }

    /// Initialises every ad unit with the application key.
    void initialize(const std::string& applicationKey);
    /// Initialises the listed ad units. Calling again with the same key adds units and is
    /// otherwise harmless; a different key is refused with a log line. Once the rewarded-video
    /// unit is initialised the service keeps one video loaded by itself, retrying a failed load
    /// after retrySeconds.
    void initialize(const std::string& applicationKey, const std::vector<MediationAdUnit>& units);
    /// Logs one line per check (key format, units, user identifier, reward reports) and returns
    /// whether the integration is complete.
    bool validateIntegration() const;

    /// Loads an interstitial; fails with a report unless the interstitial unit is initialised.
    void loadInterstitial();
    bool isInterstitialReady() const { return isReady(AdKind::Interstitial); }
    void showInterstitial() { requestShow(AdKind::Interstitial); }

    bool isRewardedVideoAvailable() const { return isReady(AdKind::RewardedVideo); }
    void showRewardedVideo() { requestShow(AdKind::RewardedVideo); }

private:
    void deliver(AdKind kind, Report report, const std::string& detail) override;
    void deliverVideo(Report report, const std::string& detail);

    std::string applicationKey_;
    std::set<MediationAdUnit> units_;
    bool clientSideCallbacks_ = false;
    AdMediationInterstitialEvents interstitialEvents_;
    AdMediationRewardedVideoEvents videoEvents_;
};

}  // namespace engine

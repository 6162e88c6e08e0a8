#pragma once
// The local ad network service: interstitials and rewarded videos that the game loads for an
// ad unit with a targeting request, and the reports the network raises about them.
#include "engine/core/CurrentInstance.h"
#include "engine/ads/AdService.h"

#include <functional>
#include <string>

namespace engine {

/// Subscriptions to the network's interstitial reports.
struct AdNetworkInterstitialEvents {
    std::function<void()> onAdLoaded{};
    std::function<void(const std::string& message)> onAdFailedToLoad{};
    std::function<void()> onAdOpening{};
    std::function<void()> onAdClosed{};
    std::function<void()> onAdLeavingApplication{};
};

/// Subscriptions to the network's rewarded-video reports.
struct AdNetworkRewardedVideoEvents {
    std::function<void()> onAdLoaded{};
    std::function<void(const std::string& message)> onAdFailedToLoad{};
    std::function<void()> onAdOpening{};
    std::function<void()> onAdStarted{};
    std::function<void(const AdReward& reward)> onAdRewarded{};
    std::function<void()> onAdClosed{};
    std::function<void()> onAdLeavingApplication{};
};

class AdNetworkService : public AdService, public CurrentInstance<AdNetworkService> {
public:
    explicit AdNetworkService(const AdServiceConfig& config = {});

    /// Starts the service for the application; an empty identifier is refused with a log line
    /// and every later load then fails.
    void initialize(const std::string& applicationId);
    const std::string& applicationId() const { return applicationId_; }

    /// Replaces the interstitial subscriptions (reports of an advertisement already on screen
    /// go to the new ones).
    void setInterstitialEvents(AdNetworkInterstitialEvents events) { interstitialEvents_ = std::move(events); }
    /// Loads an interstitial for the ad unit; an empty ad unit fails with a report.
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request);
    bool isInterstitialLoaded() const { return isReady(AdKind::Interstitial); }
    /// Shows the loaded interstitial; with none loaded it only logs.
    void showInterstitial() { requestShow(AdKind::Interstitial); }

    void setRewardedVideoEvents(AdNetworkRewardedVideoEvents events) { videoEvents_ = std::move(events); }
    /// Loads a rewarded video for the ad unit; an empty ad unit fails with a report.
    void loadRewardedVideo(const AdRequest& request, const std::string& adUnitId);
    bool isRewardedVideoLoaded() const { return isReady(AdKind::RewardedVideo); }
    /// Shows the loaded rewarded video; with none loaded it only logs.
    void showRewardedVideo() { requestShow(AdKind::RewardedVideo); }

private:
    void load(AdKind kind, const std::string& adUnitId, const AdRequest& request);
    void deliver(AdKind kind, Report report, const std::string& detail) override;

    std::string applicationId_;
    AdNetworkInterstitialEvents interstitialEvents_;
    AdNetworkRewardedVideoEvents videoEvents_;
};

}  // namespace engine

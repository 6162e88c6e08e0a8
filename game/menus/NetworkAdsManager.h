#pragma once
// The game's wrapper of the ad network service. One wrapper lives for the whole run: the first
// one becomes `instance` and survives scene loads, a later copy removes itself. It keeps one
// interstitial and one rewarded video loading for the ad units named in the build settings,
// sends the game's targeting request with each load, and pays a watched video through the
// pending-reward routing. Reports reach it at a frame boundary on the main thread, because the
// frame loop advances the service there.
#include "engine/ads/AdRequest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class AdNetworkService;
struct AdReward;
}  // namespace engine

namespace game {

class NetworkAdsManager : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<NetworkAdsManager>& c);

    /// The one live wrapper; empty until the first one is created.
    static inline engine::Ref<NetworkAdsManager> instance;

    /// Creation: initialises the service with the application identifier from the build
    /// settings; the first wrapper becomes `instance`, a later copy removes its object.
    void awake() override;
    /// Start of the live wrapper: its object survives scene loads from here on, then
    /// RequestInterstitial() and RequestCalls().
    void start() override;
    void onDestroy() override;

    /// Subscribes to the interstitial's reports (each writes a log line) and loads one for the
    /// interstitial ad unit with a new request.
    void RequestInterstitial();
    /// Subscribes to the rewarded video's reports, then RequestRewardBasedVideo().
    void RequestCalls();
    /// Loads a rewarded video for the rewarded-video ad unit with a new request.
    void RequestRewardBasedVideo();
    /// The targeting request sent with every load: the test devices of the build settings,
    /// keyword "game", gender code 1, birthday 1 January 1985, not child-directed and the extra
    /// "color_bg" = "9B30FF".
    engine::AdRequest createAdRequest() const;
    /// Whether a rewarded video is loaded (a show would play it).
    bool checkRewardedVideo() const;
    /// Shows the loaded rewarded video, or logs "Reward based video ad is not ready yet.".
    void ShowRewardBasedVideo();
    /// Shows the loaded interstitial and loads the next one, or logs "Interstitial is not ready
    /// yet.".
    void ShowInterstitial();
    /// The reward report: serves the first pending reward, then loads the next rewarded video.
    void HandleRewardBasedVideoRewarded(const engine::AdReward& args);
    /// The video closed (watched or not): two log lines, pays nothing.
    void HandleRewardBasedVideoClosed();

private:
    bool isLiveInstance() const { return instance.get() == this; }
};

}  // namespace game

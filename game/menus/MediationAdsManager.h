#pragma once
// The game's wrapper of the ad mediation service. One wrapper lives for the whole run: the
// first one becomes `instance` and survives scene loads, a later copy (a scene holding one
// loaded again) removes itself. On every scene load it subscribes to the service's reports,
// initialises the service with the application key from the build settings and loads an
// interstitial. Its reward report pays through the pending-reward routing; every other report
// only writes a log line. Reports reach it at a frame boundary on the main thread, because the
// frame loop advances the service there.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class AdMediationService;
struct AdReward;
}  // namespace engine

namespace game {

class MediationAdsManager : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<MediationAdsManager>& c);

    /// The one live wrapper; empty until the first one is created.
    static inline engine::Ref<MediationAdsManager> instance;

    MediationAdsManager();
    ~MediationAdsManager() override;

    /// Creation: the first wrapper becomes `instance`; a later copy removes its object and does
    /// nothing else.
    void awake() override;
    /// The live wrapper's object survives scene loads from here on.
    void start() override;
    /// While enabled the live wrapper listens for scene loads.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Runs EventsIntitialized once after each scene load (and after its own creation).
    void update() override;

    /// Subscribes to the service's reports, asks for reward reports on the device, sets the
    /// user identifier, initialises the service with the application key and its ad units,
    /// validates the integration and loads an interstitial. Logs one line when no mediation
    /// service is running.
    void EventsIntitialized();
    /// Whether a rewarded video would play now.
    bool isRewardedVideoAvailable() const;
    /// Shows the available rewarded video; with none, the service only logs.
    void ShowRewardedVideo();
    /// Shows the loaded interstitial, or logs that none is ready. Loads no new one: the next is
    /// loaded at the next scene load.
    void ShowInterstitial();
    /// The reward report: serves the first pending reward. Nothing is requested afterwards.
    void RewardedVideoAdRewardedEvent(const engine::AdReward& placement);
    /// The application went to the background (true) or came back; passed to the service.
    void OnApplicationPause(bool isPaused);
    /// The engine's pause notice: the live wrapper passes it on through OnApplicationPause.
    void onApplicationPause(bool paused) override;

private:
    class SceneLoadWatcher;

    bool isLiveInstance() const { return instance.get() == this; }

    std::unique_ptr<SceneLoadWatcher> sceneLoads_;
    bool sceneLoadPending_ = false;
};

}  // namespace game

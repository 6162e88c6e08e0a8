#pragma once
// The phone platform's services as the desktop game has them: the build settings, the two ad
// services and the game-services client, advanced by the frame loop so that their reports
// reach the game on the main thread at a frame boundary.
#include <filesystem>
#include <string>

#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/ads/BuildSettings.h"
#include "engine/core/System.h"
#include "engine/gameservices/GameServicesClient.h"

namespace engine {
class World;
}

namespace app {

class PlatformServices final : public engine::System {
public:
    /// settingsFile: settings/settings.json; databasePath: the progress store's file.
    PlatformServices(engine::World& world, const std::filesystem::path& settingsFile, const std::string& databasePath);
    ~PlatformServices() override;

    const engine::BuildSettings& settings() const { return settings_; }
    engine::AdNetworkService& network() { return network_; }
    engine::AdMediationService& mediation() { return mediation_; }
    engine::GameServicesClient& gameServices() { return gameServices_; }

    void frameEnd(float dt) override;

private:
    engine::World& world_;
    engine::BuildSettings settings_;
    engine::AdNetworkService network_;
    engine::AdMediationService mediation_;
    engine::GameServicesClient gameServices_;
};

}  // namespace app

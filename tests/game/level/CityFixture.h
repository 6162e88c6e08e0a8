#pragma once
// A small city built in code: the level driver with its panels and texts, 13 routes under
// "CheckPointsLevels" (0-4 plain, 5-7 parkour courses, 8-12 stunt groups), the mode volumes
// under "All_Check_Point", three cars with the contact handler and the vehicle set-up, a
// vehicle camera, physics, value animation, an in-memory progress store, and the two ad
// stand-ins advanced at each frame's end with the game's wrappers over them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/ads/BuildSettings.h"
#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/contacts/DriftScript.h"
#include "game/level/GameController.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace city_test {

/// Checkpoints per route, and the CheckpointArray the scene lists.
inline const std::vector<int> routeCheckpoints{3, 4, 5, 6, 3, 2, 3, 4, 2, 2, 3, 3, 2};
inline const std::vector<int> routeCash{100, 200, 300, 400, 500, 300, 350, 400, 600, 650, 700, 750, 800};

/// Advances the ad stand-ins at the end of each frame, as the running game does, so their
/// reports reach the wrappers at a frame boundary.
class AdServicesStep final : public engine::System {
public:
    AdServicesStep(engine::AdNetworkService& network, engine::AdMediationService& mediation)
        : network_(network), mediation_(mediation) {}
    void frameEnd(float dt) override {
        network_.advance(dt);
        mediation_.advance(dt);
    }

private:
    engine::AdNetworkService& network_;
    engine::AdMediationService& mediation_;
};

class CityFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// Builds the city (after the test has set up the store) and runs its first frame.
    void load();
    /// Interstitials the ad mediation service has started showing (the level's interstitials).
    int mediationInterstitials() const { return mediation->state().interstitial.shows; }
    /// Runs frames of 1/50 s for this many seconds of game time.
    void run(float seconds);
    /// The car's contact with a trigger volume, as the physics step reports it.
    void touch(engine::GameObject& volume);
    void leave(engine::GameObject& volume);
    /// Touches the open checkpoints of the selected route in order until the route ends.
    void driveRoute();
    /// The child at index of "CheckPointsLevels".
    engine::GameObject& route(int index);
    /// The checkpoint at index of a route.
    static engine::GameObject& checkpointOf(engine::GameObject& route, int index) {
        return route.transform().child(index)->gameObject();
    }
    engine::GameObject& volume(const std::string& tag);
    std::string text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
    engine::GameObject& object(const std::string& path);

    engine::World world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::TweenSystem> tweens;
    engine::PrefsStore store;
    /// The identifiers the wrappers start the services with.
    engine::BuildSettings adSettings;
    /// Configure them (fills, durations) before load(); the wrappers start them.
    std::unique_ptr<engine::AdNetworkService> network;
    std::unique_ptr<engine::AdMediationService> mediation;
    std::unique_ptr<AdServicesStep> adsStep;

    game::GameController* gc = nullptr;
    game::VehicleManagerScript* vehicles = nullptr;
    std::vector<engine::GameObject*> cars;
    engine::GameObject* car = nullptr;        // the car the set-up activated
    game::DriftScript* drift = nullptr;       // its contact handler
    engine::Text* checkpointCount = nullptr;  // the handler's counter text
    engine::CarCamera* camera = nullptr;

private:
    engine::GameObject& make(const std::string& name, engine::GameObject* parent, bool active = true,
                             const std::string& tag = "Untagged");
    engine::Ref<engine::Text> makeText(const std::string& name, engine::GameObject& parent);
    engine::Scene* scene_ = nullptr;
};

}  // namespace city_test

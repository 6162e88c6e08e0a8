#pragma once
// A small numbered level built in code on the game's runtime: the in-level flow with its
// panels, texts, buttons and sounds, a main camera with colour correction, two garage cars
// (each with the level's contact handler and the nitro) held in the air without gravity, and
// trigger volumes of every tag the handler knows. Tests call the car's contacts directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/contacts/VehicleNitro.h"
#include "game/flow/pointScript.h"
#include "game/flow/GamePlayScript.h"

namespace flow_test {

class LevelFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// Builds the level (after the test has set up the store) and runs its first frame.
    void load();
    /// Runs frames of 1/50 s for this many seconds of game time.
    void run(float seconds);
    /// The car's contact with a trigger volume, as the physics step reports it.
    void touch(engine::GameObject& volume) { car->sendTriggerEnter(volume); }
    engine::GameObject& object(const std::string& path);
    static std::string text(const engine::Ref<engine::Text>& t);
    int stored(std::string_view key) { return store().getInt(key); }
    engine::PrefsStore& store() { return runtime->store(); }
    engine::AdMediationService& mediation() { return runtime->services().mediation(); }
    engine::AdNetworkService& network() { return runtime->services().network(); }

    std::unique_ptr<app::GameRuntime> runtime;
    engine::World* world = nullptr;
    game::GamePlayScript* gp = nullptr;
    engine::GameObject* car = nullptr;  // the car the set-up activated
    game::pointScript* handler = nullptr;
    game::VehicleNitro* nitro = nullptr;
    engine::GameObject* startPoint = nullptr;

private:
    engine::GameObject& make(const std::string& name, engine::GameObject* parent, bool active = true,
                             const std::string& tag = "Untagged");
    engine::Ref<engine::Text> makeText(const std::string& name, engine::GameObject& parent);
    engine::Scene* scene_ = nullptr;
};

}  // namespace flow_test

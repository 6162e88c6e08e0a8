#pragma once
// A real scene loaded in-process with physics from a fresh process state, stepped in game time,
// with the lookups scenario tests share: objects by path, texts, taps, the store, the car.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"

namespace engine {
class CarController;
}

namespace test_support {

class SceneGame {
public:
    /// Runs on the runtime before the scene loads, e.g. to set the store or the ad stand-ins.
    using BeforeStart = std::function<void(app::GameRuntime&)>;

    /// A fresh runtime that loads the scene at once, or (start false) when start() is called,
    /// so that a test can set up the store first.
    SceneGame(std::string scene, std::uint32_t seed = 1, const BeforeStart& beforeStart = {}, bool start = true);
    /// The same on a runtime of the given options (headless is set), e.g. with its progress
    /// store in a folder that outlives the game.
    explicit SceneGame(app::Options options, const BeforeStart& beforeStart = {}, bool start = true);
    ~SceneGame();

    /// Loads the scene; false with the load's fault messages in loadErrors().
    bool start();

    /// True when the scene loaded; the load's fault messages otherwise.
    bool loaded() const { return loaded_; }
    const std::vector<std::string>& loadErrors() const;

    app::GameRuntime& runtime() { return *runtime_; }
    engine::World& world() { return runtime_->world(); }
    /// The player's car (VehicleManagerScript.SelectedCar) and its controller.
    engine::GameObject& car();
    engine::CarController& carController();

    /// The object at a scene path, active or not; fails the test when there is none.
    engine::GameObject& at(std::string_view path);
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    std::string text(std::string_view path);
    /// Clicks the button at path as a tap would (a toggle flips); false when it did not act.
    bool click(std::string_view path);
    int stored(std::string_view key);

    /// Runs frames for this much game time.
    void run(double seconds) { runtime_->run(seconds); }
    void frame() { runtime_->step(); }
    /// Runs frames until done() holds; false when maxSeconds of game time pass first.
    template <class Done>
    bool runUntil(double maxSeconds, Done done) {
        const double step = runtime_->options().frameTime;
        for (double t = 0.0; t < maxSeconds; t += step) {
            if (done()) return true;
            runtime_->step();
        }
        return done();
    }

private:
    std::unique_ptr<app::GameRuntime> runtime_;
    bool loaded_ = false;
};

/// Puts every process-wide service back to its start state (each SceneGame does it first).
void resetProcessState();

}  // namespace test_support

#pragma once
// The real MainMenu scene loaded in-process, stepped in game time, from a fresh process state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"

namespace game {
class MainMenu;
}

namespace menu_test {

class MenuGame {
public:
    /// Runs on the runtime before the menu loads, e.g. to seed the store or set up the ads.
    using BeforeStart = std::function<void(app::GameRuntime&)>;

    /// dataDir: where the progress store lives (kept between games); none: in memory. scene:
    /// the scene to start in; empty: the game's first scene (build index 0).
    explicit MenuGame(const BeforeStart& beforeStart = {}, std::optional<std::filesystem::path> dataDir = {},
                      const std::string& scene = "MainMenu");
    ~MenuGame();

    bool loaded() const { return loaded_; }
    const std::vector<std::string>& loadErrors() const;

    app::GameRuntime& runtime() { return *runtime_; }
    engine::World& world() { return runtime_->world(); }
    game::MainMenu& garage();

    /// The object at a scene path, active or not; fails the test when there is none.
    engine::GameObject& at(std::string_view path);
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    std::string text(std::string_view path);
    /// Clicks the button at path as a tap would (a toggle flips); false when it did not act.
    bool click(std::string_view path);
    int stored(std::string_view key);

    void run(double seconds) { runtime_->run(seconds); }
    void frame() { runtime_->step(); }
    /// Arrives in the menu again (the scene loads anew) and runs its first frame.
    void arrive();

private:
    std::unique_ptr<app::GameRuntime> runtime_;
    bool loaded_ = false;
};

/// Puts every process-wide service back to its start state.
void resetProcessState();

/// A fresh menu for each test, after its first frame.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(const MenuGame::BeforeStart& beforeStart = {}) {
        game.reset();
        game = std::make_unique<MenuGame>(beforeStart);
        ASSERT_TRUE(game->loaded()) << ::testing::PrintToString(game->loadErrors());
        game->frame();
    }
    std::unique_ptr<MenuGame> game;
};

}  // namespace menu_test

#pragma once
// The game run headless on a scene folder (a fixture, or the game's own scenes), with an
// in-memory store and a fresh process state, plus the look-ups the menu tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace menus_test {

inline const std::string fixtureRoot = KERBSIDE_SOURCE_DIR "/tests/game/menus/fixtures";
inline const std::string gameRoot = KERBSIDE_SOURCE_DIR;

/// "MainMenu" and "Levels" are listed in the game's build before their scene files may exist: a
/// load of a listed scene whose file is missing is logged and leaves the current scene running.
inline bool sceneFileExists(const std::string& name) {
    return std::filesystem::exists(gameRoot + "/scenes/" + name + ".json");
}

class MenuGame {
public:
    MenuGame(const std::string& root, const std::string& scene) {
        engine::ClassRegistry::instance().resetStaticFields();
        app::Options options;
        options.headless = true;
        options.memoryStore = true;
        options.root = root;
        options.scene = scene;
        runtime_ = std::make_unique<app::GameRuntime>(options);
    }

    bool start() { return runtime_->start(); }
    app::GameRuntime& runtime() { return *runtime_; }
    engine::World& world() { return runtime_->world(); }
    engine::PrefsStore& store() { return runtime_->store(); }
    std::string activeScene() { return runtime_->scenes().activeSceneName(); }
    void step() { runtime_->step(); }
    void run(double seconds) { runtime_->run(seconds); }

    engine::GameObject& at(std::string_view path) {
        engine::GameObject* o = world().findByPath(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return *o;
    }
    template <class T>
    T& component(std::string_view path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

private:
    std::unique_ptr<app::GameRuntime> runtime_;
};

/// Collects the log lines written while it lives.
class LogLines {
public:
    LogLines() {
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level != engine::LogLevel::Info) problems.emplace_back(line);
        });
    }
    ~LogLines() { engine::Log::removeSink(sink_); }
    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
    std::vector<std::string> problems;

private:
    int sink_;
};

}  // namespace menus_test

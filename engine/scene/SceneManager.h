#pragma once
// Scenes by name or build index. The build list (build.json in the scene folder) names the
// scenes in order; index 0 is the start scene, and scene "X" is the file X.json.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/System.h"
#include "engine/reflect/Codec.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

class World;
struct Scene;

/// An asynchronous load: progress is 0 until the scene is built at the end of the frame after
/// the one that asked for it (so a loading bar sees at least one frame at 0), then 0.9 while
/// activation is held; once activation is allowed the scene switches at the end of a frame and
/// the load is done (progress 1).
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// Built, switched to and done; false while running or when it failed or was replaced.
    bool succeeded() const { return done_ && !failed_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name;
    int buildIndex = -1;
    std::uint64_t askedInFrame = 0;
    Scene* built = nullptr;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager final : public System, public CurrentInstance<SceneManager> {
public:
    /// Reads the build list of sceneFolder; faults are logged and leave the list empty.
    SceneManager(World& world, std::filesystem::path sceneFolder);
    ~SceneManager() override;

    /// The scene names of sceneFolder/build.json in build order; faults (a missing folder or
    /// file says "not found" with its path) are logged and leave the list empty or short.
    static std::vector<std::string> readBuildList(const std::filesystem::path& sceneFolder);

    const std::vector<std::string>& buildList() const { return buildList_; }
    /// The build index of a scene name, or -1.
    int buildIndexOf(std::string_view name) const;

    /// Loads a scene at once (start-up and tools). False, logged, when it is unknown or faulty;
    /// the active scene then stays.
    bool loadNow(std::string_view name);
    bool loadNow(int buildIndex);
    /// Loads a scene at the end of this frame; the last request of a frame wins.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    void reloadScene();
    /// Starts building a scene over the next frames; see AsyncLoad.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);

    const std::string& activeSceneName() const;
    int activeSceneBuildIndex() const;
    /// The fault messages of the last load that failed (one per fault, naming file and place).
    const std::vector<std::string>& lastErrors() const { return lastErrors_; }

    void frameEnd(float dt) override;

private:
    Scene* build(std::string_view name);
    std::string nameOf(int buildIndex) const;
    void requestSwitch(std::string name, std::shared_ptr<AsyncLoad> async);
    void cancel(const std::shared_ptr<AsyncLoad>& load);

    World& world_;
    std::filesystem::path folder_;
    SceneLoader loader_;
    std::vector<std::string> buildList_;
    std::vector<std::string> lastErrors_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    std::string pendingName_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
};

/// A load handle as a field: null when there is none, else its state for tools to read. It is
/// the engine's to set, so only null can be written (which drops the handle).
template <>
struct Codec<std::shared_ptr<AsyncLoad>> {
    static const char* typeName() { return "scene load"; }
    static bool read(const Json& j, std::shared_ptr<AsyncLoad>& out, const RefContext&, std::string& error) {
        if (!j.is_null()) return error = "a scene load can only be cleared (null)", false;
        out.reset();
        return true;
    }
    static Json write(const std::shared_ptr<AsyncLoad>& load, const RefContext&) {
        if (!load) return nullptr;
        return Json{{"progress", load->progress()},
                    {"isDone", load->isDone()},
                    {"succeeded", load->succeeded()},
                    {"allowSceneActivation", load->allowSceneActivation}};
    }
};

}  // namespace engine

/*
 * Loads scenes from a build list in three ways: at once, at the next scene switch of the world, or
 * asynchronously through a handle. All three go through build, which checks the name, runs the
 * loader and logs its faults. Switches that must wait share one pending slot, pendingName_ with
 * pendingAsync_, where a newer request replaces the older. frameEnd moves asynchronous loads from
 * asked to built to requested, and the callback given to the world completes them.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
// folder_ is declared ahead of loader_ and buildList_, so it already holds the moved path when
// they are built from it. Keep that member order.
SceneManager::SceneManager(World& world, std::filesystem::path sceneFolder)
    : world_(world), folder_(std::move(sceneFolder)), loader_(folder_), buildList_(readBuildList(folder_)) {
    world_.addSystem(*this);
}

std::vector<std::string> SceneManager::readBuildList(const std::filesystem::path& sceneFolder) {
    const auto listFile = sceneFolder / "build.json";
    if (!std::filesystem::is_directory(sceneFolder)) {
        Log::error(sceneFolder.string() + ": scene folder not found");
        return {};
    }
    if (!std::filesystem::exists(listFile)) {
        Log::error(listFile.string() + ": not found");
        return {};
    }
    std::ifstream in(listFile);
    // Exceptions are turned off for parsing, so malformed text gives a discarded value that the
    // check below reports.
    const nlohmann::json list = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    const auto scenes = list.is_object() ? list.find("scenes") : list.end();
    if (!in) {
        Log::error(listFile.string() + ": cannot read the file");
        return {};
    }
    if (list.is_discarded() || !list.is_object() || scenes == list.end() || !scenes->is_array()) {
        Log::error(listFile.string() + ": expected {\"scenes\": [names in build order]}");
        return {};
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        // An entry that is not a string is left out, and later names move up: ["A", 5, "B"] gives
        // A index 0 and B index 1.
        if ((*scenes)[i].is_string()) names.push_back((*scenes)[i].get<std::string>());
        else Log::error(listFile.string() + ": /scenes/" + std::to_string(i) + ": expected a scene name");
    }
    return names;
}

// The world was given a reference to this object, so it must be taken back before the object goes.
SceneManager::~SceneManager() { world_.removeSystem(*this); }

// A name listed twice gives its first index.
int SceneManager::buildIndexOf(std::string_view name) const {
    const auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Returns an empty name for an index out of range, which callers check or pass on to fail as an
// unknown scene.
std::string SceneManager::nameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("no scene at build index " + std::to_string(buildIndex));
        return {};
    }
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

Scene* SceneManager::build(std::string_view name) {
    // Cleared per attempt, so after a successful build the list is empty.
    lastErrors_.clear();
    const int index = buildIndexOf(name);
    if (index < 0) {
        lastErrors_.push_back("scene '" + std::string(name) + "' is not in the build list");
        Log::error(lastErrors_.back());
        return nullptr;
    }
    Scene* scene = loader_.build(world_, folder_ / (std::string(name) + ".json"), std::string(name), index, lastErrors_);
    for (const std::string& e : lastErrors_) Log::error(e);
    if (!scene) Log::error("scene '" + std::string(name) + "' was not loaded");
    return scene;
}

// Switches only after the build succeeded, so a failure leaves the active scene alone.
bool SceneManager::loadNow(std::string_view name) {
    Scene* scene = build(name);
    if (!scene) return false;
    world_.switchToScene(*scene);
    Log::info("scene loaded: " + std::string(name));
    return true;
}

bool SceneManager::loadNow(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    return !name.empty() && loadNow(name);
}

// Puts a request in the pending slot. async is null for a plain load, which is built inside the
// callback, and otherwise a handle whose scene is already built.
void SceneManager::requestSwitch(std::string name, std::shared_ptr<AsyncLoad> async) {
    // A replaced handle would otherwise keep a built scene that is not going to be activated.
    if (pendingAsync_ && pendingAsync_ != async) cancel(pendingAsync_);
    pendingName_ = std::move(name);
    pendingAsync_ = std::move(async);
    world_.requestSceneSwitch([this](World&) {
        // The slot is emptied before the switch, so a request made while the new scene comes up is
        // kept and not wiped afterwards.
        const std::string name = std::exchange(pendingName_, {});
        const std::shared_ptr<AsyncLoad> async = std::exchange(pendingAsync_, {});
        if (!async) {
            loadNow(name);
            return;
        }
        world_.switchToScene(*async->built);
        // The scene is active now; dropping the pointer keeps a later cancel from discarding it.
        async->built = nullptr;
        async->progress_ = 1.0f;
        async->done_ = true;
        std::erase(loads_, async);
        Log::info("scene loaded: " + name);
    });
}

// Ends a load that lost its place: its unused scene is discarded and the handle reads as done but
// not succeeded.
void SceneManager::cancel(const std::shared_ptr<AsyncLoad>& load) {
    if (load->built) world_.discardScene(*load->built);
    load->built = nullptr;
    load->done_ = true;
    load->failed_ = true;
    std::erase(loads_, load);
}

void SceneManager::loadScene(std::string_view name) { requestSwitch(std::string(name), nullptr); }

void SceneManager::loadScene(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    if (!name.empty()) loadScene(name);
}

void SceneManager::reloadScene() { loadScene(activeSceneName()); }

// An unknown name is not refused here; the handle is returned and fails when frameEnd tries to
// build it.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->name = std::string(name);
    load->buildIndex = buildIndexOf(name);
    load->askedInFrame = world_.frameCount();
    loads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) { return loadSceneAsync(nameOf(buildIndex)); }

void SceneManager::frameEnd(float) {
    // Each load is built at the end of the frame after the one that asked for it (asked between
    // frames: the next frame), then waits for activation.
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        // The handle is copied because requestSwitch may cancel another load and erase it from
        // loads_.
        const std::shared_ptr<AsyncLoad> load = loads_[i];
        // A load asked for in frame 10 is passed over until the frame count reaches 11. One
        // already in the pending slot is only waiting for its switch.
        if (load->done_ || load == pendingAsync_ || world_.frameCount() <= load->askedInFrame) continue;
        if (!load->built) {
            load->built = build(load->name);
            if (!load->built) {
                load->done_ = true;
                load->failed_ = true;
                continue;
            }
            load->progress_ = 0.9f;
        }
        // Checked in each pass, so a held load switches once its owner sets the flag, and an
        // allowed one is requested in the pass that built it.
        if (load->allowSceneActivation) requestSwitch(load->name, load);
    }
    // Failed loads are removed after the loop, so the loop does not shift the list itself when a
    // build fails.
    std::erase_if(loads_, [](const std::shared_ptr<AsyncLoad>& l) { return l->done_; });
}

const std::string& SceneManager::activeSceneName() const { return world_.activeScene().name; }

int SceneManager::activeSceneBuildIndex() const { return world_.activeScene().buildIndex; }

}  // namespace engine

#include "app/GameRuntime.h"

#include <cstdlib>

#include "app/ClassList.h"
#include "engine/core/Log.h"
#include "engine/application/Application.h"
#include "engine/application/SystemOpener.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsLocation.h"

namespace app {

std::filesystem::path GameRuntime::dataRoot(const Options& options) {
    if (!options.root.empty()) return options.root;
    if (const char* env = std::getenv("KERBSIDE_ROOT"); env && *env) return env;
    // An installed or copied build: bin/kerbside next to share/kerbside.
    std::error_code ec;
    const auto installed = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "share" / "kerbside";
    if (!ec && std::filesystem::is_directory(installed / "scenes", ec)) return installed.lexically_normal();
    return KERBSIDE_DEFAULT_ROOT;
}

GameRuntime::GameRuntime(const Options& options)
    : options_(options),
      store_(options.memoryStore ? std::make_unique<engine::PrefsStore>()
                                 : engine::openProgressStore(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                                             : std::nullopt)),
      scenes_(world_, dataRoot(options) / "scenes"),
      services_(world_, dataRoot(options) / "settings" / "settings.json", store_->path()) {
    // The game services' connection made its tables in the store's file after the store had
    // prepared its statements: prepared again now, the first write costs what any write does.
    store_->settleSchema();
    engine::PrefsStore::makeCurrent(store_.get());
    engine::CarController::tuningStorage = &tuningStorage_;
    storeSync_.store = store_.get();
    world_.addSystem(storeSync_);
    registerAllClasses();
    engine::Random::seed(options_.seed);
    // With a window, addresses go to the desktop's opener; headless they are only recorded.
    if (!options_.headless) engine::Application::setUrlOpener(engine::openWithSystemOpener);
    // The shared materials every scene's renderers name (colours the game tints, the window draws).
    if (const auto materials = dataRoot(options) / "scenes" / "materials.json"; std::filesystem::exists(materials)) {
        std::vector<std::string> errors;
        if (!engine::MaterialLibrary::instance().loadFile(materials, errors))
            for (const std::string& e : errors) engine::Log::error(e);
    }
}

GameRuntime::~GameRuntime() {
    world_.destroyAll();  // while the systems the components use are still here
    if (engine::CarController::tuningStorage == &tuningStorage_) engine::CarController::tuningStorage = nullptr;
    world_.removeSystem(storeSync_);
    store_->sync();
}

bool GameRuntime::start() {
    return options_.scene.empty() ? scenes_.loadNow(0) : scenes_.loadNow(options_.scene);
}

void GameRuntime::step() { world_.frame(options_.frameTime); }

void GameRuntime::run(double seconds) {
    const auto frames = static_cast<long>(seconds / options_.frameTime + 0.5);
    for (long i = 0; i < frames && !engine::Application::quitRequested(); ++i) step();
}

}  // namespace app

namespace app {

void GameRuntime::StoreSync::hashState(std::uint64_t& hash) const {
    for (const engine::PrefsEntry& e : store->entries()) {
        const std::string text = e.key + "=" + std::to_string(e.value.index()) + ":" +
                                 std::visit([](const auto& v) {
                                     if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                                     else return std::to_string(v);
                                 }, e.value);
        for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    }
}

void GameRuntime::place(engine::GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
    if (auto* body = object.getComponent<engine::RigidBody>()) {
        body->teleport(position, rotation);
        return;
    }
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
}

}  // namespace app

#pragma once
// The game assembled: the world, its engine systems, every registered class and the scenes.
// The executable's modes and in-process tests all run the game through this one class.
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/PlatformServices.h"
#include "app/PrefsTuningStorage.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/scene/SceneManager.h"

namespace app {

class GameRuntime {
public:
    explicit GameRuntime(const Options& options);
    ~GameRuntime();

    /// Loads the start scene (the named one, or build index 0). False when it cannot load.
    bool start();
    /// Runs one frame at the fixed frame time.
    void step();
    /// Runs frames until that much game-loop time has passed.
    void run(double seconds);
    /// Moves an object, its physics body included, and leaves it at rest.
    void place(engine::GameObject& object, const glm::vec3& position, const glm::quat& rotation);

    engine::World& world() { return world_; }
    engine::PrefsStore& store() { return *store_; }
    PlatformServices& services() { return services_; }
    engine::SceneManager& scenes() { return scenes_; }
    const Options& options() const { return options_; }

    /// The folder holding scenes/ and settings/: --root, else KERBSIDE_ROOT, else the source tree.
    static std::filesystem::path dataRoot(const Options& options);

private:
    /// Syncs the store to stable storage before each scene change.
    struct StoreSync final : engine::System {
        engine::PrefsStore* store = nullptr;
        void beforeSceneChange() override { store->sync(); }
        // Reads trust the store's copy for the rest of a frame once they have looked for
        // other writers.
        void frameEnd(float) override { engine::PrefsStore::beginFrame(); }
        void hashState(std::uint64_t& hash) const override;
    };

    Options options_;
    std::unique_ptr<engine::PrefsStore> store_;
    PrefsTuningStorage tuningStorage_{*store_};
    engine::World world_;
    engine::SceneManager scenes_;
    engine::PhysicsWorld physics_{world_};
    engine::TweenSystem tweens_{world_};
    StoreSync storeSync_;
    PlatformServices services_;
};

}  // namespace app

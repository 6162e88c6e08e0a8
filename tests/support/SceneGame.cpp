#include "tests/support/SceneGame.h"

#include "engine/carphysics/CarController.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace test_support {

using engine::GameObject;

SceneGame::SceneGame(std::string scene, std::uint32_t seed, const BeforeStart& beforeStart, bool start) {
    engine::ClassRegistry::instance().resetStaticFields();
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.seed = seed;
    options.scene = std::move(scene);
    // The data root comes from KERBSIDE_ROOT, which the test runner points at the source tree.
    runtime_ = std::make_unique<app::GameRuntime>(options);
    if (beforeStart) beforeStart(*runtime_);
    if (start) this->start();
}

bool SceneGame::start() {
    loaded_ = runtime_->start();
    return loaded_;
}

SceneGame::~SceneGame() = default;

const std::vector<std::string>& SceneGame::loadErrors() const { return runtime_->scenes().lastErrors(); }

GameObject& SceneGame::car() {
    GameObject* car = game::VehicleManagerScript::SelectedCar.get();
    EXPECT_NE(car, nullptr) << "no car was activated";
    return *car;
}

engine::CarController& SceneGame::carController() { return *car().getComponent<engine::CarController>(); }

GameObject& SceneGame::at(std::string_view path) {
    GameObject* o = world().findByPath(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return *o;
}

std::string SceneGame::text(std::string_view path) {
    const auto* t = at(path).getComponent<engine::Text>();
    EXPECT_NE(t, nullptr) << path << " has no Text";
    return t ? t->text : std::string();
}

bool SceneGame::click(std::string_view path) {
    auto* b = at(path).getComponent<engine::Button>();
    EXPECT_NE(b, nullptr) << path << " has no Button";
    return b && b->click();
}

int SceneGame::stored(std::string_view key) { return runtime_->store().getInt(key); }

}  // namespace test_support

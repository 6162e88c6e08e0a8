/*
 * Boots a game runtime inside the test process and gives scenario tests access to the scene it
 * loads. Both constructors end in the one taking options, which resets the process-wide services,
 * creates the runtime, runs the caller's hook and then loads the scene unless told to wait. Path
 * lookups go through at(), which text() and click() build on, so a wrong path is recorded as a
 * test failure there.
 */
#include "tests/support/SceneGame.h"

#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioListener.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace test_support {

using engine::GameObject;

void resetProcessState() {
    engine::ClassRegistry::instance().resetStaticFields();
    engine::Application::reset();
    engine::AudioListener::setVolume(1.0f);
    engine::AudioListener::setPaused(false);
    engine::MaterialLibrary::instance().clear();
    engine::Input::reset();
    engine::CarController::mobileControlScheme = engine::MobileControlScheme::TouchButtons;
}

namespace {

// Serves the scene-name constructor; a caller passing its own options keeps its own memoryStore
// choice.
app::Options sceneOptions(std::string scene, std::uint32_t seed) {
    app::Options options;
    options.memoryStore = true;
    options.seed = seed;
    options.scene = std::move(scene);
    return options;
}

}  // namespace

SceneGame::SceneGame(std::string scene, std::uint32_t seed, const BeforeStart& beforeStart, bool start)
    : SceneGame(sceneOptions(std::move(scene), seed), beforeStart, start) {}

SceneGame::SceneGame(app::Options options, const BeforeStart& beforeStart, bool start) {
    // Comes first because a later reset would undo whatever the hook had set in these services.
    resetProcessState();
    options.headless = true;
    // The data root comes from KERBSIDE_ROOT, which the test runner points at the source tree.
    runtime_ = std::make_unique<app::GameRuntime>(options);
    if (beforeStart) beforeStart(*runtime_);
    // The bool parameter hides the method of the same name, hence the explicit this.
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

// A Button wins over a Toggle on the same object, and its refusal comes back as a plain false.
// With neither, or with a toggle that is not interactable, a test failure is recorded too.
bool SceneGame::click(std::string_view path) {
    GameObject& o = at(path);
    if (auto* b = o.getComponent<engine::Button>()) return b->click();
    if (auto* t = o.getComponent<engine::Toggle>(); t && t->isInteractable()) {
        t->setIsOn(!t->isOn());
        return true;
    }
    ADD_FAILURE() << path << " has no button or toggle that acts";
    return false;
}

int SceneGame::stored(std::string_view key) { return runtime_->store().getInt(key); }

}  // namespace test_support

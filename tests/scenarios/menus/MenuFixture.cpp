#include "MenuFixture.h"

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
#include "game/menus/MainMenu.h"

namespace menu_test {

void resetProcessState() {
    engine::ClassRegistry::instance().resetStaticFields();
    engine::Application::reset();
    engine::AudioListener::setVolume(1.0f);
    engine::AudioListener::setPaused(false);
    engine::MaterialLibrary::instance().clear();
    engine::Input::reset();
    engine::CarController::mobileControlScheme = engine::MobileControlScheme::TouchButtons;
}

MenuGame::MenuGame(const BeforeStart& beforeStart, std::optional<std::filesystem::path> dataDir,
                   const std::string& scene) {
    resetProcessState();
    app::Options options;
    options.headless = true;
    options.memoryStore = !dataDir;
    if (dataDir) options.dataDir = dataDir->string();
    options.scene = scene;
    runtime_ = std::make_unique<app::GameRuntime>(options);
    if (beforeStart) beforeStart(*runtime_);
    loaded_ = runtime_->start();
}

MenuGame::~MenuGame() = default;

const std::vector<std::string>& MenuGame::loadErrors() const { return runtime_->scenes().lastErrors(); }

game::MainMenu& MenuGame::garage() {
    auto* garage = at("Garage").getComponent<game::MainMenu>();
    EXPECT_NE(garage, nullptr);
    return *garage;
}

engine::GameObject& MenuGame::at(std::string_view path) {
    engine::GameObject* o = world().findByPath(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return *o;
}

std::string MenuGame::text(std::string_view path) {
    const auto* t = at(path).getComponent<engine::Text>();
    EXPECT_NE(t, nullptr) << path << " has no Text";
    return t ? t->text : std::string();
}

bool MenuGame::click(std::string_view path) {
    engine::GameObject& o = at(path);
    if (auto* b = o.getComponent<engine::Button>()) return b->click();
    if (auto* t = o.getComponent<engine::Toggle>(); t && t->isInteractable()) {
        t->setIsOn(!t->isOn());
        return true;
    }
    ADD_FAILURE() << path << " has no button or toggle that acts";
    return false;
}

int MenuGame::stored(std::string_view key) { return runtime_->store().getInt(key); }

void MenuGame::arrive() {
    runtime_->scenes().loadScene("MainMenu");
    frame();  // the load switches at the end of this frame
    frame();  // the menu's first frame
}

}  // namespace menu_test

#include "MenuFixture.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/MainMenu.h"
#include "game/state/Keys.h"

namespace menu_test {

namespace {

app::Options menuOptions(const std::optional<std::filesystem::path>& dataDir, const std::string& scene) {
    app::Options options;
    options.memoryStore = !dataDir;
    if (dataDir) options.dataDir = dataDir->string();
    options.scene = scene;
    return options;
}

}  // namespace

MenuGame::MenuGame(const BeforeStart& beforeStart, std::optional<std::filesystem::path> dataDir, const std::string& scene)
    : SceneGame(menuOptions(dataDir, scene), [&beforeStart](app::GameRuntime& runtime) {
          // The menu signs in to the game service as it opens; these games have had their
          // one-time welcome bonus.
          runtime.store().setInt(game::keys::welcomeReward, 1);
          if (beforeStart) beforeStart(runtime);
      }) {}

game::MainMenu& MenuGame::garage() {
    auto* garage = at("Garage").getComponent<game::MainMenu>();
    EXPECT_NE(garage, nullptr);
    return *garage;
}

void MenuGame::arrive() {
    runtime().scenes().loadScene("MainMenu");
    frame();  // the load switches at the end of this frame
    frame();  // the menu's first frame
}

}  // namespace menu_test

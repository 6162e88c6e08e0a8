// The controls panel of the settings: each row shows what works its action, and a tap on it
// makes the window listen for the key or pad button to bind.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/ControlMap.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ControlRemap.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiClasses.h"

namespace engine {
namespace {

TEST(ControlRemapTest, ARowShowsItsKeysAndATapListensForANewOne) {
    registerUiClasses();
    ControlMap::setCurrent(ControlMap::defaults(), {});
    World world;
    std::vector<std::string> errors;
    Scene* scene = SceneLoader(KERBSIDE_SOURCE_DIR "/scenes")
                       .build(world, KERBSIDE_SOURCE_DIR "/tests/engine/ui/fixtures/ControlsPanel.json", "Controls", 0, errors);
    ASSERT_NE(scene, nullptr) << ::testing::PrintToString(errors);
    world.switchToScene(*scene);
    const Text* keys = world.findByPath("Canvas/Controls/Throttle/Rebind/Keys")->getComponent<Text>();
    EXPECT_EQ(keys->text, "Up / W");

    const glm::vec2 screen{1280, 720};
    const auto rect = RectTransform::screenRect(*world.findByPath("Canvas/Controls/Throttle/Rebind"), screen);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(EventSystem::tap((rect->min + rect->max) * 0.5f, screen));
    EXPECT_EQ(ControlMap::listening(), ControlAction::Throttle);
    EXPECT_EQ(keys->text, "Press a key or button");

    EXPECT_TRUE(ControlMap::bindListened(KeyCode::I));
    ControlRemap::refreshAll();
    EXPECT_EQ(keys->text, "I / Up / W");
    ControlMap::setCurrent(ControlMap::defaults(), {});
}

}  // namespace
}  // namespace engine

// The whole way in, played through the window with SDL input only: the start scene's loading
// bar, the main menu with its balance on screen, a car bought in the garage with a click (the
// balance drawn anew), the selection screen, a numbered level started with a click, paused with
// the gamepad's Start, resumed, and driven with the pad's stick until the car has moved.
#include <functional>

#include "WindowFixture.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/Keys.h"

namespace window_test {
namespace {

class GameWindow : public WindowGame {
protected:
    /// Steps frames until the condition holds; false after at most `limit` frames.
    bool framesUntil(const std::function<bool()>& condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
    bool shown(const std::string& path) {
        const engine::GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    std::string scene() { return engine::SceneManager::current().activeSceneName(); }
    std::string textOf(const std::string& path) {
        const engine::GameObject* object = at(path);
        const auto* text = object ? object->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    /// Whether the text's rectangle on screen shows more than one colour.
    bool drawn(const std::string& path) {
        const auto rect = engine::RectTransform::screenRect(*at(path), glm::vec2(mode().window().drawableSize()));
        return rect && drawsSomethingIn(rect->min, rect->max);
    }
    /// The interstitial a loader shows on its way out, closed with a click once it can be.
    void closeInterstitial() {
        ASSERT_TRUE(framesUntil([&] { return !screenButtons().empty(); }, 240)) << "an interstitial with its close button";
        clickScreenButton("Close");
    }
    float carZ() { return engine::CarController::playerCar()->transform().position().z; }
};

TEST_F(GameWindow, FromTheStartSceneThroughTheGarageToADrivenLevel) {
    open("");  // the build list's first scene
    ASSERT_EQ(scene(), "Start");
    // A balance that buys the second car (2,500) and leaves 500.
    engine::PrefsStore::current().setInt(game::keys::GameScore, 3000);
    // The loading panel shows until the main menu has loaded.
    ASSERT_TRUE(shown("Canvas/Loading"));
    EXPECT_TRUE(drawn("Canvas/Loading/Caption"));
    ASSERT_TRUE(framesUntil([&] { return scene() != "Start"; }, 300));
    ASSERT_EQ(scene(), "MainMenu");
    frames(2);

    // The first start asks for consent; the answer closes the dialogue.
    ASSERT_TRUE(shown("Canvas/privacyDial"));
    click("Canvas/privacyDial/Agree");
    EXPECT_FALSE(shown("Canvas/privacyDial"));
    EXPECT_EQ(textOf("Canvas/MainMenuPanel/AccountGameScore"), "3000");
    EXPECT_TRUE(drawn("Canvas/MainMenuPanel/AccountGameScore")) << "the balance is drawn on the main menu";
    screenshot("main-menu");

    // The garage: the next car is for sale; BUY pays for it and the balance on screen follows.
    click("Canvas/MainMenuPanel/Garage");
    ASSERT_TRUE(shown("Canvas/SelectVehicle"));
    EXPECT_EQ(textOf("Canvas/HUD/GameScore"), "3000");
    click("Canvas/SelectVehicle/Next");
    ASSERT_TRUE(shown("Canvas/SelectVehicle/BuyNewVehicle/Buy"));
    EXPECT_EQ(textOf("Canvas/SelectVehicle/Prices/CostImg/VehiclePrice"), "COST: 2500");
    click("Canvas/SelectVehicle/BuyNewVehicle/Buy");
    EXPECT_EQ(engine::PrefsStore::current().getInt(game::keys::GameScore), 500);
    EXPECT_EQ(textOf("Canvas/HUD/GameScore"), "500") << "the new balance on screen";
    EXPECT_TRUE(drawn("Canvas/HUD/GameScore"));
    EXPECT_EQ(textOf("Canvas/SelectVehicle/Prices/CostImg/VehiclePrice"), "BOUGHT");
    EXPECT_FALSE(shown("Canvas/SelectVehicle/BuyNewVehicle"));
    screenshot("garage");

    // DRIVE: the loader's interstitial, then the selection screen.
    ASSERT_TRUE(shown("Canvas/SelectVehicle/StartButton"));
    click("Canvas/SelectVehicle/StartButton");
    closeInterstitial();
    ASSERT_TRUE(framesUntil([&] { return scene() == "LevelSelection"; }, 300));
    frames(2);
    screenshot("selection");
    click("Canvas/Choice/Levels");
    click("Canvas/Choice/Start");
    ASSERT_TRUE(shown("Canvas/LevelsPanel"));
    screenshot("level-selection");

    // Level 1, the only one open on a fresh store.
    click("Canvas/LevelsPanel/Levels/Level1");
    closeInterstitial();
    ASSERT_TRUE(framesUntil([&] { return scene() == "Levels"; }, 300));
    ASSERT_TRUE(framesUntil([&] { return shown("Canvas/Controls"); }, 300)) << "the countdown ends";
    ASSERT_NE(engine::CarController::playerCar(), nullptr);
    EXPECT_EQ(engine::CarController::playerCar()->gameObject().name(), "Car1") << "the car bought drives";

    // The gamepad's Start pauses; RESUME goes on.
    attachPad();
    setPadButton(SDL_CONTROLLER_BUTTON_START, true);
    setPadButton(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(shown("Canvas/PauseDialouge")) << "Start paused the level";
    closeInterstitial();  // the pause shows one
    EXPECT_TRUE(shown("Canvas/PauseDialouge"));
    screenshot("level-paused");
    click("Canvas/PauseDialouge/Resume");
    EXPECT_FALSE(shown("Canvas/PauseDialouge"));

    // The stick pushed forward drives the car down the course.
    const float z = carZ();
    setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    frames(60);
    screenshot("level");
    setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_GT(carZ() - z, 2.0f) << "the stick drove the car forward";
}

TEST_F(GameWindow, TheGarageSettingsRemapAKey) {
    open("MainMenu");
    click("Canvas/privacyDial/Agree");
    click("Canvas/MainMenuPanel/Settings");
    click("Canvas/Settings/Controls");
    ASSERT_TRUE(shown("Canvas/Settings/ControlsPanel"));
    const std::string row = "Canvas/Settings/ControlsPanel/Throttle/Rebind";
    click(row);
    EXPECT_EQ(textOf(row + "/Keys"), "Press a key or button");
    pressKey(SDL_SCANCODE_I);
    releaseKey(SDL_SCANCODE_I);
    EXPECT_NE(textOf(row + "/Keys").find('I'), std::string::npos) << textOf(row + "/Keys");
    screenshot("garage-controls");
    click("Canvas/Settings/ControlsPanel/Close");
    EXPECT_FALSE(shown("Canvas/Settings/ControlsPanel"));
    EXPECT_TRUE(shown("Canvas/Settings"));
}

}  // namespace
}  // namespace window_test

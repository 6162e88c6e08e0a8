// The garage on the real menu scene: the first start's defaults, the purchase classes, the
// first-purchase bonus, browsing, colours across starts and into the city, the settings, the
// video and the erase.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "MenuFixture.h"
#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/CarModel.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MainMenu.h"
#include "game/state/ColorCodec.h"
#include "game/state/Keys.h"
#include "tests/support/TempDir.h"

namespace menu_test {
namespace {

using game::MainMenu;
namespace keys = game::keys;

// Drives the garage through the real menu scene: most tests seed the preference store, click
// controls by their canvas path, and then compare the store, the MainMenu object, the materials
// and the shown objects. The store carries state from one start to the next, while materials,
// audio volume, quality level and control scheme are reached through static accessors. Some
// results appear only after another frame, so the frame() calls between a click and its checks are
// part of the sequence. Stored balances, ownership and settings are checked beside their live
// counterparts, since the two must agree.
constexpr const char* kCarList = "Canvas/SelectVehicle";

// Reads through the shared library, so it sees the colour last written by the menu. The property
// matters: picking a wheel colour is checked under _Color, a start under _DiffuseColor, and smoke
// under _TintColor.
engine::Color materialColor(const char* material, const char* property) {
    return engine::MaterialLibrary::instance().get(material)->getColor(property);
}

using GarageFirstStart = MenuTest;

// Nothing is seeded, so each value read here was put there by the menu's own first start.
TEST_F(GarageFirstStart, WritesTheDefaultsAndShowsTheFreeCar) {
    engine::PrefsStore& store = game->runtime().store();
    EXPECT_EQ(store.getInt(keys::BoughtVehicle(0)), 1);
    EXPECT_EQ(store.getInt(keys::CurrentVehicle), 0) << "written on the first frame";
    // getInt gives 0 for car 0 whether or not it was stored, so the key's presence is checked
    // separately.
    EXPECT_TRUE(store.hasKey(keys::CurrentVehicle));
    EXPECT_EQ(store.getString(keys::ControlMode), "Buttons");
    // The stored quality counts from one and the engine's level from zero: 4 in the store is level
    // 3.
    EXPECT_EQ(store.getInt(keys::QualitySettings), 4);
    EXPECT_EQ(engine::Application::qualityLevel(), 3);
    EXPECT_EQ(store.getFloat(keys::Sensitivity), 1.0f);
    EXPECT_EQ(store.getInt(keys::AudioActive), 1);
    EXPECT_EQ(store.getInt(keys::MusicActive), 1);
    EXPECT_EQ(store.getInt(keys::freefirst), 1);

    MainMenu& garage = game->garage();
    // Compared by address, so both statics must refer to the objects of this running scene and not
    // merely to equal ones.
    EXPECT_EQ(MainMenu::inst.get(), &garage);
    EXPECT_EQ(MainMenu::SelectedCar.get(), &game->at("Turntable/Cars/Car0"));
    for (int n = 0; n < 14; ++n)
        EXPECT_EQ(game->shown("Turntable/Cars/Car" + std::to_string(n)), n == 0) << "only the chosen car is shown";
    EXPECT_TRUE(game->shown("Canvas/MainMenuPanel"));
    EXPECT_FALSE(game->shown(kCarList));
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(game->at("MenuMusic").getComponent<engine::AudioSource>()->mute);
    EXPECT_TRUE(game->at("Canvas/Settings/ControlModes/ButtonMode").getComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(engine::CarController::mobileControlScheme, engine::MobileControlScheme::TouchButtons);
    EXPECT_EQ(game->at("Canvas/Settings/Sensitivity").getComponent<engine::Slider>()->value(), 1.0f);
    // For an owned car the price field carries this word instead of a cost.
    EXPECT_EQ(game->text("Canvas/SelectVehicle/Prices/CostImg/VehiclePrice"), "BOUGHT");
    EXPECT_EQ(game->text("Canvas/HUD/GameScore"), "0");
    EXPECT_EQ(game->text("Canvas/HUD/DiamondText"), "0");
}

TEST_F(GarageFirstStart, StoredSettingsAreAppliedAsTheyStand) {
    // The lambda fills the store before the menu reads it. The values differ from the first-start
    // defaults, so a default written over one of them would show up below.
    start([](app::GameRuntime& runtime) {
        engine::PrefsStore& store = runtime.store();
        // Marks the first start as already done. Without it the defaults, such as audio 1, would
        // be expected to replace the seeded zeros.
        store.setInt(keys::freefirst, 1);
        store.setInt(keys::QualitySettings, 1);
        store.setFloat(keys::Sensitivity, 0.5f);
        store.setString(keys::ControlMode, "Accel");
        store.setInt(keys::AudioActive, 0);
        store.setInt(keys::MusicActive, 0);
        // 1 means vibration is off, which is why the toggle is expected not to be on further down.
        store.setInt(keys::VibrationActive, 1);
        store.setInt(keys::GameScore, 1234);
        store.setInt(keys::Diamonds, 56);
    });
    engine::PrefsStore& store = game->runtime().store();
    EXPECT_EQ(engine::Application::qualityLevel(), 0);
    EXPECT_EQ(store.getInt(keys::QualitySettings), 1);
    EXPECT_EQ(store.getFloat(keys::Sensitivity), 0.5f);
    EXPECT_EQ(game->at("Canvas/Settings/Sensitivity").getComponent<engine::Slider>()->value(), 0.5f);
    EXPECT_EQ(engine::CarController::mobileControlScheme, engine::MobileControlScheme::Tilt);
    EXPECT_EQ(store.getString(keys::ControlMode), "Accel");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(game->at("MenuMusic").getComponent<engine::AudioSource>()->mute);
    EXPECT_FALSE(game->at("Canvas/Settings/Vibrate").getComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(store.getInt(keys::AudioActive), 0) << "no first-start defaults once freefirst is set";
    EXPECT_EQ(game->text("Canvas/HUD/GameScore"), "1234");
    EXPECT_EQ(game->text("Canvas/MainMenuPanel/AccountDiamondText"), "56");
}

// --- Purchases --------------------------------------------------------------------------------

struct Purchase {
    // Also becomes the test's name suffix through the generator at the end of the suite, so it
    // must be unique and hold only letters, digits or underscores.
    const char* name;
    int car;
    // Balances seeded before the menu starts.
    int cash, diamonds;
    bool plainCash;  // BuyVehicle instead of the buy control's BuyVehiclediamonds
    // Ownership expected after the attempt, not before it. The free car has true here although
    // nothing is sold.
    bool owned;
    // Balances expected after the attempt, both in the store and in the garage; a refused purchase
    // must leave them as they were.
    int cashAfter, diamondsAfter;
    const char* logLine;  // nullptr: no purchase line
    bool notice;          // EnoughMoney shown
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Purchase. It makes a failing case print its name instead of its bytes.
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

// MenuTest is already a test fixture, so only the parameter interface is added to it.
class GaragePurchase : public MenuTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(GaragePurchase, FollowsTheCarsClass) {
    const Purchase& p = GetParam();
    // The store is filled before the menu starts, because the garage takes its balances from
    // there.
    start([&p](app::GameRuntime& runtime) {
        runtime.store().setInt(keys::GameScore, p.cash);
        runtime.store().setInt(keys::Diamonds, p.diamonds);
        runtime.store().setInt(keys::NewCar, 1);  // the first-purchase bonus has its own test
    });
    MainMenu& garage = game->garage();
    if (p.car == 14) {
        // A car past the sold ones: the scene's cars stop at 13.
        game::VehicleSetting extra = garage.vehicleSetting[1];
        // Far below the 100000 cash of that case, so when nothing is bought the reason cannot be a
        // lack of money.
        extra.price = 10;
        // Must come before the browsing: with fifteen entries, fourteen steps end on 14, while
        // with the scene's fourteen entries the last step would wrap from 13 to 0.
        garage.vehicleSetting.push_back(extra);
    }
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Garage"));
    // With no chosen car seeded the garage starts on car 0, so the number of steps equals the
    // car's index.
    for (int i = 0; i < p.car; ++i) ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    game->frame();
    // Guards the rest of the test: a purchase made on the wrong car would give misleading
    // balances.
    ASSERT_EQ(garage.currentVehicleNumber, p.car);

    // Created just before the purchase, so lines logged while browsing cannot satisfy or spoil the
    // checks below.
    engine::LogCapture log;
    // Two entry points with different arithmetic: for car 3 and 5000 cash, BuyVehicle leaves 1
    // while the buy control's path leaves 0.
    if (p.plainCash) garage.BuyVehicle();
    else if (p.car == 0 || p.car == 14) garage.BuyVehiclediamonds();  // no buy control shows for them
    else ASSERT_TRUE(game->click("Canvas/SelectVehicle/BuyNewVehicle/Buy"));

    // The stored flag and the one held in memory are checked separately; they have to change
    // together, or the car's state would differ after the next start.
    EXPECT_EQ(game->stored(keys::BoughtVehicle(p.car)), p.owned ? 1 : 0);
    EXPECT_EQ(garage.currentVehicle().Bought, p.owned);
    EXPECT_EQ(game->stored(keys::GameScore), p.cashAfter);
    EXPECT_EQ(garage.gameScore, p.cashAfter);
    EXPECT_EQ(game->stored(keys::Diamonds), p.diamondsAfter);
    if (p.logLine) {
        EXPECT_TRUE(log.contains(p.logLine)) << p.logLine;
    }
    // The success line may appear only where the case names one. The null test comes first because
    // building a std::string from a null pointer is undefined. Car 3 is bought without a line, so
    // its cases expect none.
    EXPECT_EQ(log.contains("Vehicle No is"), p.logLine && std::string(p.logLine) != "NO Car");
    EXPECT_EQ(game->shown("Canvas/EnoughMoney"), p.notice);
    game->frame();
    EXPECT_EQ(game->text("Canvas/HUD/GameScore"), std::to_string(p.cashAfter)) << "the cash text follows next frame";
    // After the frame above, a car just bought is treated like one owned before: it becomes the
    // chosen car, and the start button takes the place of the buy control.
    if (p.owned && p.car != 14) {
        EXPECT_EQ(game->stored(keys::CurrentVehicle), p.car) << "an owned car shown is the chosen one";
        EXPECT_TRUE(game->shown("Canvas/SelectVehicle/StartButton"));
        EXPECT_FALSE(game->shown("Canvas/SelectVehicle/BuyNewVehicle"));
    }
}

// The amounts sit on the edges of the prices. Car 6 takes cash first: 12000 leaves 0 and the 35
// diamonds untouched, but 11999 falls through to diamonds and leaves 35 - 30 = 5. Car 13 takes
// diamonds only: 250 leaves 50, and 199 is refused despite a million in cash. Log lines number
// cars from one, so car 6 is logged as 7. A changed price needs its rows changed on both sides of
// the edge.
INSTANTIATE_TEST_SUITE_P(
    Classes, GaragePurchase,
    ::testing::Values(
        Purchase{"CashOnlyPaidToZero", 3, 5000, 7, false, true, 0, 7, nullptr, false},
        Purchase{"PlainCashLeavesOne", 3, 5000, 7, true, true, 1, 7, nullptr, false},
        Purchase{"CashOnlyTooPoor", 1, 2499, 500, false, false, 2499, 500, "NO Car", true},
        Purchase{"PlainCashTooPoor", 1, 2499, 0, true, false, 2499, 0, nullptr, true},
        Purchase{"CashOrDiamondsByCash", 6, 12000, 35, false, true, 0, 35, "Vehicle No is 7 On CAsh", false},
        Purchase{"CashOrDiamondsByDiamonds", 6, 11999, 35, false, true, 11999, 5, "Vehicle No is 7 On Diamondsss", false},
        Purchase{"SecondCashOrDiamondsByDiamonds", 12, 100, 100, false, true, 100, 0, "Vehicle No is 13 On Diamondsss", false},
        Purchase{"CashOrDiamondsTooPoor", 12, 59999, 99, false, false, 59999, 99, "NO Car", true},
        Purchase{"DiamondsOnly", 5, 100000, 22, false, true, 100000, 0, "Vehicle No is 6 On Diamondsss", false},
        Purchase{"DiamondsOnlyDearest", 13, 0, 250, false, true, 0, 50, "Vehicle No is 14 On Diamondsss", false},
        Purchase{"DiamondsOnlyTooPoor", 13, 1000000, 199, false, false, 1000000, 199, "NO Car", true},
        Purchase{"SeventhCarTooPoor", 7, 0, 39, false, false, 0, 39, "NO Car", true},
        Purchase{"FreeCarIsNeverSold", 0, 100000, 300, false, true, 100000, 300, nullptr, false},
        Purchase{"PastTheSoldCarsNothingHappens", 14, 100000, 300, false, false, 100000, 300, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

using GarageBonus = MenuTest;

TEST_F(GarageBonus, TheFirstCarEverBoughtPaysTenDiamondsOnce) {
    // NewCar is left unset here, unlike in the purchase cases, so the bonus is still due.
    start([](app::GameRuntime& runtime) {
        runtime.store().setInt(keys::GameScore, 100000);
        runtime.store().setInt(keys::Diamonds, 30);
    });
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Garage"));
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    game->frame();
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/BuyNewVehicle/Buy"));
    // Car 1 is paid for in cash, so the step from 30 to 40 can only be the bonus.
    EXPECT_EQ(game->stored(keys::Diamonds), 40);
    // This flag is what marks the bonus as spent; the purchase cases seed it to 1 for that reason.
    EXPECT_EQ(game->stored(keys::NewCar), 1);
    EXPECT_EQ(game->text("Canvas/HUD/DiamondText"), "40");
    EXPECT_EQ(game->text("Canvas/MainMenuPanel/AccountDiamondText"), "40");

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));  // car 5, diamonds only
    game->frame();
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/BuyNewVehicle/Buy"));
    EXPECT_EQ(game->stored(keys::Diamonds), 18) << "40 - 22, and no second bonus";
    EXPECT_EQ(game->text("Canvas/HUD/DiamondText"), "18");
}

// --- Browsing ---------------------------------------------------------------------------------

using GarageBrowsing = MenuTest;

// The walk is 0, back to 13, then forward through 0, 1, 2 and 3, and finally Back to 2. Car 2 is
// seeded as owned, so the path crosses owned and unowned cars and ends on one that cannot be kept.
TEST_F(GarageBrowsing, WrapsRoundAndReturnsToTheOwnedCar) {
    start([](app::GameRuntime& runtime) { runtime.store().setInt(keys::BoughtVehicle(2), 1); });
    MainMenu& garage = game->garage();
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Garage"));
    EXPECT_TRUE(game->shown(kCarList));
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Previous"));
    EXPECT_EQ(garage.currentVehicleNumber, 13) << "before the first car comes the last";
    EXPECT_TRUE(game->shown("Turntable/Cars/Car13"));
    EXPECT_FALSE(game->shown("Turntable/Cars/Car0"));
    EXPECT_TRUE(game->shown("Canvas/SelectVehicle/Prices/DiamondsImg")) << "diamonds only";
    EXPECT_FALSE(game->shown("Canvas/SelectVehicle/Prices/CostImg"));
    EXPECT_EQ(game->text("Canvas/SelectVehicle/Prices/DiamondsImg/DiamondPrice"), "200");
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    EXPECT_EQ(garage.currentVehicleNumber, 0) << "after the last car comes the first";

    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    game->frame();
    EXPECT_EQ(game->text("Canvas/SelectVehicle/Prices/CostImg/VehiclePrice"), "COST: 2500");
    // Read from the garage's own settings, so renaming the car does not break the test.
    EXPECT_EQ(game->text("Canvas/SelectVehicle/VehicleName"), garage.vehicleSetting[1].name);
    EXPECT_FALSE(game->shown("Canvas/SelectVehicle/StartButton"));
    EXPECT_FALSE(game->shown("Canvas/SelectVehicle/CustomizeVehicle"));
    EXPECT_TRUE(game->shown("Canvas/SelectVehicle/BuyNewVehicle"));
    EXPECT_EQ(game->stored(keys::CurrentVehicle), 0) << "a car not owned is not chosen";
    const auto* speed = game->at("Canvas/SelectVehicle/VehicleSpeed").getComponent<engine::Slider>();
    // The bar shows the speed as a fraction of 100, so a speed of 50 stands at 0.5.
    EXPECT_FLOAT_EQ(speed->value(), garage.vehicleSetting[1].vehiclePower.speed / 100.0f);

    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    game->frame();
    EXPECT_EQ(game->stored(keys::CurrentVehicle), 2) << "browsing onto an owned car chooses it";
    // Moves on to car 3, which is not owned. The stored choice therefore stays at 2, and that is
    // what Back has to restore.
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Next"));
    game->frame();
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Back"));
    EXPECT_EQ(garage.currentVehicleNumber, 2) << "leaving the list brings back the chosen car";
    // The index, the static reference and the shown object are three separate records of the
    // choice, and all have to return together.
    EXPECT_EQ(MainMenu::SelectedCar.get(), &game->at("Turntable/Cars/Car2"));
    EXPECT_TRUE(game->shown("Turntable/Cars/Car2"));
    EXPECT_FALSE(game->shown("Turntable/Cars/Car3"));
    EXPECT_TRUE(game->shown("Canvas/MainMenuPanel"));
}

// --- Colours ----------------------------------------------------------------------------------

TEST(GarageColours, PickedColoursAreStoredAndAppliedAtTheNextStart) {
    // Declared before both games so that it is destroyed after them; the second game reads the
    // store the first one left in this directory.
    kerbside::test::TempDir data;
    {
        // The inner scope ends the first game before the second opens the same directory.
        MenuGame game({}, data.path());
        ASSERT_TRUE(game.loaded());
        game.frame();
        ASSERT_TRUE(game.click("Canvas/MainMenuPanel/Garage"));
        const std::string customize = "Canvas/SelectVehicle/CustomizeVehicle";
        // The pickers belong to the customise panel, which is offered for an owned car; car 0 is
        // owned from the first start.
        ASSERT_TRUE(game.click(customize + "/Wheels"));
        EXPECT_TRUE(game.shown(customize + "/WheelPicker"));
        ASSERT_TRUE(game.click(customize + "/WheelPicker/Swatch2"));  // red
        EXPECT_EQ(materialColor("Car0Ring", "_Color"), (engine::Color{0.85f, 0.1f, 0.1f, 1.0f}));
        ASSERT_TRUE(game.click(customize + "/Smoke"));
        EXPECT_FALSE(game.shown(customize + "/WheelPicker")) << "one picker open at a time";
        ASSERT_TRUE(game.click(customize + "/SmokePicker/Swatch3"));  // blue
        // The preview is switched by the frame after the click, not by the click itself, hence the
        // frame before this check and the one after the body colour.
        game.frame();
        EXPECT_TRUE(game.shown("Turntable/Cars/Car0/WheelSmokes")) << "the smoke preview runs";
        ASSERT_TRUE(game.click(customize + "/Body"));
        ASSERT_TRUE(game.click(customize + "/BodyPicker/Swatch4"));  // green
        EXPECT_EQ(materialColor("Car0Body", "_Color"), (engine::Color{0.1f, 0.7f, 0.2f, 1.0f}));
        game.frame();
        EXPECT_FALSE(game.shown("Turntable/Cars/Car0/WheelSmokes"));
        engine::PrefsStore& store = game.runtime().store();
        EXPECT_EQ(game::readColor(store, keys::VehicleWheelsColor(0)), (engine::Color{0.85f, 0.1f, 0.1f, 1.0f}));
        // Smoke keeps the swatch's red, green and blue but has an alpha of 0.2, whereas wheel and
        // body colours are stored opaque.
        EXPECT_EQ(game::readColor(store, keys::VehicleSmokeColor(0)), (engine::Color{0.1f, 0.35f, 0.85f, 0.2f}));
        EXPECT_EQ(game::readColor(store, keys::VehicleCarColor(0)), (engine::Color{0.1f, 0.7f, 0.2f, 1.0f}));

        // The turntable's car is drawn in the picked materials, and so is the same car in the city.
        engine::MaterialLibrary& materials = engine::MaterialLibrary::instance();
        const auto* shown = game.at("Turntable/Cars/Car0").getComponent<engine::CarModel>();
        ASSERT_NE(shown, nullptr);
        // Compares the materials themselves, not their colours: the car must use the library's
        // entry of that name, or a picked colour would change a material that nothing draws.
        EXPECT_EQ(shown->wheelMaterial, materials.get("Car0Ring"));
        EXPECT_EQ(shown->bodyMaterial, materials.get("Car0Body"));
        // From here on paths are looked up in the city, where the car stands under Cars and not
        // under Turntable.
        ASSERT_TRUE(game.runtime().scenes().loadNow("City"));
        const auto* driven = game.at("Cars/Car0").getComponent<engine::CarModel>();
        ASSERT_NE(driven, nullptr);
        EXPECT_EQ(driven->wheelMaterial->getColor("_Color"), (engine::Color{0.85f, 0.1f, 0.1f, 1.0f})) << "red rims";
        EXPECT_EQ(driven->bodyMaterial->getColor("_Color"), (engine::Color{0.1f, 0.7f, 0.2f, 1.0f}));
    }
    // A new start of the game: the materials are made anew, the store is the same.
    MenuGame game({}, data.path());
    ASSERT_TRUE(game.loaded());
    // A start applies the stored wheel colour under this property, whereas the pick above was
    // checked under _Color.
    EXPECT_EQ(materialColor("Car0Ring", "_DiffuseColor"), (engine::Color{0.85f, 0.1f, 0.1f, 1.0f}));
    EXPECT_EQ(materialColor("Car0Smoke", "_TintColor"), (engine::Color{0.1f, 0.35f, 0.85f, 0.2f}));
    EXPECT_EQ(materialColor("Car1Ring", "_DiffuseColor"), (engine::Color{1, 1, 1, 1})) << "no stored wheel colour: white";
    // A car without a stored smoke colour gets light grey, with the same 0.2 alpha as a picked
    // one.
    EXPECT_EQ(materialColor("Car1Smoke", "_TintColor"), (engine::Color{0.8f, 0.8f, 0.8f, 0.2f}));
    EXPECT_NE(materialColor("Car0Body", "_Color"), (engine::Color{0.1f, 0.7f, 0.2f, 1.0f}))
        << "the body colour is not applied: the car keeps its own paint";
}

// The colours cannot be known beforehand, so the test compares the store with the materials
// instead of with fixed values.
TEST_F(GarageBrowsing, ARandomColourIsStoredAsTheMaterialsHoldIt) {
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Garage"));
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/CustomizeVehicle/Random"));
    EXPECT_TRUE(game->garage().randomColorActive);
    const engine::PrefsStore& store = game->runtime().store();
    // Exact equality, so writing a colour to the store and reading it back must not round it.
    EXPECT_EQ(game::readColor(store, keys::VehicleWheelsColor(0)), materialColor("Car0Ring", "_Color"));
    EXPECT_EQ(game::readColor(store, keys::VehicleCarColor(0)), materialColor("Car0Body", "_Color"));
    const engine::Color smoke = game::readColor(store, keys::VehicleSmokeColor(0));
    EXPECT_EQ(smoke, materialColor("Car0Smoke", "_TintColor"));
    // Only the hue of the smoke is random; its alpha stays fixed.
    EXPECT_EQ(smoke.a, 0.2f);
    for (float c : {smoke.r, smoke.g, smoke.b}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LE(c, 1.0f);
    }
    // As with a picked smoke colour, the preview shows after a frame. Done then ends the random
    // state.
    game->frame();
    EXPECT_TRUE(game->shown("Turntable/Cars/Car0/WheelSmokes"));
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/CustomizeVehicle/Done"));
    EXPECT_FALSE(game->garage().randomColorActive);
}

// --- Camera orbit ------------------------------------------------------------------------------

using GarageCamera = MenuTest;

TEST_F(GarageCamera, FollowsADragOffTheInterfaceZoomingInAndDriftsBackOtherwise) {
    MainMenu& garage = game->garage();
    auto* camera = game->at("GarageCamera").getComponent<engine::Camera>();
    const glm::vec3 pivot = game->at("Turntable/VehicleRoot").transform().position();
    // Measured before anything moves and compared again after the drift and after both drags: the
    // camera may turn round the pivot but must not come nearer or go farther. Zooming works
    // through the field of view instead.
    const float radius = glm::distance(camera->transform().position(), pivot);
    const glm::vec3 startPosition = camera->transform().position();
    game->run(1.0);
    EXPECT_GT(garage.x, 0.0f);
    // With the rotate speed of 2 named further down, the drift comes to 2 x 0.02 = 0.04, just
    // under this bound.
    EXPECT_LT(garage.x, 0.05f) << "the slow drift: cameraRotateSpeed x 0.02";
    EXPECT_NE(camera->transform().position(), startPosition) << "the camera turns round the car";
    EXPECT_NEAR(glm::distance(camera->transform().position(), pivot), radius, 1e-3f);

    // One finger on the car between the car list's controls, dragging right.
    ASSERT_TRUE(game->click("Canvas/privacyDial/Agree"));
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Garage"));
    glm::vec2 finger{1280.0f, 620.0f};
    engine::Input::injectTouchBegan(0, finger);
    for (int i = 0; i < 60; ++i) {
        // The += moves the finger and passes on its new position in one step. Sixty moves of 5
        // pixels take it from x 1280 to 1580.
        engine::Input::injectTouchMoved(0, finger += glm::vec2(5.0f, 0.0f));
        game->frame();
    }
    EXPECT_GT(garage.x, 3.0f) << "towards the clamped movement (2 px) x cameraRotateSpeed (2)";
    // Each move of 5 pixels is clamped to 2, and 2 x 2 gives 4 as the ceiling. The value
    // approaches it gradually, so the lower bound is 3.
    EXPECT_LE(garage.x, 4.0f);
    EXPECT_LT(camera->fieldOfView(), 60.0f) << "zooming in while dragging";
    EXPECT_GE(camera->fieldOfView(), 50.0f);
    // Kept so that the second drag can be shown to widen the view again from this point.
    const float dragged = camera->fieldOfView();
    // The first touch has to end before the second begins with the same finger index.
    engine::Input::injectTouchEnded(0);
    game->frame();

    // The same drag on the main menu's panel does not turn the camera: it drifts back out.
    ASSERT_TRUE(game->click("Canvas/SelectVehicle/Back"));
    finger = {620.0f, 720.0f};  // the panel stands left of the car
    engine::Input::injectTouchBegan(0, finger);
    for (int i = 0; i < 60; ++i) {
        engine::Input::injectTouchMoved(0, finger += glm::vec2(5.0f, 0.0f));
        game->frame();
    }
    // Sixty frames are enough for the value to sink from above 3 to below 1, even though a finger
    // is moving all the time. Where the touch begins decides this, not whether there is one.
    EXPECT_LT(garage.x, 1.0f);
    EXPECT_GT(camera->fieldOfView(), dragged);
    EXPECT_NEAR(glm::distance(camera->transform().position(), pivot), radius, 1e-3f);
}

// --- Settings ---------------------------------------------------------------------------------

using GarageSettings = MenuTest;

// Each control is checked for its effect at once and, where the setting is kept, for its stored
// value. The return to the menu at the end tells the kept settings from the passing ones.
TEST_F(GarageSettings, EveryControlAppliesAndStoresItsSetting) {
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Settings"));
    EXPECT_TRUE(game->shown("Canvas/Settings"));
    EXPECT_FALSE(game->shown("Canvas/MainMenuPanel"));

    ASSERT_TRUE(game->click("Canvas/Settings/Audio"));
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(game->stored(keys::AudioActive), 0);
    ASSERT_TRUE(game->click("Canvas/Settings/Music"));
    EXPECT_TRUE(game->at("MenuMusic").getComponent<engine::AudioSource>()->mute);
    EXPECT_EQ(game->stored(keys::MusicActive), 0);
    ASSERT_TRUE(game->click("Canvas/Settings/Vibrate"));
    EXPECT_EQ(game->stored(keys::VibrationActive), 1) << "an inverted flag: 1 is off";

    engine::LogCapture log;
    ASSERT_TRUE(game->click("Canvas/Settings/Quality1"));
    EXPECT_EQ(engine::Application::qualityLevel(), 0) << "applied at once";
    EXPECT_EQ(game->stored(keys::QualitySettings), 1);
    EXPECT_TRUE(log.contains("quality level 0: shadows off"));
    ASSERT_TRUE(game->click("Canvas/Settings/Quality6"));
    // The sixth button is level 5, by the same offset of one as the first button's level 0.
    EXPECT_EQ(engine::Application::qualityLevel(), 5);

    // Setting the value in code has to notify the garage just as a player's drag would, or the
    // store would keep its old number.
    game->at("Canvas/Settings/Sensitivity").getComponent<engine::Slider>()->setValue(0.5f);
    EXPECT_EQ(game->runtime().store().getFloat(keys::Sensitivity), 0.5f);

    ASSERT_TRUE(game->click("Canvas/Settings/ControlModes/AccelMode"));
    EXPECT_EQ(engine::CarController::mobileControlScheme, engine::MobileControlScheme::Tilt);
    // The mode toggles form a group: turning one on turns the others off.
    EXPECT_FALSE(game->at("Canvas/Settings/ControlModes/ButtonMode").getComponent<engine::Toggle>()->isOn());
    ASSERT_TRUE(game->click("Canvas/Settings/ControlModes/SteeringMode"));
    EXPECT_EQ(engine::CarController::mobileControlScheme, engine::MobileControlScheme::SteeringWheel);
    EXPECT_EQ(game->runtime().store().getString(keys::ControlMode), "Buttons") << "the scheme is not stored";

    ASSERT_TRUE(game->click("Canvas/Settings/Close"));
    EXPECT_FALSE(game->shown("Canvas/Settings"));
    EXPECT_TRUE(game->shown("Canvas/MainMenuPanel"));

    // Comes back to the menu with the same store. Sound and quality survive because they were
    // stored; the steering scheme falls back to Buttons because it was not.
    game->arrive();
    EXPECT_EQ(engine::CarController::mobileControlScheme, engine::MobileControlScheme::TouchButtons)
        << "every start returns to the stored scheme";
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(engine::Application::qualityLevel(), 5);
}

// --- Video, erase -------------------------------------------------------------------------------

TEST(GarageVideo, AWatchedVideoPaysOneDiamondThroughTheRouting) {
    // The services are configured before the menu loads, since its wrappers ask for their
    // advertisements as it starts. A one-second video keeps the test short.
    MenuGame game([](app::GameRuntime& runtime) {
        engine::AdServiceConfig ads;
        ads.videoSeconds = 1.0f;
        runtime.services().network().configure(ads);
    });
    ASSERT_TRUE(game.loaded());
    game.run(0.2);  // the wrappers load their advertisements
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/Video"));
    // The flag marks a reward that is still owed: a click with a video ready sets it, and paying
    // the diamond clears it.
    EXPECT_TRUE(MainMenu::diamondStatus);
    // Longer than the one second the video lasts, so it has ended and the reward has gone through.
    game.run(1.5);
    EXPECT_FALSE(MainMenu::diamondStatus);
    EXPECT_EQ(game.stored(keys::Diamonds), 1);
    EXPECT_EQ(game.text("Canvas/HUD/DiamondText"), "1");
}

TEST(GarageVideo, NoVideoReadyChangesNothing) {
    // Both the network and the mediation service are told to have no video. If only one were, the
    // other could still supply it and the click would start a reward.
    MenuGame game([](app::GameRuntime& runtime) {
        engine::AdServiceConfig ads;
        ads.videoFills = false;
        runtime.services().network().configure(ads);
        runtime.services().mediation().configure(ads);
    });
    ASSERT_TRUE(game.loaded());
    game.run(0.2);
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/Video"));
    // The flag is static and outlives a click, so it must stay down when no video starts;
    // otherwise a reward would seem owed without one.
    EXPECT_FALSE(MainMenu::diamondStatus);
}

using GarageErase = MenuTest;

// Seeds a game well under way, so that each value checked after the erase differs from what a
// fresh store would give.
TEST_F(GarageErase, ErasingDeletesEverythingAndTheNextStartIsAFreshOne) {
    start([](app::GameRuntime& runtime) {
        engine::PrefsStore& store = runtime.store();
        store.setInt(keys::GameScore, 9000);
        store.setInt(keys::BoughtVehicle(3), 1);
        store.setInt(keys::CurrentVehicle, 3);
        store.setInt(keys::NewCar, 1);
    });
    EXPECT_TRUE(game->shown("Turntable/Cars/Car3"));
    // Painted by hand so that the reset below has something to undo; the other materials in that
    // loop show that cars which were not touched end up the same grey.
    engine::MaterialLibrary::instance().get("Car3Body")->setColor({1, 0, 0, 1});
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Settings"));
    ASSERT_TRUE(game->click("Canvas/Settings/Erase"));
    ASSERT_TRUE(game->click("Canvas/Settings/EraseConfirm/Yes"));
    // The store is empty directly after the confirmation, before any frame has run; the scene
    // change follows on the next one.
    EXPECT_EQ(game->stored(keys::GameScore), 0);
    EXPECT_EQ(game->stored(keys::BoughtVehicle(3)), 0);
    EXPECT_EQ(game->stored(keys::freefirst), 0);
    for (const char* material : {"Car3Body", "Car0Ring", "Car13Body"})
        EXPECT_EQ(materialColor(material, "_Color"), (engine::Color{0.7f, 0.7f, 0.7f, 1.0f})) << material;
    game->frame();
    EXPECT_EQ(game->runtime().scenes().activeSceneBuildIndex(), 0) << "the first scene loads";

    game->run(2.2);  // the start scene takes the game on to the menu
    // Stops the test if the menu has not come back within the 2.2 seconds, since the paths below
    // exist only there.
    ASSERT_EQ(game->runtime().scenes().activeSceneName(), "MainMenu");
    // Set again by the new start, having read 0 right after the erase. The defaults are therefore
    // written afresh, as on a first installation.
    EXPECT_EQ(game->stored(keys::freefirst), 1);
    EXPECT_EQ(game->stored(keys::QualitySettings), 4);
    EXPECT_EQ(game->stored(keys::CurrentVehicle), 0);
    EXPECT_TRUE(game->shown("Turntable/Cars/Car0"));
    // The chosen car was erased with everything else, so the turntable must not still show car 3.
    EXPECT_FALSE(game->shown("Turntable/Cars/Car3"));
    EXPECT_TRUE(game->shown("Canvas/privacyDial")) << "the privacy dialogue comes again";
}

}  // namespace
}  // namespace menu_test

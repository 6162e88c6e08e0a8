/*
 * Runs the garage menu, where cars are browsed, bought and coloured and settings are edited.
 * awake() restores the saved state, then update() redraws the current car's ratings, price and
 * controls each frame, so handlers can often just change state. The preferences hold the lasting
 * values; gameScore and each car's Bought flag are copies that must be kept in step with them.
 * currentVehicleNumber is the car on display, while the stored current vehicle stays at the last
 * owned one shown.
 */
#include "game/menus/MainMenu.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/RewardedVideo.h"
#include "game/state/Balances.h"
#include "game/state/ColorCodec.h"
#include "game/state/Keys.h"

namespace game {

using engine::setActive;

void MainMenu::describe(engine::ClassInfo<MainMenu>& c) {
    using M = MainMenu;
    describeLoader(c);
    // These belong to the class, not to one menu object, which lets CustomeVehicle read
    // SelectedCar without a reference to the menu.
    c.staticField("inst", &M::inst);
    c.staticField("SelectedCar", &M::SelectedCar);
    c.staticField("diamondStatus", &M::diamondStatus);
    c.field("cam", &M::cam);
    c.field("DiamondsArray", &M::DiamondsArray);
    c.field("costImg", &M::costImg);
    c.field("DiamondsImg", &M::DiamondsImg);
    c.field("SlashImg", &M::SlashImg);
    c.field("diamondPriceText", &M::diamondPriceText);
    c.field("cameraRotateSpeed", &M::cameraRotateSpeed);
    c.field("menuMusic", &M::menuMusic);
    c.field("vehicleRoot", &M::vehicleRoot);
    c.field("allRestMaterials", &M::allRestMaterials);
    c.field("menuPanels", &M::menuPanels);
    c.field("menuGUI", &M::menuGUI);
    c.field("vehicleSetting", &M::vehicleSetting);
    c.field("gameScore", &M::gameScore);
    c.field("activePanel", &M::activePanel);
    c.field("x", &M::x);
    c.field("currentVehicleNumber", &M::currentVehicleNumber);
    c.field("currentLevelNumber", &M::currentLevelNumber);
    c.field("mainColor", &M::mainColor);
    c.field("randomColorActive", &M::randomColorActive);
    c.method("AddCoins", &M::AddCoins);
    c.method("AddDiamonds", &M::AddDiamonds);
    c.method("CurrentPanel", &M::CurrentPanel);
    c.method("SettingActive", &M::SettingActive);
    c.method("ClickExitButton", &M::ClickExitButton);
    c.method("NextVehicle", &M::NextVehicle);
    c.method("PreviousVehicle", &M::PreviousVehicle);
    c.method("BuyVehiclediamonds", &M::BuyVehiclediamonds);
    c.method("BuyVehicle", &M::BuyVehicle);
    c.method("WatchVideoClicked", &M::WatchVideoClicked);
    c.method("ActiveWheelColor", &M::ActiveWheelColor);
    c.method("ActiveSmokeColor", &M::ActiveSmokeColor);
    c.method("ActiveCarColor", &M::ActiveCarColor);
    c.method("ActiveCurrentColor", &M::ActiveCurrentColor);
    c.method("CahngeCarColor", &M::CahngeCarColor);
    c.method("RandomColor", &M::RandomColor);
    c.method("OutCustomizeVehicle", &M::OutCustomizeVehicle);
    c.method("ControlModeButtons", &M::ControlModeButtons);
    c.method("ControlModeAccel", &M::ControlModeAccel);
    c.method("ControlModeSteering", &M::ControlModeSteering);
    c.method("DisableVibration", &M::DisableVibration);
    c.method("DisableAudioButton", &M::DisableAudioButton);
    c.method("DisableMusicButton", &M::DisableMusicButton);
    c.method("QualitySetting", &M::QualitySetting);
    c.method("EditSensitivity", &M::EditSensitivity);
    c.method("EraseSave", &M::EraseSave);
    c.method("UpdateCashText", &M::UpdateCashText);
    c.method("UpdateDiamondText", &M::UpdateDiamondText);
    c.method("ShowCostDiamonds", &M::ShowCostDiamonds);
}

namespace {

// Asks for the current store on each call instead of keeping a reference, so a replaced store is
// picked up.
engine::PrefsStore& store() { return engine::PrefsStore::current(); }

/// Writes a whole number into a text without allocating (the text's own buffer holds it).
void showNumber(engine::Text* text, int value) {
    if (!text) return;
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits and its
    // error code need not be read.
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text->text.assign(digits.data(), end);
}

/// Whether a picker slot holds an image whose object is shown.
bool isOpen(const engine::Ref<engine::Image>& picker) {
    const engine::Image* image = picker.get();
    return image && image->gameObject().activeInHierarchy();
}

void close(const engine::Ref<engine::Image>& picker) {
    if (engine::Image* image = picker.get()) image->gameObject().setActive(false);
}

// The clamp stops a slow frame from overshooting b: with t = 3 * dt, a frame longer than a third
// of a second lands exactly on b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

constexpr engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color defaultSmoke{0.8f, 0.8f, 0.8f, 0.2f};
constexpr engine::Color erasedGrey{0.7f, 0.7f, 0.7f, 1.0f};
// awake() takes this colour to mean that no tint was saved and uses a default in its place.
constexpr engine::Color unset{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float smokeAlpha = 0.2f;

/// How a car is bought, by its index.
enum class Sale { Never, Cash, CashOrDiamonds, Diamonds };

/// The cars sold for diamonds: their fixed price and the log lines of a purchase.
struct DiamondPrice {
    // Counted from 0, while the log lines count from 1: index 5 is logged as vehicle 6.
    int index;
    int price;
    bool orCash;  ///< bought with cash when the cash suffices
    // Null where orCash is false; the cash path that logs it is closed to those cars.
    const char* cashLog;
    const char* diamondLog;
};
// These are the prices charged. The prices displayed come from DiamondsArray in the scene, so a
// price change has to be made in both places.
constexpr std::array kDiamondPrices{
    DiamondPrice{5, 22, false, nullptr, "Vehicle No is 6 On Diamondsss"},
    DiamondPrice{6, 30, true, "Vehicle No is 7 On CAsh", "Vehicle No is 7 On Diamondsss"},
    DiamondPrice{7, 40, false, nullptr, "Vehicle No is 8 On Diamondsss"},
    DiamondPrice{9, 50, false, nullptr, "Vehicle No is 10 On Diamondsss"},
    DiamondPrice{12, 100, true, "Vehicle No is 13 On CAsh", "Vehicle No is 13 On Diamondsss"},
    DiamondPrice{13, 200, false, nullptr, "Vehicle No is 14 On Diamondsss"},
};
// saleOf refuses this index and those above it before it looks at the table, so a new row at 14 or
// higher has no effect until this limit is raised.
constexpr int firstCarNotForSale = 14;

const DiamondPrice* diamondPriceOf(int index) {
    const auto it = std::find_if(kDiamondPrices.begin(), kDiamondPrices.end(),
                                 [index](const DiamondPrice& p) { return p.index == index; });
    // Null means the car has no diamond price. Otherwise the pointer leads into the constant table
    // and stays valid for the whole run.
    return it == kDiamondPrices.end() ? nullptr : &*it;
}

Sale saleOf(int index) {
    // Car 0 is given to the player in awake() and so is not sold. Traced through: index 3 gives
    // Cash, 5 gives Diamonds, 6 gives CashOrDiamonds and 14 gives Never.
    if (index <= 0 || index >= firstCarNotForSale) return Sale::Never;
    if (const DiamondPrice* p = diamondPriceOf(index)) return p->orCash ? Sale::CashOrDiamonds : Sale::Diamonds;
    return Sale::Cash;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and the per-frame step

void MainMenu::awake() {
    engine::PrefsStore& prefs = store();
    inst = this;
    diamondStatus = false;
    // Audio pause and time scale are static engine state, so values left by an earlier scene are
    // reset here.
    engine::AudioListener::setPaused(false);
    engine::Time::setTimeScale(1.0f);

    if (engine::Toggle* vibrate = menuGUI.vibrateToggle.get())
        vibrate->setIsOn(prefs.getInt(keys::VibrationActive) == 0);

    gameScore = prefs.getInt(keys::GameScore);
    UpdateDiamondText();
    UpdateCashText();
    // Runs before the stored car number is checked below, so CurrentPanel does its own range check
    // before it shows that car. The showVehicle call at the end settles which car is seen.
    CurrentPanel(static_cast<int>(Panels::MainMenu));

    // The stored quality counts from 1, with 0 for not chosen yet, while the engine's level counts
    // from 0. A first run therefore stores 4 and applies 3.
    if (const int quality = prefs.getInt(keys::QualitySettings); quality != 0) {
        engine::Application::setQualityLevel(quality - 1);
    } else {
        prefs.setInt(keys::QualitySettings, 4);
        engine::Application::setQualityLevel(3);
    }

    // Zero counts as not set yet and becomes 1, in the store as well as on the slider.
    const float sensitivity = prefs.getFloat(keys::Sensitivity);
    if (sensitivity == 0.0f) prefs.setFloat(keys::Sensitivity, 1.0f);
    if (engine::Slider* slider = menuGUI.sensitivity.get()) slider->setValue(sensitivity == 0.0f ? 1.0f : sensitivity);

    // This copy keeps the answer from before the default is written, so the toggle test below can
    // still recognise a first run.
    const std::string controlMode(prefs.getString(keys::ControlMode));
    if (controlMode.empty()) prefs.setString(keys::ControlMode, "Buttons");
    if (engine::Toggle* buttons = menuGUI.ButtonMode.get(); buttons && (controlMode.empty() || controlMode == "Buttons"))
        buttons->setIsOn(true);
    if (engine::Toggle* accel = menuGUI.AccelMode.get(); accel && controlMode == "Accel") accel->setIsOn(true);

    currentLevelNumber = prefs.getInt(keys::CurrentLevelNumber);
    // Car 0 is marked as owned at every start and before the flags are read below, so the player
    // has a car even with an empty store.
    prefs.setInt(keys::BoughtVehicle(0), 1);
    // Sound and music are switched on only once. Without the flag, a player's choice to turn them
    // off would be undone at every start.
    if (prefs.getInt(keys::freefirst) == 0) {
        prefs.setInt(keys::AudioActive, 1);
        prefs.setInt(keys::MusicActive, 1);
        prefs.setInt(keys::freefirst, 1);
    }

    const bool soundOn = prefs.getInt(keys::AudioActive) == 1;
    if (engine::Toggle* audio = menuGUI.audio.get()) audio->setIsOn(soundOn);
    engine::AudioListener::setVolume(soundOn ? 1.0f : 0.0f);
    const bool musicOn = prefs.getInt(keys::MusicActive) == 1;
    if (engine::Toggle* music = menuGUI.music.get()) music->setIsOn(musicOn);
    if (engine::AudioSource* source = menuMusic.get()) source->mute = !musicOn;

    // Tested after the settings are applied, so those work even without cars. Everything below
    // needs at least one car to index.
    if (vehicleSetting.empty()) {
        engine::Log::error("MainMenu: the garage has no cars");
        return;
    }
    currentVehicleNumber = prefs.getInt(keys::CurrentVehicle);
    if (currentVehicleNumber < 0 || currentVehicleNumber >= static_cast<int>(vehicleSetting.size())) {
        engine::Log::warning("MainMenu: \"CurrentVehicle\" " + std::to_string(currentVehicleNumber) + " names no car of " +
                             std::to_string(vehicleSetting.size()) + "; car 0 is shown");
        // The store is left alone here; the first update() writes the 0, because car 0 is owned.
        currentVehicleNumber = 0;
    }
    for (int n = 0; n < static_cast<int>(vehicleSetting.size()); ++n) {
        VehicleSetting& car = vehicleSetting[static_cast<std::size_t>(n)];
        const engine::Color wheels = readColor(prefs, keys::VehicleWheelsColor(n));
        if (car.ringMat) car.ringMat->setColor("_DiffuseColor", wheels == unset ? white : wheels);
        const engine::Color smoke = readColor(prefs, keys::VehicleSmokeColor(n));
        if (car.smokeMat) car.smokeMat->setColor("_TintColor", smoke == unset ? defaultSmoke : smoke);
        // Only the value 1 counts as owned. The purchase methods set this copy themselves, as the
        // store is not read again for it.
        car.Bought = prefs.getInt(keys::BoughtVehicle(n)) == 1;
    }
    showVehicle(currentVehicleNumber);
}

void MainMenu::update() {
    // Comes before the return for an empty garage, so the loading bar advances even without cars.
    stepLoadingBar();
    if (vehicleSetting.empty()) return;
    const float dt = engine::Time::deltaTime();
    VehicleSetting& car = currentVehicle();

    // The smoke preview: the rear wheels spin and smoke while a smoke tint is being picked.
    const bool preview = isOpen(menuGUI.smokeColor) || randomColorActive;
    if (preview) {
        // Multiplying by the frame time keeps the spin rate the same at any frame rate.
        for (const auto& wheel : {car.rearWheels1, car.rearWheels2})
            if (engine::Transform* t = wheel.get()) t->rotate({1000.0f * dt, 0.0f, 0.0f});
    }
    // Written every frame, on or off, so closing the smoke picker or ending the random colours
    // stops the smoke of the current car without a handler doing it.
    setActive(car.wheelSmokes, preview);

    // The ratings are scaled by a hundredth for the sliders: a speed of 75 sets 0.75.
    if (engine::Slider* s = menuGUI.VehicleSpeed.get()) s->setValue(car.vehiclePower.speed / 100.0f);
    if (engine::Slider* s = menuGUI.VehicleBraking.get()) s->setValue(car.vehiclePower.braking / 100.0f);
    if (engine::Slider* s = menuGUI.VehicleNitro.get()) s->setValue(car.vehiclePower.nitro / 100.0f);
    showNumber(menuGUI.GameScore.get(), gameScore);

    // These three depend on Bought alone. A purchase only has to set the flag, and the next frame
    // swaps the buy control for the start and customize controls.
    setActive(menuGUI.customizeVehicle, car.Bought);
    setActive(menuGUI.startButton, car.Bought);
    setActive(menuGUI.buyNewVehicle, !car.Bought);
    if (engine::Text* price = menuGUI.VehiclePrice.get()) {
        if (car.Bought) {
            price->text.assign("BOUGHT");
        } else {
            std::array<char, 24> line{'C', 'O', 'S', 'T', ':', ' '};
            // The prefix takes 6 of the 24 characters and leaves 18, enough for the 11 of the
            // longest int. A price of 500 gives "COST: 500".
            const auto end = std::to_chars(line.data() + 6, line.data() + line.size(), car.price).ptr;
            price->text.assign(line.data(), end);
        }
    }
    // Browsing onto an owned car chooses it; onto one not owned leaves the last owned one.
    if (car.Bought) store().setInt(keys::CurrentVehicle, currentVehicleNumber);

    turnCamera();
}

void MainMenu::turnCamera() {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    const float dt = engine::Time::deltaTime();
    // One finger on the scene (not on the interface) drags the orbit and zooms in; otherwise
    // the camera drifts slowly round the car and back out.
    const engine::Touch touch = engine::Input::touchCount() == 1 ? engine::Input::getTouch(0) : engine::Touch{};
    // A finger that rests without moving enters this branch but changes nothing, so x keeps its
    // last value and the camera turns on at that pace.
    if (touch.fingerId >= 0 && !engine::EventSystem::isPointerOver(touch.position)) {
        if (touch.phase == engine::TouchPhase::Moved) {
            // x is the angle turned on each call, eased toward a target. The clamp tames fast
            // swipes: with a cameraRotateSpeed of 5, a movement of 40 aims at 10 instead of 200.
            x = lerp(x, std::clamp(touch.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, 3.0f * dt);
            const float fov = std::clamp(camera->fieldOfView(), 50.0f, 60.0f);
            camera->setFieldOfView(lerp(fov, 50.0f, dt));
        }
    } else {
        x = lerp(x, cameraRotateSpeed * 0.02f, 3.0f * dt);
        camera->setFieldOfView(lerp(camera->fieldOfView(), 60.0f, dt));
    }
    if (engine::Transform* root = vehicleRoot.get())
        camera->transform().rotateAround(root->position(), {0.0f, 1.0f, 0.0f}, x);
}

// ---------------------------------------------------------------------------------------------
// Balances

void MainMenu::AddCoins(int coins) {
    // The store changes first and the text method reads it again, so gameScore and the display
    // show the balance as addToBalance left it.
    addToBalance(store(), keys::GameScore, coins);
    UpdateCashText();
}

void MainMenu::AddDiamonds(int dmnds) {
    addToBalance(store(), keys::Diamonds, dmnds);
    UpdateDiamondText();
}

void MainMenu::UpdateCashText() {
    // Refreshes the copy as well as the text. Purchases compare prices with gameScore, so code
    // that changes only the stored cash must call this afterwards.
    gameScore = store().getInt(keys::GameScore);
    showNumber(menuGUI.AccountGameScore.get(), gameScore);
}

void MainMenu::UpdateDiamondText() {
    const int diamonds = store().getInt(keys::Diamonds);
    showNumber(menuGUI.DiamondText.get(), diamonds);
    showNumber(menuGUI.AccountDiamondText.get(), diamonds);
}

// ---------------------------------------------------------------------------------------------
// Panels and browsing

void MainMenu::CurrentPanel(int current) {
    // The number comes from the caller unchecked; one outside 0 to 3 matches no case below and
    // leaves the panels as they are.
    activePanel = static_cast<Panels>(current);
    // Leaving the car list brings back the chosen, owned car.
    if (!vehicleSetting.empty() && currentVehicleNumber != store().getInt(keys::CurrentVehicle)) {
        const int chosen = store().getInt(keys::CurrentVehicle);
        if (chosen >= 0 && chosen < static_cast<int>(vehicleSetting.size())) showVehicle(chosen);
        else engine::Log::warning("MainMenu: \"CurrentVehicle\" " + std::to_string(chosen) + " names no car");
    }
    switch (activePanel) {
    case Panels::MainMenu:
        setActive(menuPanels.MainMenu, true);
        setActive(menuPanels.SelectVehicle, false);
        // Opening the wheel or smoke picker hides the body colour picker, so the return to the
        // main panel shows it again.
        if (engine::Image* body = menuGUI.carColor.get()) body->gameObject().setActive(true);
        break;
    case Panels::SelectVehicle:
        setActive(menuPanels.MainMenu, false);
        setActive(menuPanels.SelectVehicle, true);
        break;
    // These two only hide the other panels; the settings panel itself is switched by
    // SettingActive.
    case Panels::SelectLevel:
    case Panels::Settings:
        setActive(menuPanels.MainMenu, false);
        setActive(menuPanels.SelectVehicle, false);
        break;
    }
}

void MainMenu::SettingActive(bool active) { setActive(menuPanels.Settings, active); }

void MainMenu::ClickExitButton() { engine::Application::quit(); }

void MainMenu::NextVehicle() {
    if (vehicleSetting.empty()) return;
    // A wheel picker left open would go on painting, but now on the next car.
    close(menuGUI.wheelColor);
    const int count = static_cast<int>(vehicleSetting.size());
    currentVehicleNumber = (currentVehicleNumber + 1) % count;
    // Must follow the new index, since the price display reads currentVehicleNumber.
    ShowCostDiamonds();
    showVehicle(currentVehicleNumber);
}

void MainMenu::PreviousVehicle() {
    if (vehicleSetting.empty()) return;
    close(menuGUI.wheelColor);
    const int count = static_cast<int>(vehicleSetting.size());
    // The count is added first because % keeps a negative sign. With 14 cars, index 0 gives 13 %
    // 14 = 13, where 0 - 1 would give -1.
    currentVehicleNumber = (currentVehicleNumber + count - 1) % count;
    ShowCostDiamonds();
    showVehicle(currentVehicleNumber);
}

void MainMenu::showVehicle(int n) {
    // n must be a valid index, which the callers ensure; the currentVehicle() calls below rely on
    // it.
    currentVehicleNumber = n;
    for (int i = 0; i < static_cast<int>(vehicleSetting.size()); ++i)
        setActive(vehicleSetting[static_cast<std::size_t>(i)].vehicle, i == n);
    // The camber slider previews its angle on the wheels of this object, so it must follow every
    // change of car.
    SelectedCar = currentVehicle().vehicle;
    if (engine::Text* name = menuGUI.VehicleName.get()) name->text = currentVehicle().name;
}

void MainMenu::ShowCostDiamonds() {
    const Sale sale = saleOf(currentVehicleNumber);
    if (sale == Sale::Diamonds || sale == Sale::CashOrDiamonds) {
        setActive(DiamondsImg, true);
        // The cash price and the slash appear only for cars sold either way: car 6 shows both
        // prices, car 5 shows diamonds alone.
        setActive(costImg, sale == Sale::CashOrDiamonds);
        setActive(SlashImg, sale == Sale::CashOrDiamonds);
        const auto index = static_cast<std::size_t>(currentVehicleNumber);
        // The list is indexed by car number, not by row of the price table, so car 13 needs a list
        // of at least 14 entries.
        if (index < DiamondsArray.size()) showNumber(diamondPriceText.get(), DiamondsArray[index]);
        else engine::Log::warning("MainMenu: no diamond price shown for car " + std::to_string(currentVehicleNumber));
    } else {
        setActive(costImg, true);
        setActive(DiamondsImg, false);
        setActive(SlashImg, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Purchases

void MainMenu::BuyVehiclediamonds() {
    if (vehicleSetting.empty()) return;
    const int n = currentVehicleNumber;
    const Sale sale = saleOf(n);
    // An owned car is not sold again (the buy control only shows for cars not owned).
    if (sale == Sale::Never || currentVehicle().Bought) return;
    const int diamonds = store().getInt(keys::Diamonds);
    const bool payableInCash = gameScore >= currentVehicle().price;
    const DiamondPrice* price = diamondPriceOf(n);
    // Cash goes first for cars sold either way: car 6 costs diamonds only when gameScore is below
    // its cash price, and then takes 30. Cars sold for cash alone have no table row, hence the
    // null test before logging.
    if (sale != Sale::Diamonds && payableInCash) {
        if (price) engine::Log::info(price->cashLog);
        cashPurchase(n);
    } else if (sale != Sale::Cash && diamonds >= price->price) {
        // The row exists here, because a sale that is neither Never nor Cash can only come from
        // the table.
        diamondPurchase(n, diamonds, price->price, price->diamondLog);
    } else {
        notEnoughMoney();
    }
}

void MainMenu::BuyVehicle() {
    if (vehicleSetting.empty()) return;
    VehicleSetting& car = currentVehicle();
    if (gameScore < car.price || car.Bought) {
        setActive(menuPanels.EnoughMoney, true);
        return;
    }
    store().setInt(keys::BoughtVehicle(currentVehicleNumber), 1);
    gameScore -= car.price;
    // Spending the whole balance leaves 1: with 500 cash, a car at 500 ends with 1 stored.
    if (gameScore == 0) gameScore = 1;
    store().setInt(keys::GameScore, gameScore);
    car.Bought = true;
}

// Expects a valid index of a car not yet owned and payable in cash, as tested by the caller. Store
// and copies are updated together, so the next update() already shows the car as bought.
void MainMenu::cashPurchase(int n) {
    VehicleSetting& car = vehicleSetting[static_cast<std::size_t>(n)];
    store().setInt(keys::BoughtVehicle(n), 1);
    gameScore = std::max(0, gameScore - car.price);
    store().setInt(keys::GameScore, gameScore);
    car.Bought = true;
    BuyNewCar();
}

// diamonds is the balance the caller read and compared with the price. It is written back from
// that number, so the stored balance must not change in between.
void MainMenu::diamondPurchase(int n, int diamonds, int price, const char* logLine) {
    engine::Log::info(logLine);
    store().setInt(keys::BoughtVehicle(n), 1);
    showNumber(menuGUI.DiamondText.get(), diamonds - price);
    store().setInt(keys::Diamonds, diamonds - price);
    vehicleSetting[static_cast<std::size_t>(n)].Bought = true;
    // Has to come after the new balance is stored, since the bonus is added to the stored value. A
    // first purchase of car 5 with 22 diamonds goes from 22 to 0 and then to 10.
    BuyNewCar();
}

void MainMenu::notEnoughMoney() {
    engine::Log::info("NO Car");
    setActive(menuPanels.EnoughMoney, true);
}

void MainMenu::BuyNewCar() {
    // The first purchase that gets here earns 10 diamonds; the flag then blocks the bonus until
    // EraseSave clears the store.
    if (store().getInt(keys::NewCar) != 0) return;
    AddDiamonds(10);
    store().setInt(keys::NewCar, 1);
}

void MainMenu::WatchVideoClicked() {
    // Set only when the call returns true; awake() clears it.
    if (showRewardedVideo()) diamondStatus = true;
}

// ---------------------------------------------------------------------------------------------
// Colours

void MainMenu::openPicker(engine::Ref<engine::Image>& slot, engine::Image* image) {
    // Choosing a picker by hand ends the random colour preview. A null image empties the slot, and
    // the other two pickers are still closed.
    randomColorActive = false;
    if (image) image->gameObject().setActive(true);
    slot = image;
    // The picker to spare is found by address, so slot must be one of these three members
    // themselves; with a copy, none would match and all three would close.
    for (engine::Ref<engine::Image>* other : {&menuGUI.wheelColor, &menuGUI.smokeColor, &menuGUI.carColor})
        if (other != &slot) close(*other);
}

void MainMenu::ActiveWheelColor(engine::Image* image) { openPicker(menuGUI.wheelColor, image); }
void MainMenu::ActiveSmokeColor(engine::Image* image) { openPicker(menuGUI.smokeColor, image); }
void MainMenu::ActiveCarColor(engine::Image* image) { openPicker(menuGUI.carColor, image); }

void MainMenu::ActiveCurrentColor(engine::Image* activeImage) {
    if (!activeImage || vehicleSetting.empty()) return;
    mainColor = activeImage->color;
    VehicleSetting& car = currentVehicle();
    // The open picker decides which part is painted, wheels before smoke. With neither open, only
    // mainColor changes; body paint goes through CahngeCarColor.
    if (isOpen(menuGUI.wheelColor)) {
        if (car.ringMat) car.ringMat->setColor("_Color", mainColor);
        writeColor(store(), keys::VehicleWheelsColor(currentVehicleNumber), mainColor);
    } else if (isOpen(menuGUI.smokeColor)) {
        // The picked alpha is replaced by the fixed 0.2. Even a black tint therefore differs from
        // the all-zero colour that awake() treats as not saved.
        const engine::Color tint{mainColor.r, mainColor.g, mainColor.b, smokeAlpha};
        if (car.smokeMat) car.smokeMat->setColor("_TintColor", tint);
        writeColor(store(), keys::VehicleSmokeColor(currentVehicleNumber), tint);
    }
}

void MainMenu::CahngeCarColor(engine::Image* activeImage) {
    if (!activeImage || vehicleSetting.empty()) return;
    mainColor = activeImage->color;
    if (currentVehicle().CarMat) currentVehicle().CarMat->setColor("_Color", mainColor);
    // Stored even when the car has no body material to paint.
    writeColor(store(), keys::VehicleCarColor(currentVehicleNumber), mainColor);
}

void MainMenu::RandomColor() {
    if (vehicleSetting.empty()) return;
    // Keeps the smoke preview running in update(), although the smoke picker is closed just below.
    randomColorActive = true;
    close(menuGUI.wheelColor);
    close(menuGUI.smokeColor);
    // Channels are drawn from 0 to 1.1, so a bright share of them saturates at 1.
    const auto draw = [](float alpha) {
        const auto channel = [] { return std::min(engine::Random::range(0.0f, 1.1f), 1.0f); };
        // Declared one after another so that red, green and blue draw in a fixed order; as
        // function arguments they could be drawn in any order.
        const float r = channel(), g = channel(), b = channel();
        return engine::Color{r, g, b, alpha};
    };
    VehicleSetting& car = currentVehicle();
    const int n = currentVehicleNumber;
    if (car.ringMat) {
        car.ringMat->setColor("_Color", draw(1.0f));
        // Stores what the material reports back, so the saved colour matches the one on the car.
        writeColor(store(), keys::VehicleWheelsColor(n), car.ringMat->getColor("_Color"));
    }
    if (car.CarMat) {
        car.CarMat->setColor("_Color", draw(1.0f));
        writeColor(store(), keys::VehicleCarColor(n), car.CarMat->getColor("_Color"));
    }
    if (car.smokeMat) {
        car.smokeMat->setColor("_TintColor", draw(smokeAlpha));
        writeColor(store(), keys::VehicleSmokeColor(n), car.smokeMat->getColor("_TintColor"));
    }
}

void MainMenu::OutCustomizeVehicle() {
    // With this flag off and the smoke picker closed, the next update() ends the smoke preview.
    randomColorActive = false;
    close(menuGUI.wheelColor);
    close(menuGUI.smokeColor);
}

// ---------------------------------------------------------------------------------------------
// Settings

void MainMenu::ControlModeButtons(engine::Toggle*) {
    engine::CarController::mobileControlScheme = engine::MobileControlScheme::TouchButtons;
}
void MainMenu::ControlModeAccel(engine::Toggle*) {
    engine::CarController::mobileControlScheme = engine::MobileControlScheme::Tilt;
}
void MainMenu::ControlModeSteering(engine::Toggle*) {
    engine::CarController::mobileControlScheme = engine::MobileControlScheme::SteeringWheel;
}

void MainMenu::DisableVibration(engine::Toggle* toggle) {
    // Stored the other way round from sound and music: on is 0, which is also how awake() reads
    // it.
    if (toggle) store().setInt(keys::VibrationActive, toggle->isOn() ? 0 : 1);
}

void MainMenu::DisableAudioButton(engine::Toggle* toggle) {
    if (!toggle) return;
    // Works on the listener's volume, whereas the music switch mutes only the menu's own source.
    engine::AudioListener::setVolume(toggle->isOn() ? 1.0f : 0.0f);
    store().setInt(keys::AudioActive, toggle->isOn() ? 1 : 0);
}

void MainMenu::DisableMusicButton(engine::Toggle* toggle) {
    if (!toggle) return;
    if (engine::AudioSource* music = menuMusic.get()) music->mute = !toggle->isOn();
    store().setInt(keys::MusicActive, toggle->isOn() ? 1 : 0);
}

void MainMenu::QualitySetting(int quality) {
    // quality counts from 1, the form awake() expects: 1 applies level 0. A stored 0 would be read
    // as not chosen yet.
    engine::Application::setQualityLevel(quality - 1);
    store().setInt(keys::QualitySettings, quality);
}

void MainMenu::EditSensitivity() {
    if (const engine::Slider* slider = menuGUI.sensitivity.get()) store().setFloat(keys::Sensitivity, slider->value());
}

// ---------------------------------------------------------------------------------------------
// Erase and start

void MainMenu::EraseSave() {
    // The first-run and first-purchase flags go too, so the default settings and the 10 bonus
    // diamonds apply again.
    store().deleteAll();
    // If update() runs again before the scene changes, it stores the shown car when that is owned;
    // 0 keeps an old choice from coming back.
    currentVehicleNumber = 0;
    if (engine::SceneManager* scenes = engine::SceneManager::currentOrNull()) scenes->loadScene(0);
    // The shared materials keep their tints across scenes: grey them, or they would outlive
    // the progress they belonged to.
    for (const auto& material : allRestMaterials)
        if (material) material->setColor("_Color", erasedGrey);
}

void MainMenu::stepsBeforeStart() {
    // The loading panel is switched on before the interstitial is requested, so it is already up
    // whatever the ad call does.
    setActive(menuGUI.loading, true);
    showNetworkInterstitial();
}

}  // namespace game

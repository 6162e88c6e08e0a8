#pragma once
// The garage of the menu scene. It owns the menu's panels, shows one car at a time on a
// turntable the camera orbits, lets the player browse the cars and buy them with cash or
// diamonds, tint their wheels, tyre smoke and body, change the settings, erase all progress
// and move on to level selection behind the loading bar. The car shown while it is owned is the
// one the levels drive ("CurrentVehicle"). It is also the one place that adds to the balances
// on screen: the store, the rating offer and the reward routing call AddCoins and AddDiamonds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "game/menus/GarageRecords.h"
#include "game/menus/MenuBalances.h"
#include "game/menus/TimedLoader.h"

namespace engine {
class AudioSource;
class Camera;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class MainMenu : public TimedLoader, public MenuBalances {
public:
    static void describe(engine::ClassInfo<MainMenu>& c);

    // Class-wide ---------------------------------------------------------------------------
    static inline engine::Ref<MainMenu> inst;                   ///< the live garage
    static inline engine::Ref<engine::GameObject> SelectedCar;  ///< the car shown
    static inline bool diamondStatus = false;                   ///< a garage video is pending

    // Scene references and scene data ------------------------------------------------------
    engine::Ref<engine::Camera> cam;  ///< orbits the turntable
    std::vector<int> DiamondsArray;   ///< diamond price shown, by car index
    engine::Ref<engine::GameObject> costImg;
    engine::Ref<engine::GameObject> DiamondsImg;
    engine::Ref<engine::GameObject> SlashImg;  ///< the "or" mark between the two prices
    engine::Ref<engine::Text> diamondPriceText;
    float cameraRotateSpeed = 1.0f;  ///< orbit speed factor
    engine::Ref<engine::AudioSource> menuMusic;
    engine::Ref<engine::Transform> vehicleRoot;  ///< the turntable point the camera orbits
    std::vector<std::shared_ptr<engine::Material>> allRestMaterials;  ///< greyed by the erase
    MenuPanels menuPanels;
    MenuGUI menuGUI;
    std::vector<VehicleSetting> vehicleSetting;  ///< the cars; index 0 is the free one

    // State --------------------------------------------------------------------------------
    int gameScore = 0;  ///< the cash balance as last loaded or changed here
    Panels activePanel = Panels::MainMenu;
    float x = 0.0f;  ///< orbit step in degrees per frame
    int currentVehicleNumber = 0;
    int currentLevelNumber = 0;  ///< "CurrentLevelNumber" as read at creation
    engine::Color mainColor;     ///< the colour last picked from a swatch
    bool randomColorActive = false;

    /// The car shown (vehicleSetting[currentVehicleNumber]).
    VehicleSetting& currentVehicle() { return vehicleSetting[static_cast<std::size_t>(currentVehicleNumber)]; }

    /// Creation: applies the stored settings (writing the first-start defaults), loads the
    /// balances, ownership and colours of every car, and shows the chosen car.
    void awake() override;
    /// Per frame: loading bar, smoke preview, ratings, cash, ownership and the chosen car,
    /// camera orbit.
    void update() override;

    // Called by the store, the rating offer and the reward routing --------------------------
    void AddCoins(int coins) override;
    void AddDiamonds(int dmnds) override;

    // Screen entries -------------------------------------------------------------------------
    void CurrentPanel(int current);
    void SettingActive(bool active);
    void ClickExitButton();
    void NextVehicle();
    void PreviousVehicle();
    /// The full purchase rule: cash, cash or diamonds, or diamonds by the car's class.
    void BuyVehiclediamonds();
    /// The plain cash purchase of any car.
    void BuyVehicle();
    void WatchVideoClicked();
    void ActiveWheelColor(engine::Image* image);
    void ActiveSmokeColor(engine::Image* image);
    void ActiveCarColor(engine::Image* image);
    void ActiveCurrentColor(engine::Image* activeImage);
    void CahngeCarColor(engine::Image* activeImage);
    void RandomColor();
    void OutCustomizeVehicle();
    void ControlModeButtons(engine::Toggle* toggle);
    void ControlModeAccel(engine::Toggle* toggle);
    void ControlModeSteering(engine::Toggle* toggle);
    void DisableVibration(engine::Toggle* toggle);
    void DisableAudioButton(engine::Toggle* toggle);
    void DisableMusicButton(engine::Toggle* toggle);
    void QualitySetting(int quality);
    void EditSensitivity();
    void EraseSave();
    // StartGame (the start buttons) is the timed loader's: the loading panel and an
    // interstitial, then the guarded move to "LevelSelection".

    // Internal -------------------------------------------------------------------------------
    void UpdateCashText();
    void UpdateDiamondText();
    void ShowCostDiamonds();
    void BuyNewCar();

protected:
    void stepsBeforeStart() override;
    std::string targetScene() const override { return "LevelSelection"; }
    engine::Image* bar() const override { return menuGUI.loadingBar.get(); }

private:
    /// Shows only car n's object; the shown car and SelectedCar follow.
    void showVehicle(int n);
    void cashPurchase(int n);
    void diamondPurchase(int n, int diamonds, int price, const char* logLine);
    void notEnoughMoney();
    void turnCamera();
    /// Makes image the open picker of slot and closes the other two.
    void openPicker(engine::Ref<engine::Image>& slot, engine::Image* image);
};

}  // namespace game

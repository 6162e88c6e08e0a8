#pragma once
// The garage's scene data: one record a car, the menu's panels and its interface pieces. They
// are fields of MainMenu, written in the scene as objects of named members.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/reflect/Record.h"

namespace engine {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

/// A car's ratings as the garage's sliders show them, each on a 0 to 100 scale.
struct VehiclePower {
    float speed = 0.0f;
    float braking = 0.0f;
    float nitro = 0.0f;

    static void describe(engine::RecordInfo<VehiclePower>& r);
};

/// One car of the garage.
struct VehicleSetting {
    std::string name;
    int price = 0;  ///< cash price
    engine::Ref<engine::GameObject> vehicle;      ///< the car shown on the turntable
    engine::Ref<engine::GameObject> wheelSmokes;  ///< its tyre-smoke effect
    std::shared_ptr<engine::Material> ringMat;    ///< wheel material
    std::shared_ptr<engine::Material> smokeMat;   ///< tyre-smoke material
    std::shared_ptr<engine::Material> CarMat;     ///< body material
    engine::Ref<engine::Transform> rearWheels1;   ///< rear wheels, spun in the smoke preview
    engine::Ref<engine::Transform> rearWheels2;
    VehiclePower vehiclePower;
    bool Bought = false;

    static void describe(engine::RecordInfo<VehicleSetting>& r);
};

/// The menu's panels.
struct MenuPanels {
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> SelectVehicle;
    engine::Ref<engine::GameObject> EnoughMoney;  ///< the notice that the balance is too low
    engine::Ref<engine::GameObject> Settings;

    static void describe(engine::RecordInfo<MenuPanels>& r);
};

/// The garage's texts, sliders, toggles, images and controls.
struct MenuGUI {
    engine::Ref<engine::Text> GameScore;
    engine::Ref<engine::Text> DiamondText;
    engine::Ref<engine::Text> AccountGameScore;
    engine::Ref<engine::Text> AccountDiamondText;
    engine::Ref<engine::Text> VehicleName;
    engine::Ref<engine::Text> VehiclePrice;
    engine::Ref<engine::Slider> VehicleSpeed;
    engine::Ref<engine::Slider> VehicleBraking;
    engine::Ref<engine::Slider> VehicleNitro;
    engine::Ref<engine::Slider> sensitivity;
    engine::Ref<engine::Toggle> audio;
    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Toggle> ButtonMode;
    engine::Ref<engine::Toggle> AccelMode;
    /// The three colour pickers: the one whose object is active is the open one.
    engine::Ref<engine::Image> wheelColor;
    engine::Ref<engine::Image> smokeColor;
    engine::Ref<engine::Image> carColor;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> customizeVehicle;
    engine::Ref<engine::GameObject> buyNewVehicle;
    engine::Ref<engine::GameObject> startButton;

    static void describe(engine::RecordInfo<MenuGUI>& r);
};

/// The panel the garage was last asked for.
enum class Panels { MainMenu = 0, SelectVehicle = 1, SelectLevel = 2, Settings = 3 };

}  // namespace game

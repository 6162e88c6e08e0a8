#pragma once
// The tuning panel of the player's car. Each operation is bound to one control: it reads the
// control's value, converts it where tuning needs (clamps, the dropdown's drive layouts, the
// text fields' fallbacks, the wheel slider's catalogue index) and hands it to the car
// package's player car. The panel keeps no tuning of its own; saving, loading and resetting
// are the package's, after which the panel refreshes its four sliders from the car.
//
// With no player car every car operation is ignored, and the package logs an error naming it.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
class ColorPicker;
}

namespace game {

class CustomizerPanel : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<CustomizerPanel>& c);

    engine::Ref<engine::Slider> frontCamber;               ///< shows the front-left wheel's camber
    engine::Ref<engine::Slider> rearCamber;                ///< shows the rear-left wheel's camber
    engine::Ref<engine::Slider> frontSuspensionDistances;  ///< the front-left suspension travel
    engine::Ref<engine::Slider> rearSuspensionDistances;   ///< the rear-left suspension travel

    void start() override;
    /// Sets the four sliders from the player car (without running their handlers); with no
    /// car, nothing changes.
    void CheckUIs();

    void SetCustomizationMode(bool on);
    void SetFrontCambersBySlider(engine::Slider* slider);
    void SetRearCambersBySlider(engine::Slider* slider);
    void TogglePreviewSmokeByToggle(engine::Toggle* toggle);
    void TogglePreviewExhaustFlameByToggle(engine::Toggle* toggle);
    void SetSmokeColorByColorPicker(engine::ColorPicker* picker);
    void SetHeadlightColorByColorPicker(engine::ColorPicker* picker);
    /// The value cut toward zero is the wheel catalogue index.
    void ChangeWheelsBySlider(engine::Slider* slider);
    void SetFrontSuspensionTargetsBySlider(engine::Slider* slider);
    void SetRearSuspensionTargetsBySlider(engine::Slider* slider);
    void SetAllSuspensionTargetsByButton(float target);
    void SetFrontSuspensionDistancesBySlider(engine::Slider* slider);
    void SetRearSuspensionDistancesBySlider(engine::Slider* slider);
    void SetGearShiftingThresholdBySlider(engine::Slider* slider);  ///< 0.5 .. 0.95
    void SetClutchThresholdBySlider(engine::Slider* slider);        ///< 0.1 .. 0.9
    /// Entries 0, 1, 2: front-, rear-, all-wheel drive; any other entry changes nothing.
    void SetDriveTrainModeByDropdown(engine::Dropdown* dropdown);
    void SetSteeringSensitivityByToggle(engine::Toggle* toggle);
    void SetCounterSteeringByToggle(engine::Toggle* toggle);
    void SetNOSByToggle(engine::Toggle* toggle);
    void SetTurboByToggle(engine::Toggle* toggle);
    void SetExhaustFlameByToggle(engine::Toggle* toggle);
    void SetRevLimiterByToggle(engine::Toggle* toggle);
    void SetClutchMarginByToggle(engine::Toggle* toggle);
    void SetFrontSuspensionsSpringForceBySlider(engine::Slider* slider);   ///< 10000 .. 100000
    void SetRearSuspensionsSpringForceBySlider(engine::Slider* slider);    ///< 10000 .. 100000
    void SetFrontSuspensionsSpringDamperBySlider(engine::Slider* slider);  ///< 1000 .. 10000
    void SetRearSuspensionsSpringDamperBySlider(engine::Slider* slider);   ///< 1000 .. 10000
    /// The field's number (200 when it is none); the field then shows what the car took.
    void SetMaximumSpeedByInputField(engine::InputField* field);
    /// The field's number (2000 when it is none); the field then shows what the car took.
    void SetMaximumTorqueByInputField(engine::InputField* field);
    void SetMaximumBrakeByInputField(engine::InputField* field);
    void RepairCar();
    void SetESP(engine::Toggle* toggle);
    void SetABS(engine::Toggle* toggle);
    void SetTCS(engine::Toggle* toggle);
    void SetSH(engine::Toggle* toggle);
    void SetSHStrength(engine::Slider* slider);
    /// On: automatic gearbox, for every car.
    void SetTransmission(engine::Toggle* toggle);
    /// Shows a hidden menu, hides a shown one.
    void OpenMenu(engine::GameObject* menu);
    /// A button target with no effect: the panel has no menu list of its own.
    void CloseAllMenus() {}
    void SaveStats();
    void LoadStats();
    void ResetStats();

    /// The text read as a float, or defaultValue when it is not a number.
    static float StringToFloat(std::string_view text, float defaultValue);
};

}  // namespace game

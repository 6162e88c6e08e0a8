/*
 * Carries values between the tuning screen's widgets and the player car. Handlers that take a
 * widget ignore a null one; those that tune the car go through onCar, which looks the car up on
 * each call, so the panel never holds a pointer to it. fromSlider, fromToggle and fromField
 * contain the steps those handlers share. CheckUIs works the other way, copying camber and
 * suspension distance from the car into four sliders, and runs at the start, on entering
 * customization mode and after tuning is loaded or reset.
 */
#include "game/vehicle/CustomizerPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/carphysics/ColorPicker.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

// The strings are what the registry receives, so they have to stay as they are for anything bound
// by name, even if a C++ method is renamed.
void CustomizerPanel::describe(engine::ClassInfo<CustomizerPanel>& c) {
    using P = CustomizerPanel;
    c.field("frontCamber", &P::frontCamber);
    c.field("rearCamber", &P::rearCamber);
    c.field("frontSuspensionDistances", &P::frontSuspensionDistances);
    c.field("rearSuspensionDistances", &P::rearSuspensionDistances);
    c.method("CheckUIs", &P::CheckUIs);
    c.method("SetCustomizationMode", &P::SetCustomizationMode);
    c.method("SetFrontCambersBySlider", &P::SetFrontCambersBySlider);
    c.method("SetRearCambersBySlider", &P::SetRearCambersBySlider);
    c.method("TogglePreviewSmokeByToggle", &P::TogglePreviewSmokeByToggle);
    c.method("TogglePreviewExhaustFlameByToggle", &P::TogglePreviewExhaustFlameByToggle);
    c.method("SetSmokeColorByColorPicker", &P::SetSmokeColorByColorPicker);
    c.method("SetHeadlightColorByColorPicker", &P::SetHeadlightColorByColorPicker);
    c.method("ChangeWheelsBySlider", &P::ChangeWheelsBySlider);
    c.method("SetFrontSuspensionTargetsBySlider", &P::SetFrontSuspensionTargetsBySlider);
    c.method("SetRearSuspensionTargetsBySlider", &P::SetRearSuspensionTargetsBySlider);
    c.method("SetAllSuspensionTargetsByButton", &P::SetAllSuspensionTargetsByButton);
    c.method("SetFrontSuspensionDistancesBySlider", &P::SetFrontSuspensionDistancesBySlider);
    c.method("SetRearSuspensionDistancesBySlider", &P::SetRearSuspensionDistancesBySlider);
    c.method("SetGearShiftingThresholdBySlider", &P::SetGearShiftingThresholdBySlider);
    c.method("SetClutchThresholdBySlider", &P::SetClutchThresholdBySlider);
    c.method("SetDriveTrainModeByDropdown", &P::SetDriveTrainModeByDropdown);
    c.method("SetSteeringSensitivityByToggle", &P::SetSteeringSensitivityByToggle);
    c.method("SetCounterSteeringByToggle", &P::SetCounterSteeringByToggle);
    c.method("SetNOSByToggle", &P::SetNOSByToggle);
    c.method("SetTurboByToggle", &P::SetTurboByToggle);
    c.method("SetExhaustFlameByToggle", &P::SetExhaustFlameByToggle);
    c.method("SetRevLimiterByToggle", &P::SetRevLimiterByToggle);
    c.method("SetClutchMarginByToggle", &P::SetClutchMarginByToggle);
    c.method("SetFrontSuspensionsSpringForceBySlider", &P::SetFrontSuspensionsSpringForceBySlider);
    c.method("SetRearSuspensionsSpringForceBySlider", &P::SetRearSuspensionsSpringForceBySlider);
    c.method("SetFrontSuspensionsSpringDamperBySlider", &P::SetFrontSuspensionsSpringDamperBySlider);
    c.method("SetRearSuspensionsSpringDamperBySlider", &P::SetRearSuspensionsSpringDamperBySlider);
    c.method("SetMaximumSpeedByInputField", &P::SetMaximumSpeedByInputField);
    c.method("SetMaximumTorqueByInputField", &P::SetMaximumTorqueByInputField);
    c.method("SetMaximumBrakeByInputField", &P::SetMaximumBrakeByInputField);
    c.method("RepairCar", &P::RepairCar);
    c.method("SetESP", &P::SetESP);
    c.method("SetABS", &P::SetABS);
    c.method("SetTCS", &P::SetTCS);
    c.method("SetSH", &P::SetSH);
    c.method("SetSHStrength", &P::SetSHStrength);
    c.method("SetTransmission", &P::SetTransmission);
    c.method("OpenMenu", &P::OpenMenu);
    c.method("CloseAllMenus", &P::CloseAllMenus);
    c.method("SaveStats", &P::SaveStats);
    c.method("LoadStats", &P::LoadStats);
    c.method("ResetStats", &P::ResetStats);
}

namespace {

using engine::CarController;

/// Runs change on the player car; with none the package logs the operation as ignored.
template <class Change>
void onCar(std::string_view operation, Change change) {
    // change runs before onCar returns, which is why the lambdas passed in may capture widgets and
    // local values by reference.
    if (CarController* car = CarController::playerCarFor(operation)) change(*car);
}

/// A slider's value handed to a car setter, clamped to the tuning's range where given.
template <class Setter>
void fromSlider(std::string_view operation, const engine::Slider* slider, Setter setter, float low = -INFINITY,
                float high = INFINITY) {
    // Tested before the car is looked up, so a missing slider ends the call without an
    // ignored-operation log line.
    if (!slider) return;
    // The default infinite bounds leave a number as it is. With the bounds 0.5 and 0.95, a slider
    // at 0.99 hands over 0.95.
    const float value = std::clamp(slider->value(), low, high);
    onCar(operation, [&](CarController& car) { (car.*setter)(value); });
}

/// A toggle's state into one of the car's switches.
void fromToggle(std::string_view operation, const engine::Toggle* toggle, bool engine::CarOptions::*flag) {
    if (!toggle) return;
    // The flag is a member pointer into CarOptions, applied to the car itself, so one helper
    // serves each such switch. It copies the toggle's state instead of flipping the switch, so a
    // repeated event changes nothing.
    onCar(operation, [&](CarController& car) { car.*flag = toggle->isOn(); });
}

/// A text field's number handed to the car (fallback when it is none); the field then shows
/// the value the car kept.
void fromField(std::string_view operation, engine::InputField* field, float fallback, void (CarController::*setter)(float),
               float (CarController::*getter)() const) {
    if (!field) return;
    // With no player car the lambda does not run, and the field keeps what the user typed.
    onCar(operation, [&](CarController& car) {
        (car.*setter)(CustomizerPanel::StringToFloat(field->text, fallback));
        std::ostringstream shown;
        // Seven significant digits without trailing zeros: 240 is shown as "240" and 187.5 as
        // "187.5". The number comes from the getter, not from the parsed text, so any change made
        // by the setter becomes visible.
        shown << std::setprecision(7) << (car.*getter)();
        field->text = shown.str();
    });
}

}  // namespace

void CustomizerPanel::start() { CheckUIs(); }

// Without a player car the sliders keep their positions. One left-hand wheel stands for each axle,
// index 0 for the front and 2 for the rear, so a difference between left and right does not show.
// An empty wheel slot leaves that axle's two sliders alone.
void CustomizerPanel::CheckUIs() {
    const CarController* car = CarController::playerCar();
    if (!car) return;
    const auto wheels = car->wheels();
    const auto show = [](const engine::Ref<engine::Slider>& slider, float value) {
        // Setting the value without notification keeps this refresh one-way; otherwise the
        // slider's own handler could run and write the value back to the car.
        if (engine::Slider* s = slider.get()) s->setValueWithoutNotify(value);
    };
    if (const engine::CarWheel* frontLeft = wheels[0]) {
        show(frontCamber, frontLeft->camber);
        show(frontSuspensionDistances, frontLeft->suspensionDistance());
    }
    if (const engine::CarWheel* rearLeft = wheels[2]) {
        show(rearCamber, rearLeft->camber);
        show(rearSuspensionDistances, rearLeft->suspensionDistance());
    }
}

void CustomizerPanel::SetCustomizationMode(bool on) {
    CarController* car = CarController::playerCar();
    if (!car) return;
    car->setCustomizationMode(on);
    // Refreshed after the switch, and only when the mode is turned on, so the sliders open on the
    // car's present values.
    if (on) CheckUIs();
}

void CustomizerPanel::SetFrontCambersBySlider(engine::Slider* s) {
    fromSlider("SetFrontCambers", s, &CarController::setFrontCambers);
}
void CustomizerPanel::SetRearCambersBySlider(engine::Slider* s) {
    fromSlider("SetRearCambers", s, &CarController::setRearCambers);
}

void CustomizerPanel::TogglePreviewSmokeByToggle(engine::Toggle* toggle) {
    if (!toggle) return;
    onCar("SetSmokePreview", [&](CarController& car) { car.previewSmoke = toggle->isOn(); });
}
void CustomizerPanel::TogglePreviewExhaustFlameByToggle(engine::Toggle* toggle) {
    if (!toggle) return;
    onCar("SetExhaustFlamePreview", [&](CarController& car) { car.previewExhaustFlame = toggle->isOn(); });
}

void CustomizerPanel::SetSmokeColorByColorPicker(engine::ColorPicker* picker) {
    if (!picker) return;
    onCar("SetSmokeColor", [&](CarController& car) { car.wheelsSmokeColor = picker->color; });
}
void CustomizerPanel::SetHeadlightColorByColorPicker(engine::ColorPicker* picker) {
    if (!picker) return;
    onCar("SetHeadlightsColor", [&](CarController& car) { car.headlightsColor = picker->color; });
}

void CustomizerPanel::ChangeWheelsBySlider(engine::Slider* slider) {
    if (!slider) return;
    // Cut toward zero; a value no int holds is no catalogue entry either.
    const float whole = std::trunc(slider->value());
    // The range test comes before the cast because converting a float that no int can hold is
    // undefined. 2.9 gives 2, -0.4 is cut to zero and gives 0, and -3, 2000000 or a NaN gives -1.
    const int index = whole >= 0.0f && whole < 1e6f ? static_cast<int>(whole) : -1;
    onCar("ChangeWheels", [&](CarController& car) { car.changeWheels(index); });
}

void CustomizerPanel::SetFrontSuspensionTargetsBySlider(engine::Slider* s) {
    fromSlider("SetFrontSuspensionTargets", s, &CarController::setFrontSuspensionTargets);
}
void CustomizerPanel::SetRearSuspensionTargetsBySlider(engine::Slider* s) {
    fromSlider("SetRearSuspensionTargets", s, &CarController::setRearSuspensionTargets);
}
// The target is a plain number from the caller, so there is no widget to check, and no range is
// applied here.
void CustomizerPanel::SetAllSuspensionTargetsByButton(float target) {
    onCar("SetAllSuspensionTargets", [&](CarController& car) { car.setAllSuspensionTargets(target); });
}
void CustomizerPanel::SetFrontSuspensionDistancesBySlider(engine::Slider* s) {
    fromSlider("SetFrontSuspensionDistances", s, &CarController::setFrontSuspensionDistances);
}
void CustomizerPanel::SetRearSuspensionDistancesBySlider(engine::Slider* s) {
    fromSlider("SetRearSuspensionDistances", s, &CarController::setRearSuspensionDistances);
}
void CustomizerPanel::SetGearShiftingThresholdBySlider(engine::Slider* s) {
    // Positions outside 0.5 to 0.95 are pulled to the nearer bound: 0.3 sets 0.5.
    fromSlider("SetGearShiftingThreshold", s, &CarController::setGearShiftingThreshold, 0.5f, 0.95f);
}
void CustomizerPanel::SetClutchThresholdBySlider(engine::Slider* s) {
    fromSlider("SetClutchThreshold", s, &CarController::setClutchThreshold, 0.1f, 0.9f);
}

void CustomizerPanel::SetDriveTrainModeByDropdown(engine::Dropdown* dropdown) {
    if (!dropdown) return;
    const int entry = dropdown->value();
    // The entry number is cast directly to Drivetrain, so the dropdown's order must match the
    // enum's values 0 to 2. Other numbers are dropped before the cast, leaving the car as it was.
    if (entry < 0 || entry > 2) return;
    onCar("SetDrivetrainMode", [&](CarController& car) { car.setDrivetrain(static_cast<engine::Drivetrain>(entry)); });
}

void CustomizerPanel::SetSteeringSensitivityByToggle(engine::Toggle* t) {
    fromToggle("SetSteeringSensitivity", t, &engine::CarOptions::steeringSensitivity);
}
void CustomizerPanel::SetCounterSteeringByToggle(engine::Toggle* t) {
    fromToggle("SetCounterSteering", t, &engine::CarOptions::counterSteering);
}
void CustomizerPanel::SetNOSByToggle(engine::Toggle* t) { fromToggle("SetNOS", t, &engine::CarOptions::nos); }
void CustomizerPanel::SetTurboByToggle(engine::Toggle* t) { fromToggle("SetTurbo", t, &engine::CarOptions::turbo); }
void CustomizerPanel::SetExhaustFlameByToggle(engine::Toggle* t) {
    fromToggle("SetUseExhaustFlame", t, &engine::CarOptions::exhaustFlame);
}
void CustomizerPanel::SetRevLimiterByToggle(engine::Toggle* t) {
    fromToggle("SetRevLimiter", t, &engine::CarOptions::revLimiter);
}
void CustomizerPanel::SetClutchMarginByToggle(engine::Toggle* t) {
    fromToggle("SetClutchMargin", t, &engine::CarOptions::clutchMargin);
}

void CustomizerPanel::SetFrontSuspensionsSpringForceBySlider(engine::Slider* s) {
    // A slider at 5000 sets 10000 and one at 120000 sets 100000; the rear axle uses the same
    // bounds.
    fromSlider("SetFrontSuspensionsSpringForce", s, &CarController::setFrontSpringForce, 10000.0f, 100000.0f);
}
void CustomizerPanel::SetRearSuspensionsSpringForceBySlider(engine::Slider* s) {
    fromSlider("SetRearSuspensionsSpringForce", s, &CarController::setRearSpringForce, 10000.0f, 100000.0f);
}
void CustomizerPanel::SetFrontSuspensionsSpringDamperBySlider(engine::Slider* s) {
    // The damper bounds are a tenth of the spring bounds, 1000 to 10000, again shared by both
    // axles.
    fromSlider("SetFrontSuspensionsSpringDamper", s, &CarController::setFrontDamperForce, 1000.0f, 10000.0f);
}
void CustomizerPanel::SetRearSuspensionsSpringDamperBySlider(engine::Slider* s) {
    fromSlider("SetRearSuspensionsSpringDamper", s, &CarController::setRearDamperForce, 1000.0f, 10000.0f);
}

void CustomizerPanel::SetMaximumSpeedByInputField(engine::InputField* f) {
    // Text that is not a number, an empty field included, sets 200 instead of keeping the car's
    // current speed limit.
    fromField("SetMaximumSpeed", f, 200.0f, &CarController::setMaximumSpeed, &CarController::maximumSpeed);
}
void CustomizerPanel::SetMaximumTorqueByInputField(engine::InputField* f) {
    // Here the fallback is 2000, as it is for the brake field below.
    fromField("SetMaximumTorque", f, 2000.0f, &CarController::setMaximumTorque, &CarController::maximumTorque);
}
void CustomizerPanel::SetMaximumBrakeByInputField(engine::InputField* f) {
    fromField("SetMaximumBrake", f, 2000.0f, &CarController::setMaximumBrakeTorque, &CarController::maximumBrakeTorque);
}

void CustomizerPanel::RepairCar() {
    onCar("Repair", [](CarController& car) { car.requestRepair(); });
}

void CustomizerPanel::SetESP(engine::Toggle* t) { fromToggle("SetESP", t, &engine::CarOptions::esp); }
void CustomizerPanel::SetABS(engine::Toggle* t) { fromToggle("SetABS", t, &engine::CarOptions::abs); }
void CustomizerPanel::SetTCS(engine::Toggle* t) { fromToggle("SetTCS", t, &engine::CarOptions::tcs); }
void CustomizerPanel::SetSH(engine::Toggle* t) { fromToggle("SetSH", t, &engine::CarOptions::steeringHelper); }
void CustomizerPanel::SetSHStrength(engine::Slider* s) {
    // No bounds are given, so the slider's own range is the only limit applied on this side.
    fromSlider("SetSHStrength", s, &CarController::setSteeringHelperStrength);
}

void CustomizerPanel::SetTransmission(engine::Toggle* toggle) {
    // automaticGearbox is a static member, so the choice is shared by all cars and takes effect
    // even when there is no player car.
    if (toggle) CarController::automaticGearbox = toggle->isOn();
}

void CustomizerPanel::OpenMenu(engine::GameObject* menu) {
    // Works as a toggle, closing a menu that is showing and opening one that is not, so the same
    // button can serve both purposes.
    if (menu) menu->setActive(!menu->activeInHierarchy());
}

void CustomizerPanel::SaveStats() {
    // No CheckUIs() afterwards, unlike loading and resetting: saving is not meant to alter the
    // values the sliders show.
    onCar("SaveStats", [](CarController& car) { car.saveTuning(); });
}

void CustomizerPanel::LoadStats() {
    onCar("LoadStats", [](CarController& car) { car.loadTuning(); });
    // Must follow the load, which changes the car behind the sliders' backs; called earlier, it
    // would show the old values.
    CheckUIs();
}

void CustomizerPanel::ResetStats() {
    onCar("ResetStats", [](CarController& car) { car.resetTuningToFactory(); });
    // The factory values have just replaced the tuned ones, so the four sliders are read again
    // from the car.
    CheckUIs();
}

// Accepts a text only if all of it, blanks at the ends aside, is a number: " +12.5 " gives 12.5,
// while "12km" and "1,5" give defaultValue. from_chars ignores the locale, so the decimal sign is
// a point everywhere.
float CustomizerPanel::StringToFloat(std::string_view text, float defaultValue) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return defaultValue;
    // find_last_not_of cannot fail here, since first has already found a character that is not
    // blank.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars takes a leading minus but no plus, so the plus is removed by hand. A lone "+"
    // leaves an empty text, which fails to parse and gives defaultValue.
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a float, such as "1e99", reports an error and so gives defaultValue
    // as well.
    return error == std::errc{} && end == text.data() + text.size() ? value : defaultValue;
}

}  // namespace game

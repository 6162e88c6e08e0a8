// The tuning panel: each control's value converted and handed to the player car, the text
// fields showing what the car took, and the four sliders refreshed after load and reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/carphysics/CarSelection.h"
#include "engine/carphysics/ColorPicker.h"
#include "engine/carphysics/WheelCatalogue.h"
#include "engine/core/Log.h"
#include "game/vehicle/CustomizerPanel.h"
#include "tests/engine/carphysics/CarTestSupport.h"

namespace {

using namespace carphysics_test;
using game::CustomizerPanel;

// Adds a panel and its controls to the car scene of CarWorld. Four sliders are wired into the
// panel's fields and are the ones it refreshes. The spare slider, the dropdown and the text field
// are handed to the panel's operations as arguments.
class CustomizerPanelTest : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        // Made once the scene is in place: switching to it clears what was made before.
        ui = &world.createObject("Tuning");
        panel = &ui->addComponent<CustomizerPanel>();
        frontCamber = makeSlider("FrontCamber");
        rearCamber = makeSlider("RearCamber");
        frontTravel = makeSlider("FrontTravel");
        rearTravel = makeSlider("RearTravel");
        slider = makeSlider("Slider");
        dropdown = &world.createObject("Dropdown", ui).addComponent<engine::Dropdown>();
        field = &world.createObject("Field", ui).addComponent<engine::InputField>();
        panel->frontCamber = frontCamber;
        panel->rearCamber = rearCamber;
        panel->frontSuspensionDistances = frontTravel;
        panel->rearSuspensionDistances = rearTravel;
        // Two entries more than there are drivetrains, so a test can choose one that the panel
        // does not map.
        dropdown->setOptions({"FWD", "RWD", "AWD", "4", "5"});
    }
    // The range is far wider than any tested value. The slider therefore does not clamp, and the
    // limits seen in the tests come from behind it.
    engine::Slider* makeSlider(const char* name) {
        auto* s = &world.createObject(name, ui).addComponent<engine::Slider>();
        s->setMinValue(-1e6f);
        s->setMaxValue(1e6f);
        return s;
    }
    // Wheels 0 and 1 are the front axle, 2 and 3 the rear one.
    CarWheel& wheel(int i) const { return *car->wheels()[static_cast<std::size_t>(i)]; }

    GameObject* ui = nullptr;
    CustomizerPanel* panel = nullptr;
    engine::Slider* frontCamber = nullptr;
    engine::Slider* rearCamber = nullptr;
    engine::Slider* frontTravel = nullptr;
    engine::Slider* rearTravel = nullptr;
    engine::Slider* slider = nullptr;
    engine::Dropdown* dropdown = nullptr;
    engine::InputField* field = nullptr;
};

TEST_F(CustomizerPanelTest, EachControlReachesTheCarThroughItsConversion) {
    // One row of the table: operate works the control, read fetches what the car then holds, as a
    // float even for the drivetrain.
    struct Case {
        const char* what;
        std::function<void()> operate;
        std::function<float()> read;
        float expected;
    };
    using SliderOperation = void (*)(CustomizerPanel&, engine::Slider*);
    // The slider is set inside the returned function and not while the table is built, because all
    // rows share one slider and would otherwise run with the last value. The operation is called
    // directly, so the value is set without notifying listeners.
    const auto bySlider = [this](float v, SliderOperation op) {
        return [this, v, op] {
            slider->setValueWithoutNotify(v);
            op(*panel, slider);
        };
    };
    // Each run starts from rear-wheel drive. Entries 0 and 2 must then change it, while the
    // unmapped entry 3 must leave it as it is.
    const auto byDropdown = [this](int entry) {
        return [this, entry] {
            car->setDrivetrain(Drivetrain::RearWheel);
            dropdown->setValueWithoutNotify(entry);
            panel->SetDriveTrainModeByDropdown(dropdown);
        };
    };
    const auto drivetrain = [this] { return static_cast<float>(car->drivetrain()); };
    // Values outside a range end at its nearest limit, such as 0.2 at 0.5 for gear shifting.
    // Suspension targets are turned round: 0.3 is stored as 1 - 0.3 = 0.7. The steering helper row
    // reads -1 if the helper is off, so it checks the switch together with the strength.
    const Case cases[] = {
        {"front camber as is", bySlider(3.5f, [](CustomizerPanel& p, engine::Slider* s) { p.SetFrontCambersBySlider(s); }),
         [this] { return wheel(1).camber; }, 3.5f},
        {"rear camber as is", bySlider(-2.25f, [](CustomizerPanel& p, engine::Slider* s) { p.SetRearCambersBySlider(s); }),
         [this] { return wheel(3).camber; }, -2.25f},
        {"gear shifting below its range", bySlider(0.2f, [](CustomizerPanel& p, engine::Slider* s) { p.SetGearShiftingThresholdBySlider(s); }),
         [this] { return car->gearShiftingThreshold(); }, 0.5f},
        {"gear shifting above its range", bySlider(1.0f, [](CustomizerPanel& p, engine::Slider* s) { p.SetGearShiftingThresholdBySlider(s); }),
         [this] { return car->gearShiftingThreshold(); }, 0.95f},
        {"clutch below its range", bySlider(0.05f, [](CustomizerPanel& p, engine::Slider* s) { p.SetClutchThresholdBySlider(s); }),
         [this] { return car->clutchThreshold(); }, 0.1f},
        {"clutch above its range", bySlider(0.95f, [](CustomizerPanel& p, engine::Slider* s) { p.SetClutchThresholdBySlider(s); }),
         [this] { return car->clutchThreshold(); }, 0.9f},
        {"front spring below its range", bySlider(5000, [](CustomizerPanel& p, engine::Slider* s) { p.SetFrontSuspensionsSpringForceBySlider(s); }),
         [this] { return wheel(1).springForce(); }, 10000},
        {"rear spring above its range", bySlider(200000, [](CustomizerPanel& p, engine::Slider* s) { p.SetRearSuspensionsSpringForceBySlider(s); }),
         [this] { return wheel(2).springForce(); }, 100000},
        {"front damper above its range", bySlider(20000, [](CustomizerPanel& p, engine::Slider* s) { p.SetFrontSuspensionsSpringDamperBySlider(s); }),
         [this] { return wheel(0).damperForce(); }, 10000},
        {"rear damper below its range", bySlider(500, [](CustomizerPanel& p, engine::Slider* s) { p.SetRearSuspensionsSpringDamperBySlider(s); }),
         [this] { return wheel(3).damperForce(); }, 1000},
        {"front suspension target stored as 1 - value",
         bySlider(0.3f, [](CustomizerPanel& p, engine::Slider* s) { p.SetFrontSuspensionTargetsBySlider(s); }),
         [this] { return wheel(0).suspensionTarget(); }, 0.7f},
        {"all suspension targets by a button", [this] { panel->SetAllSuspensionTargetsByButton(0.25f); },
         [this] { return wheel(3).suspensionTarget(); }, 0.75f},
        {"rear travel of 0 becomes 0.05", bySlider(0, [](CustomizerPanel& p, engine::Slider* s) { p.SetRearSuspensionDistancesBySlider(s); }),
         [this] { return wheel(2).suspensionDistance(); }, 0.05f},
        {"steering helper strength", bySlider(0.4f, [](CustomizerPanel& p, engine::Slider* s) { p.SetSHStrength(s); }),
         [this] { return car->steeringHelper ? car->steeringHelperAngularStrength : -1.0f; }, 0.4f},
        {"dropdown entry 0", byDropdown(0), drivetrain, static_cast<float>(Drivetrain::FrontWheel)},
        {"dropdown entry 2", byDropdown(2), drivetrain, static_cast<float>(Drivetrain::AllWheel)},
        {"dropdown entry 3 leaves the drivetrain", byDropdown(3), drivetrain, static_cast<float>(Drivetrain::RearWheel)},
    };
    // The rows run in order on the same car with no reset between them. The trace names the row in
    // a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.operate();
        EXPECT_NEAR(c.read(), c.expected, 1e-6f);
    }
}

TEST_F(CustomizerPanelTest, TextFieldsFallBackAndShowWhatTheCarTook) {
    struct Case {
        void (*operation)(CustomizerPanel&, engine::InputField*);
        const char* typed;
        const char* shown;
    };
    // Text that is not wholly a number gives the fallback of its field, 200 for speed and 2000 for
    // torque and brake, so 12abc is not read as 12. Spaces around a number are accepted. Numbers
    // out of range are limited: speed 1000 to 300, torque 100 to 500, brake -5 to 0.
    const Case cases[] = {
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumSpeedByInputField(f); }, "fast", "200"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumSpeedByInputField(f); }, "1000", "300"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumSpeedByInputField(f); }, " 120.5 ", "120.5"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumTorqueByInputField(f); }, "", "2000"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumTorqueByInputField(f); }, "100", "500"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumBrakeByInputField(f); }, "12abc", "2000"},
        {[](CustomizerPanel& p, engine::InputField* f) { p.SetMaximumBrakeByInputField(f); }, "-5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The field is both input and output: the operation reads the typed text and replaces it
        // with the value the car accepted.
        field->text = c.typed;
        c.operation(*panel, field);
        EXPECT_EQ(field->text, c.shown);
    }
    // The last row typed -5. This reads the car itself, to show that the 0 in the field is its
    // real value.
    EXPECT_EQ(car->maximumBrakeTorque(), 0.0f);
}

TEST_F(CustomizerPanelTest, SwitchesColoursWheelsAndMenus) {
    engine::Toggle& toggle = world.createObject("Toggle", ui).addComponent<engine::Toggle>();
    toggle.setIsOnWithoutNotify(true);
    // Both start off, so the toggle has to be what turns them on.
    car->turbo = car->esp = false;
    panel->SetTurboByToggle(&toggle);
    panel->SetESP(&toggle);
    EXPECT_TRUE(car->turbo && car->esp);
    toggle.setIsOnWithoutNotify(false);
    panel->SetTransmission(&toggle);
    EXPECT_FALSE(CarController::automaticGearbox) << "manual, for every car";
    // The gearbox mode is a static member shared by every car and outlives this test, so it is put
    // back.
    CarController::automaticGearbox = true;

    auto& picker = world.createObject("Picker", ui).addComponent<engine::ColorPicker>();
    // Green and blue keep the picker's initial 1, and an alpha of 2 is limited to 1. That gives
    // the expected 0.2, 1, 1, 1.
    picker.setRed(0.2f);
    picker.setAlpha(2.0f);
    panel->SetSmokeColorByColorPicker(&picker);
    EXPECT_EQ(car->wheelsSmokeColor, (Color{0.2f, 1, 1, 1}));

    auto& catalogue = world.createObject("Wheels").addComponent<WheelCatalogue>();
    for (const char* name : {"Rim0", "Rim1", "Rim2"}) {
        GameObject& model = world.createObject(name, &catalogue.gameObject());
        // The catalogue's models are kept inactive in the scene; the panel's choice is an index
        // into this list.
        model.setActive(false);
        catalogue.wheels.push_back(&model);
    }
    // Cutting 2.9 gives index 2, the last rim. Rounding would give 3, one past the end of the
    // list.
    slider->setValueWithoutNotify(2.9f);
    panel->ChangeWheelsBySlider(slider);
    ASSERT_NE(wheel(0).model.get(), nullptr);
    EXPECT_EQ(wheel(0).model->name(), "Rim2") << "2.9 cut toward zero";

    GameObject& menu = world.createObject("Menu", ui);
    // OpenMenu switches to the opposite state, so the first call hides the active menu and the
    // second shows it again.
    panel->OpenMenu(&menu);
    EXPECT_FALSE(menu.activeSelf());
    panel->OpenMenu(&menu);
    EXPECT_TRUE(menu.activeSelf());
}

TEST_F(CustomizerPanelTest, LoadingAndResettingRefreshTheFourSliders) {
    // The storage is local while the pointer to it is static, so the pointer is cleared at the end
    // of the test, before the storage is gone.
    MemoryTuningStorage storage;
    CarController::tuningStorage = &storage;
    car->setFrontCambers(2);
    car->setRearCambers(-1);
    car->setFrontSuspensionDistances(0.3f);
    car->setRearSuspensionDistances(0.25f);
    panel->SaveStats();
    // Puts the default tuning on the car after saving. Without it the car would still hold the
    // saved values, and the checks could not tell whether loading brought them back.
    car->applyTuning(CarTuning{});
    panel->LoadStats();
    // The test never sets these sliders itself. Their values come from the refresh that follows
    // loading.
    EXPECT_FLOAT_EQ(frontCamber->value(), 2);
    EXPECT_FLOAT_EQ(rearCamber->value(), -1);
    EXPECT_FLOAT_EQ(frontTravel->value(), 0.3f);
    EXPECT_FLOAT_EQ(rearTravel->value(), 0.25f);

    // The factory set-up is the selected car of the scene's vehicle selection.
    GameObject& factoryCar = *world.instantiate(car->gameObject());
    auto* factory = factoryCar.getComponent<CarController>();
    factory->isPlayer = false;
    factoryCar.setActive(false);
    // Switching the car off and on makes it register as the player car again, in case the copy
    // took that place when it was created. The assertion below confirms it before the test relies
    // on it.
    car->gameObject().setActive(false);
    car->gameObject().setActive(true);
    ASSERT_EQ(CarController::playerCar(), car);
    auto& selection = world.createObject("Selection").addComponent<CarSelection>();
    selection.cars = {factory};
    // The factory car gets the default tuning with one value changed. After the reset, -4 shows
    // that the values came from this car, and the rear travel of 0.2 shows that the loaded 0.25
    // was replaced too.
    factory->applyTuning(CarTuning{});
    factory->setFrontCambers(-4);
    panel->ResetStats();
    EXPECT_FLOAT_EQ(frontCamber->value(), -4);
    EXPECT_FLOAT_EQ(rearTravel->value(), 0.2f);
    CarController::tuningStorage = nullptr;
}

TEST_F(CustomizerPanelTest, WithoutAPlayerCarNothingChanges) {
    // A car that is switched off no longer counts as the player car, which is how the panel is
    // left without one.
    car->gameObject().setActive(false);
    ASSERT_EQ(CarController::playerCar(), nullptr);
    // A value unlike any the car was given, so a refresh that wrote to the slider would be
    // noticed.
    frontCamber->setValueWithoutNotify(7);
    panel->CheckUIs();
    panel->SetCustomizationMode(true);
    EXPECT_EQ(frontCamber->value(), 7);
    // Capture starts after the two calls above, so the two messages counted at the end belong to
    // the slider and the text field operations, one each.
    engine::LogCapture log;
    slider->setValueWithoutNotify(0.7f);
    panel->SetGearShiftingThresholdBySlider(slider);
    field->text = "150";
    panel->SetMaximumSpeedByInputField(field);
    EXPECT_EQ(field->text, "150");
    EXPECT_EQ(log.count("No player car"), 2);
}

TEST_F(CustomizerPanelTest, CustomisationModeStopsDrivingAndRefreshes) {
    // Set on the car directly and not through the panel, so the slider can show 1.5 only if
    // entering the mode refreshes it.
    car->setFrontCambers(1.5f);
    panel->SetCustomizationMode(true);
    EXPECT_TRUE(car->customizationMode());
    EXPECT_FLOAT_EQ(frontCamber->value(), 1.5f);
    // Turned on while customising, to show that leaving the mode ends the smoke preview as well.
    car->previewSmoke = true;
    panel->SetCustomizationMode(false);
    EXPECT_FALSE(car->customizationMode());
    EXPECT_FALSE(car->previewSmoke);
    // The second argument is returned when the text is not a number. No panel object is needed for
    // the call.
    EXPECT_FLOAT_EQ(CustomizerPanel::StringToFloat("abc", 200), 200);
}

}  // namespace

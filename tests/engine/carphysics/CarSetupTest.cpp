// Set-up of a car without driving it: the camber rule, tuning save / load / clamps / factory
// reset, the wheel catalogue and what the registry exposes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CarTestSupport.h"
#include "engine/carphysics/CarSelection.h"
#include "engine/carphysics/WheelCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace carphysics_test {
namespace {

using SetupTest = CarWorld;

// Turning the x axis by an angle a about z gives (cos a, sin a, 0), so atan2 returns a with its
// sign. A pure yaw leaves y at zero and reads as no tilt, which the per-frame camber test relies
// on.
float tiltOf(const Transform& t) {
    // Rotation about local z only: recover the signed angle.
    const glm::vec3 right = t.localRotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}

// The side is taken from the sign of the wheel's local x. A wheel at exactly 0 counts with the
// left ones, so 3 degrees of camber become -3 there.
TEST(CamberRule, RightWheelsTiltPlusAndLeftOrCentreMinus) {
    World world;
    struct Case {
        float x;
        float expected;
    };
    for (const Case c : {Case{0.8f, 3.0f}, Case{-0.8f, -3.0f}, Case{0.0f, -3.0f}}) {
        GameObject& wheel = world.createObject("Wheel");
        wheel.transform().setLocalPosition(glm::vec3(c.x, 0.0f, 1.2f));
        // The wheel starts with a rotation about three axes, so a rule that added camber to the
        // present rotation would fail.
        wheel.transform().setLocalEulerAngles(glm::vec3(40.0f, 10.0f, 5.0f));
        CarWheel::applyCamber(wheel.transform(), 3.0f);
        EXPECT_NEAR(tiltOf(wheel.transform()), c.expected, 1e-4f) << "x = " << c.x;
        // A turn about z leaves the z axis where it is. A leftover pitch of 40 degrees would pull
        // forward.z down to about 0.77.
        const glm::vec3 forward = wheel.transform().localRotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.z, 1.0f, 1e-6f) << "nothing of the earlier rotation remains";
    }
}

// The camber set in the start hook has to reach the transforms, survive an outside change of
// rotation, and stop being applied once the controller is disabled.
TEST_F(SetupTest, WheelsHoldTheirCamberEveryFrameWhileTheCarRuns) {
    int starts = 0;
    // The hook is static and holds a reference to the local counter, so no wheel may start after
    // this body returns. CarWorld::SetUp clears it for the next test.
    CarWheel::onWheelStart = [&starts](CarWheel& w) {
        ++starts;
        w.camber = 2.0f;
    };
    // Two separate steps show that the hook fires once per wheel: the count is still 4 after the
    // second, not 8.
    step(0.02f);
    step(0.02f);
    EXPECT_EQ(starts, 4);
    const auto w = car->wheels();
    EXPECT_NEAR(tiltOf(w[0]->transform()), -2.0f, 1e-4f) << "front left";
    EXPECT_NEAR(tiltOf(w[1]->transform()), 2.0f, 1e-4f) << "front right";
    // This replaces the whole rotation, so the tilt would read 0 if the wheel were left alone.
    // Reading 2 again proves the camber was written anew.
    w[3]->transform().setLocalEulerAngles(glm::vec3(0, 30, 0));
    step(0.02f);
    EXPECT_NEAR(tiltOf(w[3]->transform()), 2.0f, 1e-4f) << "re-applied the next frame";

    // Just the controller component is switched off. The wheel objects stay active, so the test
    // shows that holding the camber depends on the controller.
    car->setEnabled(false);
    w[3]->transform().setLocalEulerAngles(glm::vec3(0, 0, 0));
    step(0.02f);
    EXPECT_NEAR(tiltOf(w[3]->transform()), 0.0f, 1e-4f) << "not held while the controller is off";
}

// A full round trip: set, save, inspect the raw keys, reset, load, compare. The key names are
// checked literally because renaming one would orphan tunings that are already stored.
TEST_F(SetupTest, TuningSavesUnderTheCarNameAndLoadsBack) {
    // The controller holds a plain pointer to this local store, so it has to outlive each save and
    // load made through it.
    MemoryTuningStorage storage;
    CarController::tuningStorage = &storage;
    // The values lie inside the setters' ranges, so they come back exactly. Those the template
    // test pins also differ from the template, such as 180 against 200 for speed, so a load that
    // did nothing would be noticed.
    car->setFrontCambers(3.0f);
    car->setRearCambers(-1.5f);
    car->setFrontSuspensionDistances(0.25f);
    car->setRearSpringForce(42000.0f);
    car->setFrontDamperForce(5000.0f);
    car->setMaximumSpeed(180.0f);
    car->setMaximumTorque(3000.0f);
    car->setMaximumBrakeTorque(2500.0f);
    car->setGearShiftingThreshold(0.7f);
    car->setClutchThreshold(0.4f);
    car->setDrivetrain(Drivetrain::AllWheel);
    car->esp = true;
    car->turbo = true;
    car->nos = false;
    car->wheelsSmokeColor = Color{0.2f, 0.4f, 0.6f, 1.0f};
    const CarTuning saved = car->tuning();
    ASSERT_TRUE(car->saveTuning());

    // std::get checks the stored type as well as the value: it throws if the speed was saved as
    // anything but a float, and at() throws if the key is missing.
    EXPECT_EQ(std::get<float>(storage.values.at("Car_MaximumSpeed")), 180.0f);
    EXPECT_EQ(std::get<float>(storage.values.at("Car_FrontCamber")), 3.0f);
    EXPECT_EQ(std::get<float>(storage.values.at("Car_ClutchingThreshold")), 0.4f);
    EXPECT_EQ(std::get<std::string>(storage.values.at("Car_DrivetrainMode")), "AWD");
    EXPECT_EQ(std::get<std::int32_t>(storage.values.at("CarNOS")), 0) << "flags without the underscore";
    EXPECT_EQ(std::get<std::int32_t>(storage.values.at("CarTurbo")), 1);
    EXPECT_EQ(std::get<std::int32_t>(storage.values.at("Car_ESP")), 1);
    EXPECT_TRUE(storage.hasKey("Car_WheelsSmokeColor"));
    EXPECT_TRUE(storage.hasKey("CarSteeringSensitivity"));

    // Without this reset the car would still hold the saved values and the load would prove
    // nothing. The assertion after it confirms that the speed really moved away from 180.
    car->resetTuningToFactory();
    ASSERT_NE(car->maximumSpeed(), 180.0f);
    ASSERT_TRUE(car->loadTuning());
    const CarTuning loaded = car->tuning();
    EXPECT_EQ(loaded.frontCamber, 3.0f);
    EXPECT_EQ(loaded.rearCamber, -1.5f);
    // CarTuning carries one camber per axle, so the second front wheel is read directly to show
    // that both were set.
    EXPECT_EQ(car->wheels()[1]->camber, 3.0f) << "both front wheels";
    EXPECT_EQ(loaded.frontSuspensionDistance, 0.25f);
    EXPECT_EQ(loaded.rearSpring, 42000.0f);
    EXPECT_EQ(loaded.frontDamper, 5000.0f);
    EXPECT_EQ(loaded.maximumSpeed, 180.0f);
    EXPECT_EQ(loaded.maximumTorque, 3000.0f);
    EXPECT_EQ(loaded.maximumBrakeTorque, 2500.0f);
    EXPECT_EQ(loaded.gearShiftingThreshold, 0.7f);
    EXPECT_EQ(loaded.clutchThreshold, 0.4f);
    EXPECT_EQ(loaded.drivetrain, Drivetrain::AllWheel);
    EXPECT_TRUE(loaded.esp);
    EXPECT_TRUE(loaded.turbo);
    EXPECT_FALSE(loaded.nos);
    EXPECT_EQ(loaded.wheelsSmokeColor, saved.wheelsSmokeColor);
}

// Each stored entry is bad in its own way. Unreadable ones leave the car's value alone, readable
// ones out of range are clamped, and the load as a whole still succeeds.
TEST_F(SetupTest, LoadKeepsValuesWhereTheStoreHasNothingUsable) {
    MemoryTuningStorage storage;
    CarController::tuningStorage = &storage;
    // A string sits where a float is asked for, so MemoryTuningStorage hands back the caller's
    // fallback.
    storage.setString("Car_MaximumSpeed", "fast");
    // This one has the right type but names no drivetrain, so the rejection has to come from the
    // car's own parsing, as with the unclosed colour array below.
    storage.setString("Car_DrivetrainMode", "XWD");
    storage.setString("Car_HeadlightsColor", "[1, 2");
    // These two are valid floats and are taken, then limited: 999999 becomes 50000, and a travel
    // of -2 becomes 0.05.
    storage.setFloat("Car_MaximumTorque", 999999.0f);
    storage.setFloat("Car_FrontSuspensionsDistance", -2.0f);
    const CarTuning before = car->tuning();
    ASSERT_TRUE(car->loadTuning());
    EXPECT_EQ(car->maximumSpeed(), before.maximumSpeed);
    EXPECT_EQ(car->drivetrain(), before.drivetrain);
    EXPECT_EQ(car->headlightsColor, before.headlightsColor);
    EXPECT_EQ(car->maximumTorque(), 50000.0f) << "stored values pass the clamps too";
    EXPECT_EQ(car->wheels()[0]->suspensionDistance(), 0.05f);
    // No key was stored for the rear travel, so it must keep its value even though the front one
    // changed.
    EXPECT_EQ(car->wheels()[2]->suspensionDistance(), before.rearSuspensionDistance);

    // With no store a save reports failure and logs the reason instead of dereferencing the null
    // pointer.
    CarController::tuningStorage = nullptr;
    LogCapture log;
    EXPECT_FALSE(car->saveTuning());
    EXPECT_TRUE(log.contains("no tuning storage"));
}

// Each row writes one value through a setter and reads it back through the matching getter.
TEST_F(SetupTest, SettersKeepTheirRanges) {
    struct Case {
        const char* what;
        std::function<void(float)> set;
        std::function<float()> get;
        float in;
        float out;
    };
    // The wheel is looked up on each call, so the getters read its current state.
    auto front = [this] { return car->wheels()[0]; };
    const std::vector<Case> cases = {
        {"max speed high", [&](float v) { car->setMaximumSpeed(v); }, [&] { return car->maximumSpeed(); }, 1000, 300},
        {"max speed low", [&](float v) { car->setMaximumSpeed(v); }, [&] { return car->maximumSpeed(); }, 1, 10},
        {"max speed inside", [&](float v) { car->setMaximumSpeed(v); }, [&] { return car->maximumSpeed(); }, 150, 150},
        {"torque low", [&](float v) { car->setMaximumTorque(v); }, [&] { return car->maximumTorque(); }, 100, 500},
        {"torque high", [&](float v) { car->setMaximumTorque(v); }, [&] { return car->maximumTorque(); }, 1e6f, 50000},
        {"brake negative", [&](float v) { car->setMaximumBrakeTorque(v); }, [&] { return car->maximumBrakeTorque(); }, -5, 0},
        {"brake high", [&](float v) { car->setMaximumBrakeTorque(v); }, [&] { return car->maximumBrakeTorque(); }, 60000, 50000},
        {"shift low", [&](float v) { car->setGearShiftingThreshold(v); }, [&] { return car->gearShiftingThreshold(); }, 0.2f, 0.5f},
        {"shift high", [&](float v) { car->setGearShiftingThreshold(v); }, [&] { return car->gearShiftingThreshold(); }, 1.0f, 0.95f},
        {"clutch low", [&](float v) { car->setClutchThreshold(v); }, [&] { return car->clutchThreshold(); }, 0.0f, 0.1f},
        {"clutch high", [&](float v) { car->setClutchThreshold(v); }, [&] { return car->clutchThreshold(); }, 2.0f, 0.9f},
        {"travel zero", [&](float v) { car->setFrontSuspensionDistances(v); }, [&] { return front()->suspensionDistance(); }, 0, 0.05f},
        {"travel negative", [&](float v) { car->setFrontSuspensionDistances(v); }, [&] { return front()->suspensionDistance(); }, -1, 0.05f},
        {"travel inside", [&](float v) { car->setFrontSuspensionDistances(v); }, [&] { return front()->suspensionDistance(); }, 0.3f, 0.3f},
        {"target stored as 1 - value", [&](float v) { car->setFrontSuspensionTargets(v); }, [&] { return front()->suspensionTarget(); }, 0.3f, 0.7f},
        {"all targets", [&](float v) { car->setAllSuspensionTargets(v); }, [&] { return car->wheels()[3]->suspensionTarget(); }, 0.9f, 0.1f},
    };
    // The rows run in order on one car and their effects stay. After the three speed rows the
    // maximum speed is therefore 150, which the check below starts from.
    for (const Case& c : cases) {
        c.set(c.in);
        EXPECT_NEAR(c.get(), c.out, 1e-5f) << c.what;
    }
    const float speed = car->maximumSpeed();
    // Comparisons with NaN are false, so an ordinary clamp would let it through. The setter has to
    // turn it away before clamping.
    car->setMaximumSpeed(std::nanf(""));
    EXPECT_EQ(car->maximumSpeed(), speed) << "not a number changes nothing";
    // One strength switches the helper on and feeds both its linear and its angular part.
    car->setSteeringHelperStrength(0.6f);
    EXPECT_TRUE(car->steeringHelper);
    EXPECT_EQ(car->steeringHelperLinearStrength, 0.6f);
    EXPECT_EQ(car->steeringHelperAngularStrength, 0.6f);
}

// A reset has two sources: the car picked by a CarSelection in the world, or the values this car
// started with when there is no usable pick. Both are tried, the second one twice.
TEST_F(SetupTest, ResetToFactoryTakesTheSelectedCarElseItsOwnStart) {
    const CarTuning start = car->tuning();
    car->setMaximumSpeed(99.0f);
    car->setFrontCambers(4.0f);
    car->resetTuningToFactory();
    EXPECT_EQ(car->maximumSpeed(), start.maximumSpeed);
    EXPECT_EQ(car->wheels()[0]->camber, start.frontCamber);

    // A factory car (inactive, as a template) chosen by a CarSelection.
    GameObject* factory = world.instantiate(*world.find("Car"));
    factory->setName("FactoryCar");
    auto* factoryCar = factory->getComponent<CarController>();
    // The copy gives up the player role, so that the car under test keeps it.
    factoryCar->isPlayer = false;
    // The copy is tuned after it is switched off, so the reset has to read its values from an
    // inactive object.
    factory->setActive(false);
    factoryCar->setMaximumSpeed(123.0f);
    factoryCar->setDrivetrain(Drivetrain::FrontWheel);
    auto& selection = world.createObject("Selection").addComponent<CarSelection>();
    // The empty first entry still counts as a position, so index 1 is the factory car.
    selection.cars = {nullptr, factoryCar};
    selection.selectedIndex = 1;
    car->resetTuningToFactory();
    EXPECT_EQ(car->maximumSpeed(), 123.0f);
    EXPECT_EQ(car->drivetrain(), Drivetrain::FrontWheel);

    // The list has two entries, so 7 picks nothing. The car returns from 123 to its own start
    // speed and the log mentions the call.
    selection.selectedIndex = 7;
    LogCapture log;
    car->resetTuningToFactory();
    EXPECT_EQ(car->maximumSpeed(), start.maximumSpeed) << "an index outside the list: the car's own start";
    EXPECT_TRUE(log.contains("resetTuningToFactory"));
}

// A valid index replaces the model on each wheel. An invalid one is logged and leaves the fitted
// models in place.
TEST_F(SetupTest, WheelCatalogueFitsTheChosenModel) {
    GameObject& catalogueObject = world.createObject("Catalogue");
    auto& catalogue = catalogueObject.addComponent<WheelCatalogue>();
    GameObject& sport = world.createObject("Sport", &catalogueObject);
    GameObject& classic = world.createObject("Classic", &catalogueObject);
    // The catalogue models are kept inactive as patterns, yet the fitted copies have to be active
    // in the hierarchy, so fitting must switch them on.
    sport.setActive(false);
    classic.setActive(false);
    catalogue.wheels = {&sport, &classic};
    car->changeWheels(1);
    // The child count is read after a frame has passed, which leaves room for the old model to be
    // removed at the end of that frame.
    world.frame(0.02f);
    for (CarWheel* w : car->wheels()) {
        ASSERT_NE(w->model.get(), nullptr);
        EXPECT_EQ(w->model->name(), "Classic");
        EXPECT_TRUE(w->model->activeInHierarchy());
        EXPECT_EQ(w->model->transform().parent(), &w->transform());
        EXPECT_EQ(w->transform().childCount(), 1) << "the old model is gone";
    }
    LogCapture log;
    // With two models the valid indices are 0 and 1, so 2 is the first one past the end.
    car->changeWheels(2);
    EXPECT_TRUE(log.contains("no wheel model at catalogue index 2"));
    EXPECT_EQ(car->wheels()[0]->model->name(), "Classic");
}

// Being the player car depends on the object being active at the time of the call, so switching it
// back on restores the role without further set-up.
TEST_F(SetupTest, AnInactiveCarIsNoPlayerCarAndCallsForOneAreLoggedAndIgnored) {
    EXPECT_EQ(CarController::playerCar(), car);
    car->gameObject().setActive(false);
    LogCapture log;
    // The argument names the call being attempted. It goes into the log line, and the null result
    // tells the caller to drop the request.
    EXPECT_EQ(CarController::playerCarFor("SetABS"), nullptr);
    EXPECT_TRUE(log.contains("No player car: SetABS ignored"));
    car->gameObject().setActive(true);
    EXPECT_EQ(CarController::playerCar(), car);
}

// These figures come from the scene data, and other tests lean on them, for example when they
// count on 180 differing from the template's speed.
TEST_F(SetupTest, TemplateCarriesItsTuningAsData) {
    EXPECT_EQ(car->maximumSpeed(), 200.0f);
    EXPECT_EQ(car->maximumTorque(), 2500.0f);
    EXPECT_EQ(car->drivetrain(), Drivetrain::RearWheel);
    EXPECT_EQ(body->mass(), 1350.0f);
    // The order of the wheels is part of the contract: 0 and 1 are the front left and right, 2 and
    // 3 the rear left and right. Other tests index them directly.
    const auto w = car->wheels();
    EXPECT_EQ(w[0]->gameObject().name(), "FrontLeft");
    EXPECT_EQ(w[3]->gameObject().name(), "RearRight");
    EXPECT_NEAR(w[0]->transform().localPosition().z - w[2]->transform().localPosition().z, 2.5f, 1e-6f) << "wheelbase";

    // Fields and methods are looked up here by string, so renaming one in the class description
    // breaks its users without a compile error. This list catches that.
    const ClassDesc* desc = ClassRegistry::instance().find("CarController");
    ASSERT_NE(desc, nullptr);
    for (const char* field : {"maximumSpeed", "maximumTorque", "maximumBrakeTorque", "gearShiftingThreshold",
                              "clutchThreshold", "drivetrain", "abs", "esp", "tcs", "nos", "repairNow"})
        EXPECT_NE(desc->findField(field), nullptr) << field;
    for (const char* method : {"resetCar", "requestRepair", "setCustomizationMode", "saveTuning", "loadTuning",
                               "resetTuningToFactory", "changeWheels"})
        EXPECT_NE(desc->findMethod(method), nullptr) << method;
    EXPECT_NE(desc->findStaticField("handlingPreset"), nullptr);
    EXPECT_NE(desc->findStaticField("mobileControlScheme"), nullptr);
    EXPECT_NE(ClassRegistry::instance().find("CarCamera")->findMethod("setCinematicMode"), nullptr);

    // Setting a field needs a context for object references, but a number has none to resolve. The
    // stub fails each lookup with an error text, so an unexpected one would show up.
    struct NoRefs : RefContext {
        GameObject* resolve(std::string_view, std::string& error) const override { return error = "none", nullptr; }
        std::string pathOf(const GameObject&) const override { return {}; }
    };
    std::string error;
    const FieldDesc* maxSpeed = desc->findField("maximumSpeed");
    // 900 goes in through the reflected field rather than by calling the setter, and must still
    // end at the upper limit of 300.
    ASSERT_TRUE(maxSpeed->set(*car, Json(900.0), NoRefs{}, error)) << error;
    EXPECT_EQ(car->maximumSpeed(), 300.0f) << "scene data passes the same clamps";
}

}  // namespace
}  // namespace carphysics_test

// The car on flat ground: suspension, engine, brakes, speed limit, tyre slip under the two
// handling presets, counter-steering, reset, customisation mode, damage and the camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CarTestSupport.h"
#include "engine/carphysics/CarCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace carphysics_test {
namespace {

using DrivingTest = CarWorld;

TEST_F(DrivingTest, SettlesOnItsSuspensionAtRest) {
    step(2.0f);
    for (CarWheel* w : car->wheels()) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();
        // The suspension holds the car at its target: half of the 0.2 m travel.
        EXPECT_NEAR(w->compression(), 0.1f, 0.02f) << w->gameObject().name();
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider, world.find("Ground"));
        // At rest the four wheels share the weight: 1350 * 9.81 / 4 is about 3311 N each. The
        // tolerance allows for an uneven split between them.
        EXPECT_NEAR(hit.force, 1350.0f * 9.81f / 4.0f, 600.0f);
    }
    EXPECT_LT(car->speed(), 0.1f);
    EXPECT_NEAR(car->transform().position().y, 0.44f, 0.03f) << "wheel radius + the extended part of the travel";
}

class DrivetrainTest : public CarWorld, public ::testing::WithParamInterface<Drivetrain> {};

TEST_P(DrivetrainTest, ReachesThirtyAndStopsUnderTheBrake) {
    car->setDrivetrain(GetParam());
    step(1.0f);
    drive(1.0f);
    // speed() is in km/h, so 30 is about 8.3 m/s. Reaching it within 1 to 5 seconds means an
    // average acceleration between roughly 1.7 and 8.3 m/s². A result that is not positive is
    // taken as never having got there.
    const float toThirty = stepUntil(10.0f, [&] { return car->speed() >= 30.0f; });
    ASSERT_GT(toThirty, 0.0f) << "speed after 10 s: " << car->speed();
    EXPECT_LT(toThirty, 5.0f);
    EXPECT_GT(toThirty, 1.0f) << "a 1350 kg car does not jump to 30 km/h";
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f) << "drives straight";

    const float brakeFrom = car->transform().position().z;
    drive(0.0f, 0.0f, 1.0f);
    const float toStop = stepUntil(5.0f, [&] { return car->speed() < 0.5f; });
    ASSERT_GT(toStop, 0.0f) << "speed after 5 s of braking: " << car->speed();
    // The car drives along +z, so the difference in z is the distance. From about 8.3 m/s, 3 m
    // would need a deceleration near 11.6 m/s² and 9 m one near 3.9 m/s².
    const float stoppingDistance = car->transform().position().z - brakeFrom;
    EXPECT_GT(stoppingDistance, 3.0f) << "tyres, not a wall, stop the car";
    EXPECT_LT(stoppingDistance, 9.0f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrivetrainTest,
                         ::testing::Values(Drivetrain::FrontWheel, Drivetrain::RearWheel, Drivetrain::AllWheel));

TEST_F(DrivingTest, NeverExceedsItsMaximumSpeed) {
    car->setMaximumSpeed(80.0f);
    car->nos = true;
    step(1.0f);
    CarInputs in;
    in.throttle = 1.0f;
    in.nitro = true;
    car->setInputs(in);
    float fastest = 0.0f;
    for (int i = 0; i < 1500; ++i) {
        world.frame(0.02f);
        // The speed is taken from the body itself and converted from m/s to km/h, so the limit is
        // checked on the real motion and not on the value the car reports. 1500 frames of 0.02 s
        // give it 30 seconds to get there.
        fastest = std::max(fastest, glm::length(body->velocity()) * 3.6f);
    }
    EXPECT_LE(fastest, 80.0f + 0.05f);
    EXPECT_GT(car->speed(), 79.0f) << "the limit is reached, not undershot";
}

TEST_F(DrivingTest, TemplateTopSpeedIsItsMaximumSpeed) {
    step(1.0f);
    drive(1.0f);
    float fastest = 0.0f;
    // -1 means 100 km/h has not been reached yet, so only the first frame at or above it sets the
    // time: i = 349 gives 350 * 0.02 = 7 s. If it is never reached, -1 fails the lower bound
    // below.
    float toHundred = -1.0f;
    for (int i = 0; i < 3000; ++i) {
        world.frame(0.02f);
        fastest = std::max(fastest, car->speed());
        if (toHundred < 0.0f && car->speed() >= 100.0f) toHundred = (i + 1) * 0.02f;
    }
    EXPECT_NEAR(fastest, 200.0f, 0.5f);
    EXPECT_GT(toHundred, 5.0f);
    EXPECT_LT(toHundred, 14.0f);
    EXPECT_EQ(car->gear(), 4) << "top gear";
}

/// Full steer at 60 km/h for two seconds; the largest |sideways slip| of the rear right tyre
/// as the drift sampling sees it, and whether the car was flagged drifting.
struct Slide {
    float rearSlip = 0.0f;
    bool flaggedDrifting = false;
};

Slide fullSteerAtSpeed(World& world, CarController& car) {
    Slide slide;
    // The hook is static, so it is installed for the run and taken out again at the end. It sets
    // the drifting flag itself from the slip, with 0.25 as the threshold, and a wheel off the
    // ground counts as no slip.
    CarController::afterSpeedUpdate = [&slide](CarController& c) {
        WheelHit hit;
        const float slip = c.wheels()[3]->getGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
        c.setDrifting(std::fabs(slip) > 0.25f);
        slide.flaggedDrifting |= c.drifting();
        slide.rearSlip = std::max(slide.rearSlip, std::fabs(slip));
    };
    CarInputs in;
    in.throttle = 1.0f;
    car.setInputs(in);
    for (int i = 0; i < 1000 && car.speed() < 60.0f; ++i) world.frame(0.02f);
    // Slip from the run-up to 60 km/h is dropped, so the result covers the steering phase alone.
    // The hook refers to this same object and goes on filling it after the assignment.
    slide = {};
    in.steer = 1.0f;
    car.setInputs(in);
    for (int i = 0; i < 100; ++i) world.frame(0.02f);
    CarController::afterSpeedUpdate = nullptr;  // it refers to this frame's slide
    return slide;
}

TEST_F(DrivingTest, DriftPresetLetsTheRearSlideWhereStandardGrips) {
    step(1.0f);
    CarController::handlingPreset = HandlingPreset::Standard;
    const Slide grip = fullSteerAtSpeed(world, *car);
    EXPECT_LT(grip.rearSlip, 0.15f);
    EXPECT_FALSE(grip.flaggedDrifting);

    // The second run has to start like the first: the reset clears motion and inputs, the teleport
    // puts the car back at the origin facing +z, and one second lets it settle before the preset
    // changes.
    car->resetCar();
    body->teleport(glm::vec3(0.0f, 0.5f, 0.0f), glm::quat(1, 0, 0, 0));
    step(1.0f);
    CarController::handlingPreset = HandlingPreset::Drift;
    const Slide drift = fullSteerAtSpeed(world, *car);
    EXPECT_GT(drift.rearSlip, 0.25f);
    EXPECT_TRUE(drift.flaggedDrifting);
}

TEST_F(DrivingTest, CounterSteeringAddsDriftAngleTimesSensitivity) {
    float sensitivity = 0.5f;
    // The reader refers to the local variable, so assigning to that variable is enough to change
    // the sensitivity for the next step.
    CarController::counterSteeringSensitivity = [&sensitivity] { return sensitivity; };
    // The drift angle is fixed at 0.3, so the sums can be worked out: 0.2 + 0.3 * 0.5 = 0.35, then
    // 0.2 + 0.3 * 4 = 1.4, which is clamped to 1. With no reader it is 0.2 + 0.3 = 0.5.
    CarController::afterSpeedUpdate = [](CarController& c) { c.setDriftAngle(0.3f); };
    step(0.5f);
    drive(0.0f, 0.2f);
    step(0.04f);
    EXPECT_NEAR(car->steerInput(), 0.2f + 0.3f * 0.5f, 1e-5f);
    sensitivity = 4.0f;
    step(0.04f);
    EXPECT_FLOAT_EQ(car->steerInput(), 1.0f) << "clamped to full lock";
    car->counterSteering = false;
    step(0.04f);
    EXPECT_FLOAT_EQ(car->steerInput(), 0.2f);
    CarController::counterSteeringSensitivity = nullptr;
    car->counterSteering = true;
    step(0.04f);
    EXPECT_NEAR(car->steerInput(), 0.5f, 1e-5f) << "no reader: sensitivity 1";
}

TEST_F(DrivingTest, KinematicCarStaysPut) {
    step(1.0f);
    body->setKinematic(true);
    const glm::vec3 start = car->transform().position();
    drive(1.0f, 1.0f);
    step(3.0f);
    // The comparison is exact on purpose: a kinematic body must not be moved at all, not even by
    // rounding.
    EXPECT_EQ(car->transform().position(), start);
    EXPECT_EQ(car->speed(), 0.0f);
    for (CarWheel* w : car->wheels()) EXPECT_FALSE(w->isGrounded());
}

TEST_F(DrivingTest, ResetLeavesNoMotionAndNoInputs) {
    step(1.0f);
    drive(1.0f, 0.5f);
    step(3.0f);
    // Without real speed beforehand, the zeros checked after the reset would prove nothing.
    ASSERT_GT(car->speed(), 20.0f);
    car->resetCar();
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(car->effectiveInputs().throttle, 0.0f);
    EXPECT_EQ(car->effectiveInputs().steer, 0.0f);
    EXPECT_EQ(car->gear(), 0);
    step(1.0f);
    EXPECT_LT(car->speed(), 1.0f) << "the old throttle is gone";
}

TEST_F(DrivingTest, CustomisationModeCannotBeDriven) {
    auto& camera = *world.find("VehicleCamera")->getComponent<CarCamera>();
    // The camera is put into another mode first, so that finding Chase afterwards shows
    // customisation mode switched it.
    camera.setCinematicMode();
    step(1.0f);
    car->setCustomizationMode(true);
    EXPECT_EQ(camera.mode, CarCameraMode::Chase);
    drive(1.0f);
    step(2.0f);
    EXPECT_LT(car->speed(), 0.5f);
    car->previewExhaustFlame = true;
    car->setCustomizationMode(false);
    EXPECT_FALSE(car->previewExhaustFlame) << "leaving customisation stops the previews";
    // No new inputs are given here. The throttle set during customisation is still held and takes
    // effect once the mode ends.
    step(2.0f);
    EXPECT_GT(car->speed(), 10.0f);
}

TEST_F(DrivingTest, OnlyTheChosenMobileSchemeDrives) {
    CarController::mobileControlScheme = MobileControlScheme::Tilt;
    CarInputs touch;
    touch.throttle = 1.0f;
    car->setMobileInputs(MobileControlScheme::TouchButtons, touch);
    EXPECT_EQ(car->effectiveInputs().throttle, 0.0f);
    CarInputs tilt;
    tilt.steer = -0.4f;
    car->setMobileInputs(MobileControlScheme::Tilt, tilt);
    EXPECT_FLOAT_EQ(car->effectiveInputs().steer, -0.4f);
    // Inputs are stored per scheme, even while another one is chosen. Switching brings back the
    // touch throttle given earlier, and the steer is 0 because the tilt value is not mixed in.
    CarController::mobileControlScheme = MobileControlScheme::TouchButtons;
    EXPECT_EQ(car->effectiveInputs().throttle, 1.0f);
    EXPECT_EQ(car->effectiveInputs().steer, 0.0f);
}

TEST_F(DrivingTest, HittingTheWallDamagesAndRepairRestores) {
    // Starting at z = 120 leaves the car less than 30 m of run-up to the wall.
    body->teleport(glm::vec3(60.0f, 0.5f, 120.0f), glm::quat(1, 0, 0, 0));
    step(0.5f);
    drive(1.0f);
    ASSERT_GT(stepUntil(10.0f, [&] { return car->damage() > 0.0f; }), 0.0f) << "never hit the wall";
    EXPECT_LT(car->transform().position().z, 150.0f) << "stopped by the wall";
    car->requestRepair();
    // A repair request is carried out by the next step, which also clears the repairNow flag.
    step(0.02f);
    EXPECT_EQ(car->damage(), 0.0f);
    EXPECT_FALSE(car->repairNow);
}

TEST_F(DrivingTest, ChaseCameraSitsBehindAndCinematicCircles) {
    GameObject& rig = world.createObject("CameraRig");
    auto& camera = rig.addComponent<CarCamera>();
    step(1.0f);
    const glm::vec3 carPos = car->transform().position();
    // The car still faces +z after settling, so behind it means a smaller z.
    EXPECT_NEAR(rig.transform().position().z, carPos.z - camera.distance, 0.1f);
    EXPECT_NEAR(rig.transform().position().y, carPos.y + camera.height, 0.1f);
    EXPECT_GT(glm::dot(rig.transform().forward(), car->transform().forward()), 0.9f) << "looks the car's way";
    camera.setCinematicMode();
    step(1.0f);
    const glm::vec3 offset = rig.transform().position() - car->transform().position();
    // The radius is measured in the ground plane; the camera's height would otherwise lengthen the
    // offset.
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), camera.cinematicRadius, 0.1f);
    const glm::vec3 toCar = glm::normalize(car->transform().position() - rig.transform().position());
    EXPECT_GT(glm::dot(rig.transform().forward(), toCar), 0.95f) << "looks at the car";
}

}  // namespace
}  // namespace carphysics_test

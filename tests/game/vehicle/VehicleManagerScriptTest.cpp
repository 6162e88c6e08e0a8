// The level set-up activates the stored car; the wheel start-up gives its wheels the stored
// camber, which the package holds by the camber rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/Log.h"
#include "game/state/Keys.h"
#include "tests/support/CityFixture.h"

namespace city_test {
namespace {

using game::VehicleManagerScript;
namespace keys = game::keys;

using VehicleManagerScriptTest = CityFixture;

// Both a missing number and a number that names no car end at car 0, so the log count is what
// tells them apart: 14 and -1 leave one line each, a missing number none.
TEST_F(VehicleManagerScriptTest, ActivatesOnlyTheStoredCarAndFallsBackToCarZero) {
    struct Case {
        std::optional<int> stored;
        int expected;
        bool logged;
    };
    const Case cases[] = {{std::nullopt, 0, false}, {2, 2, false}, {1, 1, false}, {14, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : 999);
        // GoogleTest has already run SetUp once before the body, so each pass tears that fixture
        // down first and builds a new one. The last one is left for the framework's own TearDown.
        TearDown();
        SetUp();
        if (c.stored) store->setInt(keys::CurrentVehicle, *c.stored);
        // The capture has to exist before load(), because the message under test is logged while
        // the level is set up.
        engine::LogCapture log;
        load();
        EXPECT_EQ(VehicleManagerScript::selectedCarNo, c.expected);
        EXPECT_EQ(VehicleManagerScript::SelectedCar.get(), cars[static_cast<std::size_t>(c.expected)]);
        for (std::size_t i = 0; i < cars.size(); ++i)
            EXPECT_EQ(cars[i]->activeSelf(), static_cast<int>(i) == c.expected) << "car " << i;
        EXPECT_EQ(log.count("names no car"), c.logged ? 1 : 0);
    }
}

TEST_F(VehicleManagerScriptTest, WheelsTakeTheCamberStoredForTheCurrentCar) {
    struct Case {
        std::optional<int> currentVehicle;
        int storedCar;
        std::optional<int> camber;
        float expected;
    };
    // The stored camber belongs to a car number, so the last case stores 5 for car 2 while car 1
    // is current and expects 0.
    const Case cases[] = {
        {2, 2, 2, 2.0f},                 // camber2 = 2
        {std::nullopt, 0, -3, -3.0f},    // no "CurrentVehicle": camber0
        {1, 1, std::nullopt, 0.0f},      // nothing stored for car 1: upright
        {1, 2, 5, 0.0f},                 // another car's camber is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCar);
        TearDown();
        SetUp();
        if (c.currentVehicle) store->setInt(keys::CurrentVehicle, *c.currentVehicle);
        if (c.camber) store->setInt(keys::camber(c.storedCar), *c.camber);
        engine::LogCapture log;
        load();
        // The wheels take their camber at start-up, so some frames must pass before it can be
        // read.
        run(0.1f);
        for (engine::CarWheel* wheel : car->getComponent<engine::CarController>()->wheels()) {
            ASSERT_NE(wheel, nullptr);
            EXPECT_FLOAT_EQ(wheel->camber, c.expected);
            // The camber rule: right-hand wheels (local x > 0) tilt by +camber about z, others by -.
            const float side = wheel->transform().localPosition().x > 0.0f ? 1.0f : -1.0f;
            const glm::quat expected = glm::angleAxis(glm::radians(side * c.expected), glm::vec3(0, 0, 1));
            // A quaternion and its negative are the same rotation, hence the absolute value of the
            // dot product.
            EXPECT_NEAR(std::abs(glm::dot(wheel->transform().localRotation(), expected)), 1.0f, 1e-6f);
        }
        std::ostringstream logged;
        // The stream prints 2.0f as "2" and -3.0f as "-3", and a log line must equal that text in
        // full to be counted.
        logged << c.expected;
        EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), logged.str()), 4) << "one line per wheel";
    }
}

TEST_F(VehicleManagerScriptTest, WheelAtTheCentreLineTiltsByMinusTheAngle) {
    load();
    engine::GameObject& wheel = world->createObject("CentreWheel", car);
    // Zero is not greater than zero, so a wheel on the centre line takes the minus side like the
    // one at -0.5. Both passes use one wheel and expect -2, so the angle must be set anew and not
    // added to the last one.
    for (const float x : {0.0f, -0.5f}) {
        wheel.transform().setLocalPosition(glm::vec3(x, 0.0f, 0.0f));
        engine::CarWheel::applyCamber(wheel.transform(), 2.0f);
        EXPECT_NEAR(glm::degrees(glm::roll(wheel.transform().localRotation())), -2.0f, 1e-4f) << x;
    }
}

}  // namespace
}  // namespace city_test

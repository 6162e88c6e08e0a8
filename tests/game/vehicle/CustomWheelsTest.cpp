// The garage preview of camber: the shown car's wheel objects tilt by the unrounded angle.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/CustomWheels.h"

namespace {

TEST(CustomWheelsTest, WheelsTiltByTheCamberRuleReplacingTheirRotation) {
    engine::World world;
    engine::GameObject& car = world.createObject("GarageCar");
    auto& custom = car.addComponent<game::CustomWheels>();
    // One wheel on each side and one in the middle, which shows where x = 0 belongs.
    const float sides[] = {0.8f, -0.8f, 0.0f};
    for (const float x : sides) {
        engine::GameObject& w = world.createObject("Wheel", &car);
        w.transform().setLocalPosition({x, 0.3f, 1.2f});
        // A starting rotation about other axes, so that anything left of it would show in the
        // comparison.
        w.transform().setLocalEulerAngles({20, 10, 0});
        custom.wheels.push_back(&w);
    }
    custom.SetFrontCambers(2.7f);
    for (std::size_t i = 0; i < custom.wheels.size(); ++i) {
        // Only x above 0 tilts by +2.7. The middle wheel goes with the negative side.
        const float tilt = sides[i] > 0.0f ? 2.7f : -2.7f;
        const glm::quat expected = glm::angleAxis(glm::radians(tilt), glm::vec3(0, 0, 1));
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(custom.wheels[i]->transform().localRotation(), expected)), 1.0f, 1e-7f) << i;
    }
}

}  // namespace

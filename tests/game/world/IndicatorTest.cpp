// The target arrow pinned to the screen border and the minimap camera over the car.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "game/world/Indicator.h"
#include "game/world/MiniMap.h"

namespace {

using engine::GameObject;
using game::Indicator;

class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cases and the helper below work with this same 2560 by 1440 size, so it can only be
        // changed together with them.
        engine::EventSystem::setScreenSize({2560.0f, 1440.0f});
        // The tag must be in place before the first frame, when the indicator takes its camera.
        cameraObject.setTag(engine::Camera::mainCameraTag);
        indicator.arrow = &arrow;
    }

    /// A world point the camera projects to screen (x, y), at depth metres along its view
    /// (negative: behind it). The last float steps are walked until the projection hits where
    /// a float can (the border line and the centre row of the cases).
    glm::vec3 pointProjectedTo(glm::vec2 screen, float depth) const {
        const float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        // Screen pixels become the range -1 to 1 around the centre: x = 1400 gives 1400 / 1280 - 1
        // = 0.09375.
        const glm::vec2 ndc = screen / glm::vec2(1280.0f, 720.0f) - 1.0f;
        // The result is used as a world point without the camera's transform, so the helper holds
        // only while the camera keeps its starting pose. A negative depth flips x and y too, which
        // makes a point behind the camera project to the same pixel.
        glm::vec3 p{ndc.x * depth * tanHalf * (16.0f / 9.0f), ndc.y * depth * tanHalf, depth};
        // Each axis is corrected by itself, and the limit of 64 steps ends the search when no
        // float hits the pixel exactly.
        for (int axis = 0; axis < 2; ++axis)
            for (int step = 0; step < 64; ++step) {
                const float at = camera.worldToScreenPoint(p, {2560.0f, 1440.0f})[axis];
                if (at == screen[axis]) break;
                // Moving the point right or up moves its projection the same way in front of
                // the camera and the opposite way behind it.
                const bool up = (at < screen[axis]) == (depth > 0.0f);
                p[axis] = std::nextafter(p[axis], up ? INFINITY : -INFINITY);
            }
        return p;
    }

    // Members are initialised in this order, so the world must come first: the references below it
    // point at objects it creates.
    engine::World world;
    GameObject& cameraObject = world.createObject("MainCamera");
    engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
    GameObject& target = world.createObject("Target");
    Indicator& indicator = target.addComponent<Indicator>();
    GameObject& arrow = world.createObject("Arrow");
};

TEST_F(IndicatorTest, ArrowSitsOnTheBorderTowardTheTargetTurnedByItsBorder) {
    struct Case {
        const char* what;
        glm::vec2 projected;
        float depth;
        glm::vec2 arrowAt;
        float angle;
        bool shown;
    };
    // The line from the centre (1280, 720) to the target at (2000, 1400) has the offset (720,
    // 680). It meets the top border, 600 above the centre, at x = 1280 + 720 * 600 / 680, about
    // 1915.3.
    const float e = 720.0f * 600.0f / 680.0f + 1280.0f;
    // Behind the camera the direction is reversed: the offset (220, 180) is followed down to the
    // bottom border, 600 below the centre, so x = 1280 - 733.3, about 546.7.
    const float behindE = 220.0f * -600.0f / 180.0f + 1280.0f;
    // The border runs from 120 to 2440 in x and from 120 to 1320 in y. The angle changes by 90
    // degrees along a side and agrees where sides meet: the left and top formulas both give 45 at
    // the top left corner, the left and bottom ones both 135 at the bottom left. The hidden arrow
    // of the first case is still placed, at x = 1280 + 120 * 600 / 80 = 2180.
    const Case cases[] = {
        {"ahead, inside the inner rectangle", {1400, 800}, 20, {2180, 1320}, 0, false},
        {"on the left border line", {120, 900}, 20, {120, 900}, 135 - 90 * 780.0f / 1200.0f, true},
        {"ahead, up and right", {2000, 1400}, 20, {e, 1320}, 45 - 90 * (e - 120) / 2320, true},
        {"behind, mirrored", {1500, 900}, -20, {behindE, 120}, 135 + 90 * (behindE - 120) / 2320, true},
        {"the centre row", {2500, 720}, 20, {2440, 720}, -90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.transform().setPosition(pointProjectedTo(c.projected, c.depth));
        const glm::vec3 projected = camera.worldToScreenPoint(target.transform().position(), {2560, 1440});
        // If the helper missed the wanted pixel, the arrow checks would mean nothing, so the test
        // stops here.
        ASSERT_NEAR(projected.x, c.projected.x, 1e-3f);
        ASSERT_NEAR(projected.y, c.projected.y, 1e-3f);
        world.frame(1 / 60.0f);
        const glm::vec3 at = arrow.transform().position();
        EXPECT_NEAR(at.x, c.arrowAt.x, 0.01f);
        EXPECT_NEAR(at.y, c.arrowAt.y, 0.01f);
        EXPECT_EQ(at.z, 0.0f);
        // The angle of a hidden arrow is not checked; the 0 in the first case is only a filler.
        if (c.shown) {
            const glm::quat expected = engine::Transform::quatFromEuler({0, 0, c.angle});
            EXPECT_NEAR(std::abs(glm::dot(arrow.transform().rotation(), expected)), 1.0f, 1e-6f) << c.angle;
        }
        EXPECT_EQ(arrow.activeSelf(), c.shown);
    }
    // The border case depends on exact equality: a point a fraction inside the line would count as
    // inside and hide the arrow. The tolerance in the loop is too wide to prove that, so it is
    // checked here.
    target.transform().setPosition(pointProjectedTo({120, 900}, 20));
    EXPECT_EQ(camera.worldToScreenPoint(target.transform().position(), {2560, 1440}).x, 120.0f) << "exactly on the line";
    EXPECT_GT(behindE, 546.0f);
    EXPECT_LT(behindE, 547.0f);
    EXPECT_NEAR(45 - 90 * (e - 120) / 2320, -24.6f, 0.05f);
}

TEST_F(IndicatorTest, CameraPointsFollowTheCameraTakenAtStart) {
    cameraObject.transform().setPosition({5, 1, 2});
    // A yaw of 90 degrees turns forward from +z to +x, so the points one unit ahead of and behind
    // (5, 1, 2) are (6, 1, 2) and (4, 1, 2).
    cameraObject.transform().setEulerAngles({0, 90, 0});
    world.frame(1 / 60.0f);
    EXPECT_EQ(indicator.mainCamera.get(), &camera);
    EXPECT_NEAR(glm::distance(indicator.frontVectorCamera, glm::vec3(6, 1, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(indicator.backVectorCamera, glm::vec3(4, 1, 2)), 0.0f, 1e-5f);
    // 660 lies 540 / 1200 = 0.45 of the way from 120 to 1320, and 135 - 0.45 * 90 = 94.5; the
    // target range may run downwards.
    EXPECT_FLOAT_EQ(Indicator::RemapValueRange(660, 120, 1320, 135, 45), 94.5f);
}

TEST(MiniMapTest, MapCameraHangsOverTheCarAndTurnsWithIt) {
    engine::World world;
    GameObject& car = world.createObject("Car");
    GameObject& plane = world.createObject("MapPlane");
    GameObject& mapCamera = world.createObject("MapCamera");
    auto& map = world.createObject("MiniMap").addComponent<game::MiniMap>();
    map.mapPlane = &plane;
    map.miniMapCamera = &mapCamera;
    plane.transform().setPosition({0, -1, 0});
    game::VehicleManagerScript::SelectedCar = &car;

    glm::vec3 upBefore{0.0f};
    for (const float heading : {0.0f, 90.0f}) {
        SCOPED_TRACE(heading);
        car.transform().setPosition({10, 2, 30});
        car.transform().setEulerAngles({0, heading, 0});
        world.frame(1 / 60.0f);
        EXPECT_NEAR(glm::distance(mapCamera.transform().position(), glm::vec3(10, 24, 30)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(mapCamera.transform().forward(), glm::vec3(0, -1, 0)), 0.0f, 1e-5f) << "looks down";
        EXPECT_NEAR(glm::distance(mapCamera.transform().up(), car.transform().forward()), 0.0f, 1e-5f)
            << "the map's top is the car's heading";
        // The first pass has no earlier up vector to compare with, only the zero it was
        // initialised to.
        if (heading != 0.0f) {
            EXPECT_NEAR(glm::degrees(std::acos(glm::dot(upBefore, mapCamera.transform().up()))), 90.0f, 1e-3f);
        }
        upBefore = mapCamera.transform().up();
    }

    // The selected car is static and outlives this world, so clearing it also leaves nothing
    // selected for later tests.
    game::VehicleManagerScript::SelectedCar = nullptr;
    // The camera is moved away from its place over the car, so a script that still followed the
    // car would be noticed.
    mapCamera.transform().setPosition({1, 1, 1});
    world.frame(1 / 60.0f);
    EXPECT_EQ(mapCamera.transform().position(), glm::vec3(1, 1, 1)) << "no car: the map camera stays";
}

}  // namespace

// Camera projection to screen pixels and the main camera.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"

using namespace engine;

namespace {

// A 16:9 screen, which is the aspect the projection uses until a test sets one on the camera.
const glm::vec2 screen{2560, 1440};
const glm::vec3 centre{1280, 720, 0};

// x and y are pixels and may be off by a hundredth; z is a depth in world units and is held to a
// tighter limit.
void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.z, want.z, 0.001f) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // Declaration order matters: the object is made in the world and the camera on the object, and
    // members are initialised from top to bottom.
    World world;
    GameObject& object = world.createObject("Main Camera");
    Camera& camera = object.addComponent<Camera>();
};

TEST_F(CameraTest, PointsAheadBehindAndAsideLandWhereTheViewPutsThem) {
    object.transform().setPosition({5, 2, -3});
    object.transform().setEulerAngles({0, 90, 0});  // looking along +X
    const Transform& t = object.transform();
    // Points are built from the camera's own axes, so the expected pixels do not depend on where
    // it stands or which way it is turned.
    auto at = [&](float right, float up, float ahead) {
        return t.position() + t.right() * right + t.up() * up + t.forward() * ahead;
    };

    expectNear(camera.worldToScreenPoint(at(0, 0, 10), screen), {1280, 720, 10}, "straight ahead: the centre");

    const glm::vec3 upRight = camera.worldToScreenPoint(at(2, 1, 10), screen);
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_GT(upRight.y, centre.y) << "(0, 0) is the bottom-left corner";

    // Dividing by a negative depth flips both offsets. The point ahead lands near (1529.4, 844.7),
    // so its counterpart behind lands near (1030.6, 595.3). Callers must check the sign of z
    // before drawing a marker at such a point.
    const glm::vec3 behind = camera.worldToScreenPoint(at(2, 1, -10), screen);
    expectNear(behind, {2 * centre.x - upRight.x, 2 * centre.y - upRight.y, -10},
               "behind: mirrored through the centre, negative depth");
    expectNear(camera.worldToScreenPoint(at(0, 0, -4), screen), {1280, 720, -4}, "straight behind: the centre");
}

TEST_F(CameraTest, VerticalFieldOfViewAndAspectSpanTheScreen) {
    const float tanHalf = std::tan(glm::radians(30.0f));  // default field of view: 60 degrees
    // Half the view's height at distance 10 is 10 * tan(30°), about 5.77, and half its width is
    // 16/9 of that, about 10.26.
    expectNear(camera.worldToScreenPoint({0, 10 * tanHalf, 10}, screen), {1280, 1440, 10}, "top edge");
    expectNear(camera.worldToScreenPoint({-10 * tanHalf * 16 / 9, 0, 10}, screen), {0, 720, 10},
               "left edge at the screen's aspect");

    // With the aspect set to 1 the half width shrinks to 5.77 as well, but it is still spread over
    // the full 2560 pixels.
    camera.aspect = 1.0f;
    expectNear(camera.worldToScreenPoint({10 * tanHalf, 0, 10}, screen), {2560, 720, 10}, "right edge at aspect 1");

    camera.setFieldOfView(90);
    // tan(45°) is 1, so at distance 5 the view reaches exactly 5 units down.
    expectNear(camera.worldToScreenPoint({0, -5, 5}, screen), {1280, 0, 5}, "bottom edge at 90 degrees");

    // This point has depth 0, where the perspective division would divide by zero. Only finite
    // results are asked for, not a particular pixel.
    const glm::vec3 inPlane = camera.worldToScreenPoint({1, 0, 0}, screen);
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y)) << "a point beside the lens stays finite";
}

TEST_F(CameraTest, FieldOfViewStaysWithinOneTo179Degrees) {
    const float cases[][2] = {{50, 50}, {0, 1}, {-20, 1}, {180, 179}, {1000, 179}};
    for (const auto& [set, want] : cases) {
        camera.setFieldOfView(set);
        EXPECT_EQ(camera.fieldOfView(), want) << set;
    }
    // The last case left the camera at 179, so that is the value an ignored call must keep.
    camera.setFieldOfView(std::nanf(""));
    EXPECT_EQ(camera.fieldOfView(), 179) << "not a number is ignored";
}

TEST_F(CameraTest, MainCameraIsTheActiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    GameObject& other = world.createObject("Map Camera");
    Camera& map = other.addComponent<Camera>();
    object.setTag("MainCamera");
    other.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &camera) << "the first in hierarchy order";
    // Deactivating the object and, further down, disabling the component are separate switches;
    // either one takes a camera out of the search.
    object.setActive(false);
    EXPECT_EQ(Camera::main(), &map);
    map.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    map.setEnabled(true);
    EXPECT_EQ(Camera::main(), &map) << "enabled again";
    other.setTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "the tag counts at the time of asking";
    other.setTag("MainCamera");
    world.destroy(other);
    // The frame lets the destruction complete. The other tagged camera is still inactive, so none
    // is left to find.
    world.frame(0.0f);
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed";
    object.setActive(true);
    EXPECT_EQ(Camera::main(), &camera);
}

}  // namespace

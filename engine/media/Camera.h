#pragma once
// A perspective camera. It looks along its transform's forward axis (+Z) with +Y up; its pose
// is its object's world position and rotation (scale is ignored).
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Camera final : public Component {
public:
    static void describe(ClassInfo<Camera>& c);

    Camera();
    ~Camera() override;

    /// The tag that marks the main camera.
    static constexpr const char* mainCameraTag = "MainCamera";
    /// The first active and enabled camera tagged "MainCamera" in the current world, in
    /// hierarchy order, or nullptr. It looks through the cameras that exist, not the scene's
    /// objects, so it is cheap enough to ask every frame.
    static Camera* main();

    /// Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    /// Sets the vertical field of view, clamped to 1..179 degrees (not a number is ignored).
    void setFieldOfView(float degrees);

    float aspect = 0.0f;          // width / height; 0 or less: that of the screen projected to
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000.0f; // metres
    bool orthographic = false;    // parallel projection (a map view)
    float orthographicSize = 50.0f;  // orthographic: half the view's height in metres
    /// The part of the window this camera draws into: x, y (from the bottom left), width and
    /// height as fractions of the window. A camera with less than the whole window is drawn
    /// over the main view (a minimap).
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;           // cameras over the main view draw in increasing depth

    /// Width over height for a screen of screenSize pixels (aspect when set).
    float aspectFor(const glm::vec2& screenSize) const;
    /// World to view space: the camera at the origin looking along +Z, +Y up (left-handed).
    glm::mat4 viewMatrix() const;
    /// View to clip space for the given width / height; the clip w is the view depth
    /// (perspective) or 1 (orthographic). The far plane is farClipPlane, or farLimit when
    /// nearer (a draw distance).
    glm::mat4 projectionMatrix(float aspectRatio, float farLimit = 1e30f) const;

    /// Projects a world point to the screen: x and y in pixels from the bottom-left corner of a
    /// screen of screenSize pixels, z the depth in metres along the view direction. A point
    /// behind the camera gets a negative z, and its x and y are mirrored through the screen
    /// centre (the perspective divide by a negative depth), as engines report it. A point in
    /// the camera's own plane is treated as a hair (1e-6 m) in front, so the result is finite.
    /// This is the renderer's own projection (viewMatrix, projectionMatrix), so a point lands
    /// on the pixel where it is drawn.
    glm::vec3 worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;

private:
    float fieldOfView_ = 60.0f;
};

}  // namespace engine

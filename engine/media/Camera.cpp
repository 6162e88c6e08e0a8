/*
 * Finds the main camera and turns world points into view, clip and screen coordinates.
 * Constructors and destructors keep a process-wide list of cameras, which main() filters by world,
 * tag and enabled state. Projection runs from viewMatrix() through projectionMatrix() to the
 * divide and pixel scaling in worldToScreenPoint().
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Camera::describe(ClassInfo<Camera>& c) {
    c.property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView);
    c.field("aspect", &Camera::aspect);
    c.field("nearClipPlane", &Camera::nearClipPlane);
    c.field("farClipPlane", &Camera::farClipPlane);
    c.field("orthographic", &Camera::orthographic);
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("rect", &Camera::rect);
    c.field("depth", &Camera::depth);
}

namespace {

/// Every camera that exists, in every world. Kept for ever (a camera of a static world may go
/// after the statics of this file).
std::vector<Camera*>& allCameras() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

bool isMainCandidate(const Camera& camera, const World& world) {
    const GameObject& o = camera.gameObject();
    return &o.world() == &world && o.activeInHierarchy() && o.compareTag(Camera::mainCameraTag) && camera.enabled();
}

/// The first candidate in hierarchy order: a walk of the scene, for when several qualify.
Camera* firstInHierarchyOrder(const World& world) {
    // The break below leaves only the component loop; the callback's false result is what reports
    // to the walk that a camera has been found.
    Camera* found = nullptr;
    world.forEachObject([&found](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(Camera::mainCameraTag))
            for (const auto& c : o.components())
                if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) {
                    found = camera;
                    break;
                }
        return found == nullptr;
    });
    return found;
}

}  // namespace

Camera::Camera() { allCameras().push_back(this); }

Camera::~Camera() { std::erase(allCameras(), this); }

Camera* Camera::main() {
    const World& world = World::current();
    Camera* found = nullptr;
    for (Camera* camera : allCameras()) {
        // The owner is tested first because isMainCandidate goes through gameObject(), and the
        // constructor lists a camera before it needs to have an owner.
        if (!camera->owner_ || !isMainCandidate(*camera, world)) continue;
        // The list is in construction order, which says nothing about the hierarchy, so a second
        // candidate hands the choice to the slower scene walk.
        if (found) return firstInHierarchyOrder(world);
        found = camera;
    }
    return found;
}

void Camera::setFieldOfView(float degrees) {
    if (!std::isnan(degrees)) fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

float Camera::aspectFor(const glm::vec2& screenSize) const {
    return aspect > 0.0f ? aspect : (screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Moves the world by the negated position, then undoes the rotation. For an unrotated camera
    // at (0, 0, -10), the world origin lands at view depth 10.
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix(float aspectRatio, float farLimit) const {
    // Keeps the far plane at least 0.01 beyond the near one, so the depth range is never empty:
    // near 0.3 with farLimit 0.1 gives 0.31.
    const float far = std::max(std::min(farClipPlane, farLimit), nearClipPlane + 0.01f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, far);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspectRatio, nearClipPlane, far);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix(aspectFor(screenSize)) * view;
    if (!orthographic) {
        constexpr float minDepth = 1e-6f;
        // In perspective, w is the view depth and is about to be a divisor. Small values keep
        // their sign, so points just behind stay mirrored, while exactly 0 becomes +1e-6.
        if (std::fabs(clip.w) < minDepth) clip.w = clip.w < 0.0f ? -minDepth : minDepth;
    }
    const float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    // Maps -1..1 to 0..size: on an 800 pixel wide screen, ndcX 0 gives 400 and 0.5 gives 600.
    // Points off the screen are not clamped.
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, view.z};
}

}  // namespace engine

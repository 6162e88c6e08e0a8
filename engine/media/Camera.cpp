#include "engine/media/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Camera::describe(ClassInfo<Camera>& c) {
    c.property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView);
    c.field("aspect", &Camera::aspect);
    c.field("nearClipPlane", &Camera::nearClipPlane);
    c.field("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    World::current().forEachObject([&found](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(mainCameraTag))
            for (const auto& c : o.components())
                if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) {
                    found = camera;
                    break;
                }
        return found == nullptr;
    });
    return found;
}

void Camera::setFieldOfView(float degrees) {
    if (!std::isnan(degrees)) fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const Transform& t = transform();
    const glm::vec3 view = glm::inverse(t.rotation()) * (world - t.position());
    constexpr float minDepth = 1e-6f;
    const float depth = std::fabs(view.z) < minDepth ? (view.z < 0.0f ? -minDepth : minDepth) : view.z;
    const float ratio = aspect > 0.0f ? aspect : (screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float ndcX = view.x / (depth * tanHalf * ratio);
    const float ndcY = view.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, view.z};
}

}  // namespace engine

#include "game/world/Indicator.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Indicator::describe(engine::ClassInfo<Indicator>& c) {
    c.field("arrow", &Indicator::arrow);
    c.field("mainCamera", &Indicator::mainCamera);
    c.field("frontVectorCamera", &Indicator::frontVectorCamera);
    c.field("backVectorCamera", &Indicator::backVectorCamera);
    c.method("IndicateObject", &Indicator::IndicateObject);
}

namespace {

// The layout the arrow is placed in: a 2560 x 1440 screen with borders 120 pixels inside.
constexpr float centreX = 1280.0f;
constexpr float centreY = 720.0f;
constexpr float left = 120.0f;
constexpr float right = 2440.0f;
constexpr float bottom = 120.0f;
constexpr float top = 1320.0f;

}  // namespace

void Indicator::start() { mainCamera = engine::Camera::main(); }

void Indicator::update() {
    if (const engine::Camera* camera = mainCamera.get()) {
        const engine::Transform& t = camera->transform();
        frontVectorCamera = t.position() + t.forward();
        backVectorCamera = t.position() - t.forward();
    }
    IndicateObject();
}

float Indicator::RemapValueRange(float value, float rangeFromMin, float rangeFromMax, float rangeToMin, float rangeToMax) {
    return (value - rangeFromMin) * (rangeToMax - rangeToMin) / (rangeFromMax - rangeFromMin) + rangeToMin;
}

void Indicator::IndicateObject() {
    engine::GameObject* shown = arrow.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!shown || !camera) return;
    const glm::vec3 target = transform().position();
    const bool behind = glm::distance(target, frontVectorCamera) >= glm::distance(target, backVectorCamera);
    const glm::vec3 projected = camera->worldToScreenPoint(target, engine::EventSystem::screenSize());
    const float x = projected.x;
    const float y = projected.y;

    // The borders toward the target; behind the camera the projection is mirrored, so the
    // opposite ones.
    const bool lowX = x <= centreX;
    const bool lowY = y <= centreY;
    const float c = (lowX != behind) ? left : right;
    const float d = (lowY != behind) ? bottom : top;

    // Where the line from the centre through the target crosses the border: the horizontal
    // border when that crossing lies along it, else the vertical one (also when the crossing
    // is not finite, at the centre row).
    glm::vec3 at;
    const float e = (x - centreX) * (d - centreY) / (y - centreY) + centreX;
    if (e >= left && e <= right) at = {e, d, 0.0f};
    else at = {c, (y - centreY) / (x - centreX) * (c - centreX) + centreY, 0.0f};

    float angle;
    if (at.x == left) angle = RemapValueRange(at.y, bottom, top, 135.0f, 45.0f);
    else if (at.x == right) angle = RemapValueRange(at.y, bottom, top, -135.0f, -45.0f);
    else if (at.y == bottom) angle = RemapValueRange(at.x, left, right, 135.0f, 225.0f);
    else angle = RemapValueRange(at.x, left, right, 45.0f, -45.0f);

    engine::Transform& arrowTransform = shown->transform();
    arrowTransform.setPosition(at);
    arrowTransform.setEulerAngles({0.0f, 0.0f, angle});
    // The widget layer lays widgets out by their rectangles: the arrow, anchored at the
    // screen's bottom-left corner, follows the same pixel position.
    if (auto* rect = shown->getComponent<engine::RectTransform>()) rect->anchoredPosition = {at.x, at.y};

    const bool wanted = behind || x <= left || x >= right || y <= bottom || y >= top;
    if (shown->activeSelf() != wanted) shown->setActive(wanted);
}

}  // namespace game

/*
 * Turns pointer movement about the centre of the wheel's rectangle into a wheel angle. pointerDown
 * stores a reference direction, pointerDrag adds the angle swept since the last call, and settle
 * unwinds the result once the wheel is released.
 */
#include "engine/carphysics/CarSteeringWheel.h"

#include "engine/reflect/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The pointer's direction from the rectangle's centre, degrees clockwise from straight up.
float pointerAngle(glm::vec2 point, const UiRect& rect) {
    const glm::vec2 d = point - (rect.min + rect.max) * 0.5f;
    // x comes first, so zero lies on the y axis: d = (1, 0) gives 90 and d = (-1, 0) gives -90.
    return std::atan2(d.x, d.y) * 57.29578f;
}

}  // namespace

void CarSteeringWheel::describe(ClassInfo<CarSteeringWheel>& c) {
    Selectable::describeSelectable(c);
    c.field("maxAngle", &CarSteeringWheel::maxAngle);
    c.field("returnSpeed", &CarSteeringWheel::returnSpeed);
}

void CarSteeringWheel::settle(float seconds) {
    if (isPressed()) return;
    const float step = returnSpeed * seconds;
    // Snaps to 0 within one step so the wheel cannot swing past the centre. At 540 degrees/s and
    // 0.02 s the step is 10.8: 30 becomes 19.2, 8.4, then 0.
    angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
}

void CarSteeringWheel::pointerDown(glm::vec2 screenPoint, const UiRect& rect) {
    // Only the reference changes, so grabbing the rim at any point does not turn the wheel.
    lastPointerAngle_ = pointerAngle(screenPoint, rect);
}

void CarSteeringWheel::pointerDrag(glm::vec2 screenPoint, const UiRect& rect) {
    if (!isInteractable()) return;
    const float now = pointerAngle(screenPoint, rect);
    float swept = now - lastPointerAngle_;
    // From 170 to -170 the raw difference is -340; adding 360 gives the 20 degrees really swept.
    if (swept > 180.0f) swept -= 360.0f;  // across the bottom of the wheel
    if (swept < -180.0f) swept += 360.0f;
    // Follows the pointer even at full lock, so reversing the drag turns the wheel back at once.
    lastPointerAngle_ = now;
    angle_ = std::clamp(angle_ + swept, -maxAngle, maxAngle);
}

}  // namespace engine

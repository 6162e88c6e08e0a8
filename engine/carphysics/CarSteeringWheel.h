#pragma once
// The on-screen steering wheel of the steering-wheel control scheme: a pointer held on it turns
// it by the angle it sweeps about the wheel's centre, up to maxAngle either way; let go, it
// turns back to the centre at returnSpeed. Its steer is the angle over maxAngle, -1 .. 1.
#include "engine/ui/Selectable.h"

namespace engine {

class CarSteeringWheel : public Selectable {
public:
    static void describe(ClassInfo<CarSteeringWheel>& c);

    /// Degrees the wheel turns to full lock either way.
    float maxAngle = 180.0f;
    /// Degrees per second the released wheel turns back.
    float returnSpeed = 540.0f;

    /// Degrees turned, positive clockwise (to the right).
    float angle() const { return angle_; }
    /// -1 (full left) .. 1 (full right).
    float steer() const { return maxAngle > 0.0f ? angle_ / maxAngle : 0.0f; }
    /// Turns a released wheel back towards the centre over seconds of real time.
    void settle(float seconds);

    void pointerDown(glm::vec2 screenPoint, const UiRect& rect) override;
    void pointerDrag(glm::vec2 screenPoint, const UiRect& rect) override;
    void pointerUp(glm::vec2, const UiRect&, bool) override {}

private:
    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
};

}  // namespace engine

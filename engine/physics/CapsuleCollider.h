#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    /// Radius in metres before object scale (absolute value taken).
    void setRadius(float radius);
    /// Full height in metres including both end caps; shorter than 2 * radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    /// The axis the capsule lies along: 0 = X, 1 = Y, 2 = Z. Other values warn and keep Y.
    int direction() const { return direction_; }
    void setDirection(int axis);

    static void describe(ClassInfo<CapsuleCollider>& c);

protected:
    std::unique_ptr<physics_detail::ColliderShape> createShape(const glm::vec3& scale, bool onBody) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine

#pragma once
// A sphere collider; a non-uniform object scale uses its largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    /// Radius in metres before object scale; negative values are taken as their absolute value.
    void setRadius(float radius);

    static void describe(ClassInfo<SphereCollider>& c);

protected:
    std::unique_ptr<physics_detail::ColliderShape> createShape(const glm::vec3& scale, bool onBody) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine

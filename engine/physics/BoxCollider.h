#pragma once
// A box collider: a box of a given size (full edge lengths, metres, before object scale).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }
    /// Negative edges are taken as their absolute value.
    void setSize(glm::vec3 size);

    static void describe(ClassInfo<BoxCollider>& c);

protected:
    std::unique_ptr<physics_detail::ColliderShape> createShape(const glm::vec3& scale, bool onBody) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine

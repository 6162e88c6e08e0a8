#pragma once
// A mesh collider. With convex set it is the convex hull of its vertices (ramps, and any mesh
// on a moving body). Otherwise it is a triangle mesh of vertices and triangle indices (three
// per triangle) for static ground such as roads; a triangle mesh on a body falls back to its
// convex hull, with a warning, since moving concave meshes are not simulated.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    /// Points in the object's local space, metres before scale.
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void setVertices(const std::vector<glm::vec3>& vertices);
    /// Vertex indices, three per triangle (unused when convex).
    const std::vector<int>& triangles() const { return triangles_; }
    void setTriangles(const std::vector<int>& triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    static void describe(ClassInfo<MeshCollider>& c);

protected:
    std::unique_ptr<physics_detail::ColliderShape> createShape(const glm::vec3& scale, bool onBody) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine

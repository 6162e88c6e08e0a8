#pragma once
// Triangle meshes on the CPU, before they go to the GPU: the built-in shapes (each of unit
// size, centred on the origin) and convex hulls of point sets.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;  // three a triangle, counter-clockwise seen from outside

    /// A cube from -0.5 to 0.5.
    static MeshData box();
    /// A cylinder of diameter 1 and height 1 along y.
    static MeshData cylinder(int segments = 24);
    /// A sphere of diameter 1.
    static MeshData sphere(int rings = 12, int segments = 20);
    /// A square of side 1 in the xz plane, facing up.
    static MeshData plane();
    /// A capsule along y: radius and total height in metres (height at least 2 radius).
    static MeshData capsule(float radius, float height, int segments = 16);
    /// The convex hull of the points, flat shaded; empty when they span no volume.
    static MeshData hull(const std::vector<glm::vec3>& points);
    /// Triangles given by index triples into points (a static triangle mesh), flat shaded.
    static MeshData triangles(const std::vector<glm::vec3>& points, const std::vector<int>& indices);
};

}  // namespace engine

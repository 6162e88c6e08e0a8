/*
 * Generates triangle lists without indices: three consecutive vertices make a triangle, and
 * corners are repeated rather than shared. Flat faces go through addTriangle, which gives all
 * three corners one normal, while curved surfaces push vertices with their own radial normals.
 * Winding is settled either by orientOutwards at the end, by a test for each triangle, or by the
 * order in which the corners are listed. The capsule is assembled by reshaping the sphere and the
 * cylinder.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// A zero normal, the default, asks for one computed from the winding: a=(0,0,0), b=(0,0,1),
// c=(1,0,0) gives (0,1,0). Triangles with almost no area are then dropped, since dividing by their
// length would give a meaningless normal. A normal passed in is used as it is and skips that area
// check.
void addTriangle(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec3 normal = {}) {
    if (normal == glm::vec3(0.0f)) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-9f) return;
        normal = n / len;
    }
    // Texture coordinates on the plane the face is most turned to; the shader scales them.
    auto uv = [&normal](const glm::vec3& p) {
        const glm::vec3 an = glm::abs(normal);
        // Ties go to y first, then x. A floor with normal (0,1,0) takes its coordinates from x and
        // z, so they are in the units of the positions and not limited to 0..1.
        if (an.y >= an.x && an.y >= an.z) return glm::vec2(p.x, p.z);
        if (an.x >= an.z) return glm::vec2(p.z, p.y);
        return glm::vec2(p.x, p.y);
    };
    m.vertices.push_back({a, normal, uv(a)});
    m.vertices.push_back({b, normal, uv(b)});
    m.vertices.push_back({c, normal, uv(c)});
}

}  // namespace

/// Turns every triangle so that its winding agrees with its vertices' normals.
static void orientOutwards(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        MeshVertex* v = &m.vertices[i];
        const glm::vec3 n = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        // A negative dot product means the winding faces against the stored normals; swapping two
        // corners reverses it and leaves the normals alone.
        if (glm::dot(n, v[0].normal + v[1].normal + v[2].normal) < 0.0f) std::swap(v[1], v[2]);
    }
}

MeshData MeshData::box() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The helper must not be parallel to n, or the cross product below would be zero and the
        // face would collapse. Hence z serves for the top and bottom and y for the sides.
        const glm::vec3 helper = std::fabs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // a and b are half edges lying in the face and c is its centre. For n=(1,0,0) they are
        // (0,0,-0.5), (0,0.5,0) and (0.5,0,0), so the first corner c-a-b is (0.5,-0.5,0.5).
        const glm::vec3 a = glm::cross(helper, n) * 0.5f, b = glm::cross(n, a), c = n * 0.5f;
        addTriangle(m, c - a - b, c + a - b, c + a + b, n);
        addTriangle(m, c - a - b, c + a + b, c - a + b, n);
    }
    orientOutwards(m);
    return m;
}

MeshData MeshData::cylinder(int segments) {
    MeshData m;
    const float step = glm::two_pi<float>() / segments;
    const glm::vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = i * step, a1 = (i + 1) * step;
        const glm::vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        const glm::vec3 b0 = n0 * 0.5f + bottom, b1 = n1 * 0.5f + bottom, t0 = n0 * 0.5f + top, t1 = n1 * 0.5f + top;
        // Smooth sides: each vertex carries its own radial normal.
        const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        m.vertices.push_back({b0, n0, {u0, 0}});
        m.vertices.push_back({b1, n1, {u1, 0}});
        m.vertices.push_back({t1, n1, {u1, 1}});
        m.vertices.push_back({b0, n0, {u0, 0}});
        m.vertices.push_back({t1, n1, {u1, 1}});
        m.vertices.push_back({t0, n0, {u0, 1}});
        addTriangle(m, top, t0, t1, {0, 1, 0});
        addTriangle(m, bottom, b0, b1, {0, -1, 0});
    }
    // Needed here: in the order pushed above, the sides and the top cap wind inwards, and only the
    // bottom cap already faces out.
    orientOutwards(m);
    return m;
}

MeshData MeshData::sphere(int rings, int segments) {
    MeshData m;
    // A point on the unit sphere: ring 0 is the pole at y=1 and the last ring the opposite pole.
    // The unit point doubles as the normal, and halving it gives the position.
    auto point = [&](int ring, int seg) {
        const float theta = glm::pi<float>() * ring / rings, phi = glm::two_pi<float>() * seg / segments;
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
            auto vertex = [](const glm::vec3& p) {
                return MeshVertex{p * 0.5f, p, {std::atan2(p.z, p.x), p.y}};
            };
            const MeshVertex tri[6] = {vertex(p00), vertex(p01), vertex(p11), vertex(p00), vertex(p11), vertex(p10)};
            for (int t = 0; t < 6; t += 3) {
                const glm::vec3 n = glm::cross(tri[t + 1].position - tri[t].position, tri[t + 2].position - tri[t].position);
                // On ring 0 both upper corners are the same pole point, so the first triangle of
                // each cell has no area and is left out.
                if (glm::length(n) < 1e-9f) continue;
                // The sphere is centred on the origin, so a corner's position also serves as the
                // outward direction for judging the winding.
                const bool outwards = glm::dot(n, tri[t].position) > 0.0f;
                m.vertices.push_back(tri[t]);
                m.vertices.push_back(outwards ? tri[t + 1] : tri[t + 2]);
                m.vertices.push_back(outwards ? tri[t + 2] : tri[t + 1]);
            }
        }
    return m;
}

MeshData MeshData::plane() {
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    // Nothing reorients these triangles afterwards, so the corner order itself must stay
    // counter-clockwise seen from above.
    addTriangle(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, up);
    addTriangle(m, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, up);
    return m;
}

MeshData MeshData::capsule(float radius, float height, int segments) {
    MeshData m = sphere(segments / 2, segments);
    // How far each hemisphere moves from the middle: radius 0.5 and height 2 give 0.5, which puts
    // the tips at y=1 and y=-1. A height below twice the radius is clamped to 0 and yields a plain
    // sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    for (MeshVertex& v : m.vertices) {
        // Scaling comes before the shift; the other way round, the offset would be scaled as well.
        v.position *= 2.0f * radius;
        v.position.y += v.position.y >= 0.0f ? half : -half;
    }
    MeshData side = cylinder(segments);
    for (MeshVertex& v : side.vertices) {
        // The cylinder's flat caps would lie inside the hemispheres, so only its sides, whose
        // normals have no y part, are taken.
        if (std::fabs(v.normal.y) > 0.5f) continue;
        v.position.x *= 2.0f * radius;
        v.position.z *= 2.0f * radius;
        v.position.y *= 2.0f * half;
        m.vertices.push_back(v);
    }
    return m;
}

// Tries every triple of points as a face plane and tests it against all points, so the cost grows
// with up to the fourth power of the count.
MeshData MeshData::hull(const std::vector<glm::vec3>& points) {
    MeshData m;
    const std::size_t n = points.size();
    if (n < 4) return m;
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The tolerance grows with the bounding box: a diagonal of 10 gives 0.001, while diagonals up
    // to 1 give 0.0001.
    const float eps = 1e-4f * std::max(1.0f, glm::length(hi - lo));
    glm::vec3 centroid(0.0f);
    for (const glm::vec3& p : points) centroid += p;
    centroid /= static_cast<float>(n);
    // Every plane through three points with all points on one side is a face; the points on it
    // are ordered around their centre and fanned. Small point sets only (collider hulls).
    std::vector<std::pair<glm::vec3, float>> planes;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                glm::vec3 normal = glm::cross(points[j] - points[i], points[k] - points[i]);
                if (glm::length(normal) < 1e-9f) continue;
                normal = glm::normalize(normal);
                float d = glm::dot(normal, points[i]);
                // Points the normal away from the centroid. Negating d too keeps it the same
                // plane, so "outside" below means a larger dot product than d.
                if (glm::dot(normal, centroid) > d) normal = -normal, d = -d;
                bool face = true;
                for (const glm::vec3& p : points)
                    if (glm::dot(normal, p) > d + eps) {
                        face = false;
                        break;
                    }
                if (!face) continue;
                // Several triples can lie on one face; a cube's square side yields four. Only the
                // first adds triangles, otherwise the side would be drawn repeatedly.
                const bool known = std::any_of(planes.begin(), planes.end(), [&](const auto& pl) {
                    return glm::dot(pl.first, normal) > 1.0f - 1e-4f && std::fabs(pl.second - d) < eps;
                });
                if (known) continue;
                planes.emplace_back(normal, d);
                std::vector<glm::vec3> on;
                for (const glm::vec3& p : points)
                    if (std::fabs(glm::dot(normal, p) - d) <= eps &&
                        std::none_of(on.begin(), on.end(), [&](const glm::vec3& q) { return glm::length(q - p) <= eps; }))
                        on.push_back(p);
                glm::vec3 c(0.0f);
                for (const glm::vec3& p : on) c += p;
                c /= static_cast<float>(on.size());
                // u, v and the normal form a right-handed frame, so rising angles run
                // counter-clockwise seen from outside and the fan needs no reorienting. Four
                // corners give two triangles.
                const glm::vec3 u = glm::normalize(on[0] - c), v = glm::cross(normal, u);
                std::sort(on.begin(), on.end(), [&](const glm::vec3& a, const glm::vec3& b) {
                    return std::atan2(glm::dot(a - c, v), glm::dot(a - c, u)) < std::atan2(glm::dot(b - c, v), glm::dot(b - c, u));
                });
                for (std::size_t t = 1; t + 1 < on.size(); ++t) addTriangle(m, on[0], on[t], on[t + 1], normal);
            }
    return m;
}

MeshData MeshData::triangles(const std::vector<glm::vec3>& points, const std::vector<int>& indices) {
    MeshData m;
    const int count = static_cast<int>(points.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triple naming a point that does not exist is skipped whole; leftover indices after the
        // last full triple are ignored by the loop condition.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        addTriangle(m, points[a], points[b], points[c]);
    }
    return m;
}

}  // namespace engine

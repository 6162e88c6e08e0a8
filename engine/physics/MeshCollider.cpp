/*
 * Turns mesh data set by game code or reflection into the Bullet shape the physics world collides
 * with. The setters store data unchecked and report the change; createShape does the checking when
 * a shape is wanted, and yields either a convex hull or a triangle mesh. A null result makes the
 * physics world mark the collider Unusable until it changes.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

namespace {

// Bullet puts a margin around hulls; a thin one keeps ramps close to their drawn surface.
constexpr float hullMargin = 0.01f;

}  // namespace

void MeshCollider::setVertices(const std::vector<glm::vec3>& vertices) {
    vertices_ = vertices;
    shapeChanged();
}

void MeshCollider::setTriangles(const std::vector<int>& triangles) {
    triangles_ = triangles;
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    // Setting the same value again costs no rebuild; the two setters above make no such
    // comparison.
    if (convex_ == convex) return;
    convex_ = convex;
    shapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> MeshCollider::createShape(const glm::vec3& scale, bool onBody) const {
    const std::string where = "MeshCollider on '" + gameObject().name() + "': ";
    if (vertices_.empty()) {
        Log::error(where + "no vertices, so it has no shape");
        return nullptr;
    }
    for (const glm::vec3& v : vertices_)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::error(where + "a vertex is not finite, so it has no shape");
            return nullptr;
        }
    auto shape = std::make_unique<physics_detail::ColliderShape>();
    bool hull = convex_;
    // onBody is true only for solid parts of a body, so a trigger that follows a body keeps its
    // triangle mesh.
    if (!hull && onBody) {
        Log::warning(where + "a triangle mesh on a moving body collides as its convex hull");
        hull = true;
    }
    if (hull) {
        auto convex = std::make_unique<btConvexHullShape>();
        // Scale is baked into the points. Passing false puts off the bounds update, which then
        // runs once after the loop instead of per point.
        for (const glm::vec3& v : vertices_) convex->addPoint(physics_detail::toBt(v * scale), false);
        convex->recalcLocalAabb();
        convex->optimizeConvexHull();
        convex->setMargin(hullMargin);
        shape->shape = std::move(convex);
        return shape;
    }
    if (triangles_.empty() || triangles_.size() % 3 != 0) {
        Log::error(where + std::to_string(triangles_.size()) +
                   " triangle indices is not a positive multiple of 3, so it has no shape");
        return nullptr;
    }
    const int count = static_cast<int>(vertices_.size());
    // Bullet reads vertices through these indices without a range check. With 4 vertices, 3 passes
    // and 4 is refused.
    for (int index : triangles_)
        if (index < 0 || index >= count) {
            Log::error(where + "triangle index " + std::to_string(index) + " is outside the " + std::to_string(count) +
                       " vertices, so it has no shape");
            return nullptr;
        }
    shape->meshVertices.reserve(vertices_.size() * 3);
    for (const glm::vec3& v : vertices_) {
        const glm::vec3 p = v * scale;
        shape->meshVertices.insert(shape->meshVertices.end(), {p.x, p.y, p.z});
    }
    shape->meshIndices = triangles_;
    // Bullet keeps these pointers rather than copying, so both vectors must be full by now and
    // never resized later. A quad has 12 floats and 6 indices, giving 2 triangles.
    shape->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(shape->meshIndices.size() / 3), shape->meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        count, shape->meshVertices.data(), static_cast<int>(3 * sizeof(float)));
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(shape->mesh.get(), true);
    // Edge information lets contacts sliding over an edge between two triangles of a flat road
    // keep the surface normal instead of catching on the edge.
    shape->edges = std::make_unique<btTriangleInfoMap>();
    // This also stores the map's address in the shape. Having edges set is what makes placeOwn
    // request the contact callback; hulls leave it null.
    btGenerateInternalEdgeInfo(triangles.get(), shape->edges.get());
    shape->shape = std::move(triangles);
    return shape;
}

void MeshCollider::describe(ClassInfo<MeshCollider>& c) {
    c.base<Collider>();
    // Values written through reflection take the same setters, so they rebuild the shape too.
    c.property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices);
    c.property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles);
    c.property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

}  // namespace engine

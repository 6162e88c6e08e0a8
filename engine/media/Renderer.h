#pragma once
// Draws its object's mesh with one or more materials (registered as "MeshRenderer"). The
// materials are shared: sharedMaterial() is the library's instance, and changing it changes
// every renderer that uses it. material() gives this renderer its own copy the first time it
// is asked for, so a change through it shows on this renderer only.
//
// The mesh is a built-in shape of the given size around center, in the object's frame: "box",
// "cylinder" (along y), "sphere", "plane" (facing up), "hull" (the convex hull of vertices).
// An empty mesh draws the object's collider shape (moved by center); a renderer that is not
// enabled draws nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Renderer final : public Component {
public:
    static void describe(ClassInfo<Renderer>& c);

    /// The first material as it is shared, or nullptr when the renderer has none.
    Material* sharedMaterial() const;
    /// Replaces the first material (adding it when there is none).
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);

    /// This renderer's own copy of the material in a slot, made on the first call (named
    /// "<name> (Instance)"); later calls return the same copy. nullptr when the slot is empty
    /// or out of range.
    Material* material(std::size_t slot = 0);

    /// The built-in shapes a mesh may name.
    static bool isKnownMesh(const std::string& mesh);

    std::string mesh;                 ///< empty: the collider's shape
    glm::vec3 size{1.0f};             ///< metres along x, y, z
    glm::vec3 center{0.0f};           ///< the shape's centre in the object's frame
    std::vector<glm::vec3> vertices;  ///< "hull": the points, in the object's frame
    bool castShadows = true;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;  // per slot: already this renderer's own copy
};

}  // namespace engine

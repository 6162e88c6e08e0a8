#pragma once
// Draws its object's mesh with one or more materials (registered as "MeshRenderer"). The
// materials are shared: sharedMaterial() is the library's instance, and changing it changes
// every renderer that uses it. material() gives this renderer its own copy the first time it
// is asked for, so a change through it shows on this renderer only.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassRegistry.h"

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

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;  // per slot: already this renderer's own copy
};

}  // namespace engine

/*
 * Holds a renderer's material slots and a parallel list of flags telling which slots hold a
 * private copy. Both lists must keep the same length, since material() uses one index for both.
 */
#include "engine/media/Renderer.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Renderer::describe(ClassInfo<Renderer>& c) {
    c.property("materials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
    c.field("mesh", &Renderer::mesh);
    c.field("size", &Renderer::size);
    c.field("center", &Renderer::center);
    c.field("vertices", &Renderer::vertices);
    c.field("castShadows", &Renderer::castShadows);
}

bool Renderer::isKnownMesh(const std::string& mesh) {
    return mesh.empty() || mesh == "box" || mesh == "cylinder" || mesh == "sphere" || mesh == "plane" || mesh == "hull";
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownCopy_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        // The new material is shared again, so the next material() call must copy it rather than
        // hand it out for editing.
        ownCopy_.front() = false;
    }
}

void Renderer::setSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    materials_ = materials;
    ownCopy_.assign(materials_.size(), false);
}

Material* Renderer::material(std::size_t slot) {
    if (slot >= materials_.size() || !materials_[slot]) return nullptr;
    // The copy takes over the slot, so sharedMaterial() returns it from then on for slot 0. A
    // material named "CarBody" becomes "CarBody (Instance)" here, while other renderers keep the
    // original.
    if (!ownCopy_[slot]) {
        auto copy = std::make_shared<Material>(*materials_[slot]);
        copy->setName(materials_[slot]->name() + " (Instance)");
        materials_[slot] = std::move(copy);
        ownCopy_[slot] = true;
    }
    return materials_[slot].get();
}

}  // namespace engine

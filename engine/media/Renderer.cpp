#include "engine/media/Renderer.h"

namespace engine {

void Renderer::describe(ClassInfo<Renderer>& c) {
    c.property("materials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownCopy_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        ownCopy_.front() = false;
    }
}

void Renderer::setSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    materials_ = materials;
    ownCopy_.assign(materials_.size(), false);
}

Material* Renderer::material(std::size_t slot) {
    if (slot >= materials_.size() || !materials_[slot]) return nullptr;
    if (!ownCopy_[slot]) {
        auto copy = std::make_shared<Material>(*materials_[slot]);
        copy->setName(materials_[slot]->name() + " (Instance)");
        materials_[slot] = std::move(copy);
        ownCopy_[slot] = true;
    }
    return materials_[slot].get();
}

}  // namespace engine

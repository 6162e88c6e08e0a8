#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled(); }

bool Selectable::tap(glm::vec2, const UiRect&) { return false; }

std::string Selectable::source() const {
    const ClassDesc* desc = ClassRegistry::instance().of(*this);
    return (desc ? desc->name : std::string("control")) + " '" + World::pathOf(gameObject()) + "'";
}

}  // namespace engine

/*
 * Supplies the neutral pointer behaviour that controls inherit: a release over the control becomes
 * a tap, so a control that overrides only tap still answers a held pointer.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled(); }

bool Selectable::tap(glm::vec2, const UiRect&) { return false; }

void Selectable::pointerDown(glm::vec2, const UiRect&) {}

void Selectable::pointerDrag(glm::vec2, const UiRect&) {}

void Selectable::pointerUp(glm::vec2 screenPoint, const UiRect& rect, bool over) {
    if (over) tap(screenPoint, rect);
}

std::string Selectable::source() const {
    // When the registry returns no description, the log line says "control" instead of a class
    // name.
    const ClassDesc* desc = ClassRegistry::instance().of(*this);
    return (desc ? desc->name : std::string("control")) + " '" + World::pathOf(gameObject()) + "'";
}

}  // namespace engine

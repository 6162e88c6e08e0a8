/*
 * Publishes the list of wheel models to reflection and looks one up by index, giving callers
 * nullptr for an index below 0 or past the end.
 */
#include "engine/carphysics/WheelCatalogue.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void WheelCatalogue::describe(ClassInfo<WheelCatalogue>& c) { c.field("wheels", &WheelCatalogue::wheels); }

GameObject* WheelCatalogue::entry(int index) const {
    if (index < 0 || index >= static_cast<int>(wheels.size())) return nullptr;
    return wheels[static_cast<std::size_t>(index)].get();
}

}  // namespace engine

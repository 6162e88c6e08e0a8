/*
 * Publishes a list of cars and a selected index to reflection and resolves the index only when
 * asked. The index is not checked when set, so callers must handle nullptr: -1, or 3 in a list of
 * three, gives it.
 */
#include "engine/carphysics/CarSelection.h"

#include "engine/carphysics/CarController.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarSelection::describe(ClassInfo<CarSelection>& c) {
    c.field("cars", &CarSelection::cars);
    c.field("selectedIndex", &CarSelection::selectedIndex);
}

CarController* CarSelection::selectedCar() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<std::size_t>(selectedIndex)].get();
}

}  // namespace engine

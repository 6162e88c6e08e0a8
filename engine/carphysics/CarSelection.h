#pragma once
// The selectable cars in their factory set-up (usually inactive templates) and the index of
// the selected one. A car's resetTuningToFactory copies the selected car's tuning.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarController;

class CarSelection : public Behaviour {
public:
    static void describe(ClassInfo<CarSelection>& c);

    std::vector<Ref<CarController>> cars;
    int selectedIndex = 0;

    /// The car at selectedIndex, or nullptr when the index is outside the list.
    CarController* selectedCar() const;
};

}  // namespace engine

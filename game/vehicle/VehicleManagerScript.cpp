/*
 * Turns the stored car index into an active car and static fields that other scripts read, and
 * gives wheels their stored camber. Awake checks the index, publishes it, activates the car and
 * then publishes the car itself. The wheel step reads the store on its own, so it needs nothing
 * from awake.
 */
#include "game/vehicle/VehicleManagerScript.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "engine/carphysics/CarWheel.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/state/Keys.h"

namespace game {

void VehicleManagerScript::describe(engine::ClassInfo<VehicleManagerScript>& c) {
    c.field("Cars", &VehicleManagerScript::Cars);
    c.staticField("SelectedCar", &VehicleManagerScript::SelectedCar);
    c.staticField("selectedCarNo", &VehicleManagerScript::selectedCarNo);
}

void VehicleManagerScript::awake() {
    int index = engine::PrefsStore::current().getInt(keys::CurrentVehicle);
    // The range tests must come before the subscript: with 3 cars, -1 and 3 stop there, while 2
    // goes on to the empty-slot test.
    if (index < 0 || index >= static_cast<int>(Cars.size()) || !Cars[static_cast<std::size_t>(index)]) {
        engine::Log::warning("VehicleManagerScript: \"CurrentVehicle\" " + std::to_string(index) +
                             " names no car of " + std::to_string(Cars.size()) + "; car 0 drives");
        index = 0;
    }
    // The index is published before the activation so the car's own components can read it.
    selectedCarNo = index;
    // Falling back to 0 proves nothing yet: the list or its first slot may be empty.
    engine::GameObject* car = Cars.empty() ? nullptr : Cars[static_cast<std::size_t>(index)].get();
    if (!car) {
        engine::Log::error("VehicleManagerScript: no car to activate");
        return;
    }
    car->setActive(true);
    SelectedCar = car;
}

void VehicleManagerScript::applyStoredCamber(engine::CarWheel& wheel) {
    const engine::PrefsStore& store = engine::PrefsStore::current();
    const int car = store.getInt(keys::CurrentVehicle);
    wheel.camber = static_cast<float>(store.getInt(keys::camber(car)));
    std::ostringstream line;
    line << std::setprecision(7) << wheel.camber;
    engine::Log::info(line.str());
}

void VehicleManagerScript::installWheelStartup() { engine::CarWheel::onWheelStart = &applyStoredCamber; }

}  // namespace game

/*
 * Handles the camber slider: the raw angle goes to the shown car's wheels as a preview, and the
 * truncated angle goes to the preferences under a key built from the stored current vehicle.
 */
#include "game/menus/CustomeVehicle.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/MainMenu.h"
#include "game/state/Keys.h"
#include "game/vehicle/CustomWheels.h"

namespace game {

void CustomeVehicle::describe(engine::ClassInfo<CustomeVehicle>& c) {
    c.field("frontCamber", &CustomeVehicle::frontCamber);
    c.field("camberAngle", &CustomeVehicle::camberAngle);
    c.method("SetFrontCambers", &CustomeVehicle::SetFrontCambers);
}

void CustomeVehicle::SetFrontCambers(engine::Slider* slider) {
    if (!slider) return;
    const float angle = slider->value();
    const engine::GameObject* shown = MainMenu::SelectedCar.get();
    if (CustomWheels* wheels = shown ? shown->getComponent<CustomWheels>() : nullptr) wheels->SetFrontCambers(angle);
    else engine::Log::warning("CustomeVehicle: the shown car has no CustomWheels; no preview");

    engine::PrefsStore& store = engine::PrefsStore::current();
    const std::string key = keys::camber(store.getInt(keys::CurrentVehicle));
    // Whole degrees, cut toward zero; a slider reaching past what an int holds stops at its limits.
    constexpr float limit = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    const float whole = std::trunc(angle);
    // As a float the int maximum becomes 2147483648, which no 32-bit int holds, so both ends are
    // compared inclusively before the cast. An angle of -7.9 arrives here as -7 and is stored
    // unchanged.
    store.setInt(key, whole >= limit ? std::numeric_limits<std::int32_t>::max()
                      : whole <= -limit ? std::numeric_limits<std::int32_t>::min()
                                        : static_cast<std::int32_t>(whole));
    // Reads the value back, so the log shows what the store holds rather than the slider's angle.
    engine::Log::info(std::to_string(store.getInt(key)));
}

}  // namespace game

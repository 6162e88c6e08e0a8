/*
 * Each update copies the x, z and heading of the car published by VehicleManagerScript to the map
 * camera.
 */
#include "game/world/MiniMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

void MiniMap::describe(engine::ClassInfo<MiniMap>& c) {
    c.field("mapPlane", &MiniMap::mapPlane);
    c.field("miniMapCamera", &MiniMap::miniMapCamera);
}

void MiniMap::update() {
    const engine::GameObject* vehicle = VehicleManagerScript::SelectedCar.get();
    const engine::GameObject* plane = mapPlane.get();
    engine::GameObject* camera = miniMapCamera.get();
    if (!vehicle || !plane || !camera) return;
    const engine::Transform& car = vehicle->transform();
    const glm::vec3 at = car.position();
    // The height comes from the plane, not the car, so hills do not move the camera up or down: a
    // plane at y 10 puts it at 35.
    camera->transform().setPosition({at.x, plane->transform().position().y + 25.0f, at.z});
    camera->transform().setEulerAngles({90.0f, car.eulerAngles().y, 0.0f});
}

}  // namespace game

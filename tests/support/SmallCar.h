#pragma once
// A small car of the car package for fixtures built in code: a 1.8 x 1 x 4.2 m box body of
// 1,200 kg held in the air without gravity, four wheels and the car controller, inactive as the
// garage's cars wait in a level. Each fixture adds its own contact handler.
#include <string>

#include <glm/vec3.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace test_support {

inline engine::GameObject& makeSmallCar(engine::World& world, const std::string& name, engine::GameObject& parent) {
    engine::GameObject& car = world.createObject(name, &parent);
    car.setActive(false);
    car.addComponent<engine::BoxCollider>().setSize(glm::vec3(1.8f, 1.0f, 4.2f));
    auto& body = car.addComponent<engine::RigidBody>();
    body.setMass(1200.0f);
    body.setUseGravity(false);
    for (const glm::vec3 at : {glm::vec3(-0.8f, 0.0f, 1.3f), glm::vec3(0.8f, 0.0f, 1.3f), glm::vec3(-0.8f, 0.0f, -1.3f),
                               glm::vec3(0.8f, 0.0f, -1.3f)}) {
        engine::GameObject& wheel = world.createObject("Wheel", &car);
        wheel.transform().setLocalPosition(at);
        wheel.addComponent<engine::CarWheel>();
    }
    car.addComponent<engine::CarController>();
    return car;
}

}  // namespace test_support

// The game against the physics library it wraps: a bare Bullet program stepping one raycast car
// on a flat ground at 60 Hz, beside the headless City (and PhysicsTest) with a driven car, one
// frame at 60 Hz each. Runs the two in turns, several rounds, and prints each one's median time
// a frame and the median of the paired ratios (game speed / bare speed: above 1, the game runs
// faster than the bare car).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/GameRuntime.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

constexpr int framesPerRound = 3000;
constexpr int rounds = 9;

/// One raycast car on a ground box, as small as Bullet allows.
class BareCar {
public:
    BareCar() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        ground_ = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape_);
        ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        world_.addRigidBody(ground_.get());
        btVector3 inertia;
        chassisShape_.calculateLocalInertia(1200.0f, inertia);
        motion_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)));
        chassis_ = std::make_unique<btRigidBody>(1200.0f, &motion_, &chassisShape_, inertia);
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(chassis_.get());
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), &raycaster_);
        vehicle_->setCoordinateSystem(0, 1, 2);
        world_.addAction(vehicle_.get());
        for (int i = 0; i < 4; ++i) {
            const btVector3 at((i % 2 ? 0.8f : -0.8f), 0.0f, (i < 2 ? 1.3f : -1.3f));
            vehicle_->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.35f, tuning_, i < 2);
        }
    }
    void frame() {
        for (int i = 0; i < 4; ++i) vehicle_->applyEngineForce(i < 2 ? 0.0f : 1500.0f, i);
        vehicle_->setSteeringValue(0.2f, 0);
        vehicle_->setSteeringValue(0.2f, 1);
        world_.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape groundShape_{btVector3(500, 1, 500)};
    btBoxShape chassisShape_{btVector3(0.9f, 0.4f, 2.0f)};
    std::unique_ptr<btRigidBody> ground_;
    btDefaultMotionState motion_;
    std::unique_ptr<btRigidBody> chassis_;
    btRaycastVehicle::btVehicleTuning tuning_;
    btDefaultVehicleRaycaster raycaster_{&world_};
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

/// A scene of the game, headless, with its player car (or the first car found) driving a circle.
class DrivenScene {
public:
    explicit DrivenScene(const char* scene, glm::vec3 start) {
        app::Options options;
        options.headless = true;
        options.memoryStore = true;
        options.scene = scene;
        game_ = std::make_unique<app::GameRuntime>(options);
        game_->start();
        engine::GameObject* car = game::VehicleManagerScript::SelectedCar.get();
        if (!car) game_->world().forEachObject([&car](engine::GameObject& o) {
            if (o.activeInHierarchy() && o.getComponent<engine::CarController>()) car = &o;
            return car == nullptr;
        });
        controller_ = car ? car->getComponent<engine::CarController>() : nullptr;
        if (!controller_) return;
        game_->place(*car, start, engine::Transform::quatFromEuler({0.0f, 90.0f, 0.0f}));
        engine::CarInputs in;
        in.throttle = 0.6f;
        in.steer = 0.35f;
        controller_->setInputs(in);
        game_->run(5.0);
    }
    bool ready() const { return controller_ != nullptr; }
    void frame() { game_->step(); }

private:
    std::unique_ptr<app::GameRuntime> game_;
    engine::CarController* controller_ = nullptr;
};

double secondsFor(const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < framesPerRound; ++i) frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(const char* name, DrivenScene& scene, BareCar& bare) {
    if (!scene.ready()) {
        std::printf("%s: no car to drive\n", name);
        return;
    }
    std::vector<double> game, alone, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double g = secondsFor([&] { scene.frame(); });
        const double b = secondsFor([&] { bare.frame(); });
        game.push_back(g);
        alone.push_back(b);
        ratios.push_back(b / g);
    }
    std::printf("%-12s %8.2f us/frame   bare Bullet car %8.2f us/frame   speed ratio %.2f (median of %d pairs)\n", name,
                median(game) / framesPerRound * 1e6, median(alone) / framesPerRound * 1e6, median(ratios), rounds);
}

}  // namespace

int main() {
    engine::Log::setStderrEnabled(false);
    BareCar bare;
    for (int i = 0; i < 300; ++i) bare.frame();
    {
        DrivenScene city("City", {0.0f, 0.6f, 330.0f});
        compare("City", city, bare);
    }
    {
        DrivenScene physics("PhysicsTest", {0.0f, 1.0f, 0.0f});
        compare("PhysicsTest", physics, bare);
    }
    return 0;
}

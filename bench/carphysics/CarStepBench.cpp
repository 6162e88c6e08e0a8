// One physics step of the template car driving and cornering on the physics test scene:
// the controller's four suspension casts, tyre solve and aids, plus the Bullet step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarPhysicsClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

void carPhysicsStep(benchmark::State& state) {
    registerPhysicsClasses();
    registerCarPhysicsClasses();
    World world;
    PhysicsWorld physics(world);
    std::vector<std::string> errors;
    const SceneLoader loader(KERBSIDE_SOURCE_DIR "/scenes");
    Scene* scene = loader.build(world, KERBSIDE_SOURCE_DIR "/scenes/PhysicsTest.json", "PhysicsTest", 0, errors);
    if (!scene) {
        state.SkipWithError("PhysicsTest.json did not load");
        return;
    }
    world.switchToScene(*scene);
    auto* car = world.find("Car")->getComponent<CarController>();
    CarInputs in;
    in.throttle = 0.6f;
    in.steer = 0.3f;
    car->setInputs(in);
    for (int i = 0; i < 100; ++i) world.frame(0.02f);  // settled and moving
    int steps = 0;
    for (auto _ : state) {
        world.frame(0.02f);
        if (++steps % 2000 == 0) {  // stay on the ground: back to the start now and then
            car->resetCar();
            car->body()->teleport(glm::vec3(0.0f, 0.5f, 0.0f), glm::quat(1, 0, 0, 0));
            car->setInputs(in);
        }
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.02, benchmark::Counter::kIsRate);
}
BENCHMARK(carPhysicsStep);

}  // namespace

BENCHMARK_MAIN();

// One car-sized body with four wheel rays per step among 1,000 static boxes and 200 trigger
// volumes: the cost of one physics step, and how many game seconds a headless run covers per
// wall-clock second. And the same step among 0, 1,000 and 10,000 static boxes, no volumes: how
// the step grows with colliders that do not move.
#include <algorithm>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

/// Four rays down from the car's corners each physics step, as a raycast car does; the car
/// drives down the street through the checkpoints at 15 m/s and starts over at its end.
struct WheelRays : Behaviour {
    int hits = 0;
    void fixedUpdate() override {
        auto& body = *gameObject().getComponent<RigidBody>();
        PhysicsWorld& physics = *PhysicsWorld::of(world());
        for (const glm::vec3 corner : {glm::vec3(-0.9f, 0, 1.8f), glm::vec3(0.9f, 0, 1.8f), glm::vec3(-0.9f, 0, -1.8f),
                                       glm::vec3(0.9f, 0, -1.8f)}) {
            RaycastHit hit;
            if (physics.raycast(transform().transformPoint(corner), -transform().up(), 1.5f, hit, &body)) ++hits;
        }
        if (transform().position().z > 500.0f) body.teleport({0, 0.8f, -470}, glm::quat(1, 0, 0, 0));
        const glm::vec3 v = body.velocity();
        body.setVelocity({v.x, v.y, 15.0f});
    }
};

struct CityScene {
    World world;
    PhysicsWorld physics{world};
    GameObject* car = nullptr;

    explicit CityScene(int buildings = 1000, int checkpoints = 200) {
        GameObject& ground = world.createObject("Ground");
        auto& mesh = ground.addComponent<MeshCollider>();
        const float h = 600.0f;
        mesh.setVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
        mesh.setTriangles({0, 2, 1, 0, 3, 2});
        // Buildings in rows of at least 32 every 30 m, leaving the street down the middle free,
        // and checkpoint volumes along the street.
        const int row = std::max(32, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(buildings)))) + 1);
        int boxes = 0;
        for (int i = 0; boxes < buildings; ++i)
            for (int j = 0; j < row && boxes < buildings; ++j) {
                if (j == row / 2) continue;
                GameObject& b = world.createObject("Building");
                b.transform().setPosition({30.0f * static_cast<float>(j - row / 2), 5, -480.0f + 30.0f * static_cast<float>(i)});
                b.addComponent<BoxCollider>().setSize({12, 10, 12});
                ++boxes;
            }
        for (int k = 0; k < checkpoints; ++k) {
            GameObject& t = world.createObject("Checkpoint");
            t.setTag("Checkpoint");
            t.transform().setPosition({0, 2, -480.0f + 5.0f * static_cast<float>(k)});
            auto& box = t.addComponent<BoxCollider>();
            box.setSize({6, 4, 1});
            box.setIsTrigger(true);
        }
        car = &world.createObject("Car");
        car->setTag("Player");
        car->transform().setPosition({0, 0.8f, -470});
        car->addComponent<BoxCollider>().setSize({2, 1.5f, 4.5f});
        car->addComponent<RigidBody>().setMass(1200);
        car->addComponent<WheelRays>();
        world.frame(0.02f);  // places everything and starts the behaviour
    }
};

void BM_PhysicsStepWithCar(benchmark::State& state) {
    Log::setStderrEnabled(false);
    CityScene scene;
    auto& rays = *scene.car->getComponent<WheelRays>();
    for (auto _ : state) {
        rays.fixedUpdate();
        scene.physics.fixedStep(0.02f);
    }
    benchmark::DoNotOptimize(rays.hits);
}
BENCHMARK(BM_PhysicsStepWithCar)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAmongStaticColliders(benchmark::State& state) {
    Log::setStderrEnabled(false);
    CityScene scene(static_cast<int>(state.range(0)), 0);
    auto& rays = *scene.car->getComponent<WheelRays>();
    for (int i = 0; i < 100; ++i) {  // the broadphase settles its trees of static bounds
        rays.fixedUpdate();
        scene.physics.fixedStep(0.02f);
    }
    for (auto _ : state) {
        rays.fixedUpdate();
        scene.physics.fixedStep(0.02f);
    }
    benchmark::DoNotOptimize(rays.hits);
}
BENCHMARK(BM_PhysicsStepAmongStaticColliders)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessGameSecondsPerWallSecond(benchmark::State& state) {
    Log::setStderrEnabled(false);
    CityScene scene;
    for (auto _ : state) scene.world.frame(1.0f / 60.0f);
    // Each iteration is 1/60 s of game time: the rate counter reads game seconds per wall second.
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGameSecondsPerWallSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * The fixture builds a fresh world for each test, clears the static hooks and settings that an
 * earlier test may have left, loads the scene and hands out the car and its body. Tests then set
 * inputs with drive() and let game time pass with step() or stepUntil(), which advance the world
 * by one fixed step per frame so that results do not depend on real time. Persistence is tested by
 * pointing the controller's static storage at the in-memory store, whose typed values can be
 * filled and read directly.
 */
#pragma once
// Shared set-up of the car tests: the physics test scene (flat ground, ramp, wall, trigger,
// tagged box and the template car) loaded into a world with physics, and an in-memory
// tuning store.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarPhysicsClasses.h"
#include "engine/media/MediaClasses.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/carphysics/TuningStorage.h"
#include "engine/media/MediaClasses.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace carphysics_test {

using namespace engine;

class MemoryTuningStorage : public TuningStorage {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // The transparent comparison lets find() take a string_view without building a string. The map
    // is public so that tests can plant bad entries and look at raw ones.
    std::map<std::string, Value, std::less<>> values;

    bool hasKey(std::string_view key) const override { return values.find(key) != values.end(); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override { return get(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override { return get(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        // The fallback is copied into a std::string so that T is one of the variant's types and
        // the result owns its text.
        return get(key, std::string(fallback));
    }
    void setInt(std::string_view key, std::int32_t v) override { values[std::string(key)] = v; }
    void setFloat(std::string_view key, float v) override { values[std::string(key)] = v; }
    void setString(std::string_view key, std::string_view v) override { values[std::string(key)] = std::string(v); }

private:
    // A missing key and a value of another type are treated alike: both give the fallback. Nothing
    // is converted, so an int 1 read as a float also yields the fallback.
    template <class T>
    T get(std::string_view key, T fallback) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : fallback;
    }
};

class CarWorld : public ::testing::Test {
protected:
    // The classes are registered before the scene is built, because the loader creates components
    // from their names. A failed assertion here makes the framework skip the test body, so bodies
    // can use car and body without checking.
    void SetUp() override {
        registerPhysicsClasses();
        registerCarPhysicsClasses();
        registerMediaClasses();  // the scene's camera
        ClassRegistry::instance().resetStaticFields();
        // These are static too. A lambda left by an earlier test could refer to locals that no
        // longer exist, so they are cleared before a car is built.
        CarController::afterSpeedUpdate = nullptr;
        CarController::counterSteeringSensitivity = nullptr;
        CarController::tuningStorage = nullptr;
        CarWheel::onWheelStart = nullptr;
        std::vector<std::string> errors;
        const SceneLoader loader(KERBSIDE_SOURCE_DIR "/scenes");
        Scene* scene = loader.build(world, KERBSIDE_SOURCE_DIR "/scenes/PhysicsTest.json", "PhysicsTest", 0, errors);
        ASSERT_NE(scene, nullptr) << ::testing::PrintToString(errors);
        world.switchToScene(*scene);
        car = world.find("Car")->getComponent<CarController>();
        ASSERT_NE(car, nullptr);
        body = car->body();
        ASSERT_NE(body, nullptr);
    }

    /// Runs whole physics steps of game time.
    void step(float seconds) {
        // Rounding rather than truncating matters: 0.1 / 0.02 may come out just under 5 and would
        // lose a step. Less than half a step runs no frame.
        const int steps = static_cast<int>(std::lround(seconds / world.fixedDeltaTime()));
        for (int i = 0; i < steps; ++i) world.frame(world.fixedDeltaTime());
    }
    /// Steps until done() holds or the time runs out; the game seconds it took, or -1.
    template <class Done>
    float stepUntil(float maxSeconds, Done done) {
        // The condition is tested after each frame, so one that already holds still costs one step
        // and the result is never 0.
        for (float t = 0.0f; t < maxSeconds; t += world.fixedDeltaTime()) {
            world.frame(world.fixedDeltaTime());
            if (done()) return t + world.fixedDeltaTime();
        }
        return -1.0f;
    }
    // Inputs start from a new CarInputs on each call, so a brake given earlier does not linger.
    void drive(float throttle, float steer = 0.0f, float brake = 0.0f) {
        CarInputs in;
        in.throttle = throttle;
        in.steer = steer;
        in.brake = brake;
        car->setInputs(in);
    }

    World world;
    // Declared after the world it refers to, so it is destroyed before it.
    PhysicsWorld physics{world};
    CarController* car = nullptr;
    RigidBody* body = nullptr;
};

}  // namespace carphysics_test

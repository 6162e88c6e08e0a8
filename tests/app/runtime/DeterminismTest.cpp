// A headless run is a pure function of its inputs: the same seed and frame time give the
// same state hash.
#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

namespace {

// Walks in random directions, turning at random moments from a sequence.
struct Wanderer : Behaviour {
    float speed = 1.0f;
    glm::vec3 heading{0, 0, 1};
    static void describe(ClassInfo<Wanderer>& c) { c.field("speed", &Wanderer::speed); }
    void start() override { startSequence(Turn()); }
    void update() override { transform().translate(heading * speed * Time::deltaTime()); }
    Sequence Turn() {
        for (;;) {
            co_await seconds(Random::range(0.1f, 0.7f));
            heading = glm::normalize(glm::vec3(Random::range(-1.0f, 1.0f), 0.0f, Random::range(-1.0f, 1.0f)) + 0.01f);
        }
    }
};

std::uint64_t runOnce(std::uint32_t seed) {
    ClassRegistry::instance().add<Wanderer>("Wanderer");
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.seed = seed;
    options.root = KERBSIDE_SOURCE_DIR "/tests/app/runtime/fixtures";
    app::GameRuntime game(options);
    EXPECT_TRUE(game.start());
    game.run(5.0);
    return game.world().stateHash();
}

// The city with its physics, the car driven in circles by the driving axes.
std::uint64_t driveCity(float steer) {
    ClassRegistry::instance().resetStaticFields();
    Input::reset();
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.seed = 5;
    options.scene = "City";
    options.root = KERBSIDE_SOURCE_DIR;
    app::GameRuntime game(options);
    EXPECT_TRUE(game.start());
    Input::setAxis(DriveAxis::Throttle, 1.0f);
    Input::setAxis(DriveAxis::Steer, steer);
    game.run(4.0);
    Input::reset();
    return game.world().stateHash();
}

TEST(DeterminismTest, TheCityWithPhysicsRepeatsToo) {
    const std::uint64_t first = driveCity(0.5f);
    EXPECT_EQ(first, driveCity(0.5f));
    EXPECT_NE(first, driveCity(-0.5f));
}

TEST(DeterminismTest, TheSameRunTwiceGivesTheSameStateHash) {
    const std::uint64_t first = runOnce(7);
    EXPECT_EQ(first, runOnce(7));
    EXPECT_NE(first, runOnce(8)) << "the hash does see the state";
}

}  // namespace

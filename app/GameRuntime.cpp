#include "app/GameRuntime.h"

#include <cstdlib>

#include "app/ClassList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace app {

std::filesystem::path GameRuntime::dataRoot(const Options& options) {
    if (!options.root.empty()) return options.root;
    if (const char* env = std::getenv("KERBSIDE_ROOT"); env && *env) return env;
    return KERBSIDE_DEFAULT_ROOT;
}

GameRuntime::GameRuntime(const Options& options)
    : options_(options), scenes_(world_, dataRoot(options) / "scenes") {
    registerAllClasses();
    engine::Random::seed(options_.seed);
}

GameRuntime::~GameRuntime() = default;

bool GameRuntime::start() {
    return options_.scene.empty() ? scenes_.loadNow(0) : scenes_.loadNow(options_.scene);
}

void GameRuntime::step() { world_.frame(options_.frameTime); }

void GameRuntime::run(double seconds) {
    const auto frames = static_cast<long>(seconds / options_.frameTime + 0.5);
    for (long i = 0; i < frames; ++i) step();
}

}  // namespace app

namespace app {

void GameRuntime::place(engine::GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
}

}  // namespace app

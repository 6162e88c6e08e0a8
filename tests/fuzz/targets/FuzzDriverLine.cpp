// Fuzz target: one line to the automation driver of a running headless game (the automation
// test fixtures, an in-memory store).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutomationDriver.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"

namespace {
std::unique_ptr<engine::LogCapture> capture;
std::unique_ptr<app::GameRuntime> game;
std::unique_ptr<app::AutomationDriver> driver;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setStderrEnabled(false);
    capture = std::make_unique<engine::LogCapture>();
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.root = KERBSIDE_SOURCE_DIR "/tests/e2e/automation/fixtures";
    game = std::make_unique<app::GameRuntime>(options);
    driver = std::make_unique<app::AutomationDriver>(*game, *capture);
    game->start();
    // Torn down before the engine's own statics go, which were made after these globals.
    std::atexit([] {
        driver.reset();
        game.reset();
        capture.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->handle(std::string(reinterpret_cast<const char*>(data), size));
    capture->clear();  // the capture would otherwise grow with every input
    return 0;
}

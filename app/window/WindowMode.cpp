#include "app/window/WindowMode.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <glm/gtc/quaternion.hpp>

#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace app {

namespace {

std::optional<std::filesystem::path> settingsFile() {
    const auto folder = engine::WindowSettings::folder();
    return folder ? std::optional(*folder / "window.json") : std::nullopt;
}

}  // namespace

WindowMode::WindowMode(const Options& options) : options_(options), game_(options) {}

WindowMode::~WindowMode() {
    play_.reset();
    renderer_.reset();  // its GL objects go while the context is still there
    window_.reset();
}

bool WindowMode::parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool WindowMode::open(std::string& error) {
    engine::WindowSettings settings;
    if (const auto file = settingsFile()) settings = engine::WindowSettings::load(*file);
    if (!options_.windowSize.empty()) {
        if (!parseSize(options_.windowSize, settings.width, settings.height)) {
            error = "--window wants WIDTHxHEIGHT, e.g. 1280x720, got \"" + options_.windowSize + "\"";
            return false;
        }
        settings.fullscreen = false;
    }
    if (!options_.screenshot.empty()) settings.vsync = false;  // a screenshot waits for nobody
    window_ = engine::Window::open("Kerbside", settings, error);
    if (!window_) return false;
    renderer_ = std::make_unique<engine::SceneRenderer>(game_.world());
    play_ = std::make_unique<WindowPlay>(game_, *window_);
    if (options_.automationPort && !play_->serveAutomation(*options_.automationPort, error)) return false;
    if (!game_.start()) {
        error = "the start scene could not be loaded";
        return false;
    }
    return true;
}

int WindowMode::run() {
    using Clock = std::chrono::steady_clock;
    const bool screenshot = !options_.screenshot.empty();
    if (screenshot) {
        // Time steps at the fixed step, so a screenshot shows the same moment on any machine.
        const float step = game_.world().fixedDeltaTime();
        for (int i = 1; i <= options_.frames && !engine::Application::quitRequested(); ++i) {
            if (i == options_.frames) captureNextFrame();
            frame(step);
        }
        const glm::ivec2 size = window_->drawableSize();
        if (!engine::writePng(options_.screenshot, captured_, size.x, size.y)) {
            engine::Log::error("could not write the screenshot " + options_.screenshot);
            return 1;
        }
        engine::Log::info("screenshot written to " + options_.screenshot);
        return 0;
    }
    auto last = Clock::now();
    while (!window_->closeRequested() && !engine::Application::quitRequested()) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        frame(dt);
        if (const int cap = window_->settings().frameCap; cap > 0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap)));
    }
    if (const auto file = settingsFile()) window_->settings().save(*file);
    return 0;
}

void WindowMode::frame(float dt) {
    window_->pollEvents();
    game_.world().frame(dt);
    if (options_.viewFromAbove) lookFromAbove();
    renderer_->draw(window_->drawableSize());
    window_->drawOverlays();
    if (captureDue_) {
        captureDue_ = false;
        captured_ = window_->readPixels();
    }
    window_->swapBuffers();
}

void WindowMode::lookFromAbove() {
    engine::Camera* camera = engine::Camera::main();
    const engine::CarController* car = engine::CarController::playerCar();
    if (!camera || !car) return;
    const glm::vec3 target = car->transform().position();
    const glm::vec3 eye = target + glm::vec3(-70.0f, 110.0f, -90.0f);
    camera->transform().setPosition(eye);
    camera->transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
}

}  // namespace app

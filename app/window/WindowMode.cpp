/*
 * Runs the game in a window, for play, for a screenshot and for a replay. open() makes the window,
 * then the renderer and the play layer that work on it, and starts the scene last; run() then
 * calls frame() until something ends it. A frame polls events, advances the world, draws and
 * swaps. Live play hands real time to the world, while recording and replaying turn it into whole
 * frames of fixed length through owedSeconds_, so a recorded run can be matched frame by frame.
 */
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
#include "app/RunRecorder.h"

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
    // The last %c only matches when something follows the height, so exactly three conversions
    // means nothing is left over: 1280x720 gives 3, 1280x720p gives 4 and 1280x gives 2. width and
    // height are written only after every test has passed.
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
    // replay() sets this before calling open(). The session then starts the game itself, after
    // restoring the store, and the recording branch below is not reached.
    if (replay_) {
        window_->addEventHandler([this](const SDL_Event& e) { return replayKey(e); });
        play_->setCaption([this] { return replayCaption(); });
        return replay_->start(error);
    }
    if (!options_.record.empty() && !(recorder_ = startRecording(game_, options_.record, error))) return false;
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
    // A checked replay closes with its verdict; one only watched holds its last frame.
    auto verdict = [this] {
        // replayError_ counts too: after a failed feed no more frames run, so the recording would
        // not reach its end and the loop would go on waiting for it.
        return replay_ && replay_->checking() && (replay_->finished() || replay_->player().mismatch() || !replayError_.empty());
    };
    while (!window_->closeRequested() && !engine::Application::quitRequested() && !verdict()) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        frame(dt);
        // Counted from the start of the frame, so its work is part of the wait: at a cap of 50, a
        // frame that took 5 ms sleeps 15 ms more. A cap of 0 means no wait.
        if (const int cap = window_->settings().frameCap; cap > 0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap)));
    }
    if (const auto file = settingsFile()) window_->settings().save(*file);
    return 0;
}

void WindowMode::frame(float dt) {
    window_->pollEvents();
    if (recorder_ || replay_) pacedFrames(dt);
    else game_.world().frame(dt);
    // Comes after the game frame, so the camera position set here is the one drawn, whatever the
    // game did with it.
    if (options_.viewFromAbove) lookFromAbove();
    renderer_->draw(window_->drawableSize());
    window_->drawOverlays();
    // Read after the overlays, so they are in the picture, and before the swap, which leaves the
    // back buffer undefined.
    if (captureDue_) {
        captureDue_ = false;
        captured_ = window_->readPixels();
    }
    window_->swapBuffers();
}

// Real time is saved up and spent in whole steps. With a frame time of 0.02 and dt 0.05 at speed
// 1, two frames run and 0.01 s waits for the next call; at speed 0.5 the same dt is worth 0.025 s
// and runs one.
void WindowMode::pacedFrames(float dt) {
    constexpr int maxFramesPerView = 16;  // past this the backlog is dropped, as the frame loop drops its own
    const float step = options_.frameTime;
    owedSeconds_ += replayPaused_ ? 0.0 : static_cast<double>(dt) * replaySpeed_;
    int frames = 0;
    // A break skips the loop's own update, so a frame that did not run is neither counted nor paid
    // for.
    for (; owedSeconds_ >= step && frames < maxFramesPerView; ++frames, owedSeconds_ -= step) {
        if (replay_) {
            if (replay_->finished() || !replayError_.empty() || replay_->player().mismatch()) break;
            if (!replay_->feed(replayError_)) break;
        }
        game_.world().frame(step);
    }
    // After a stall of 1 s at a frame time of 0.02, about 50 frames are owed: 16 run and the rest
    // is forgotten, so the game does not race to catch up.
    if (frames == maxFramesPerView || (replay_ && replay_->finished())) owedSeconds_ = 0.0;
}

bool WindowMode::replayKey(const SDL_Event& e) {
    // Repeats are ignored so that holding Space does not flip the pause over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    static constexpr float speeds[] = {0.5f, 1.0f, 2.0f, 4.0f};
    switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_P: replayPaused_ = !replayPaused_; return true;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_4: replaySpeed_ = speeds[e.key.keysym.scancode - SDL_SCANCODE_1]; return true;
        default: return false;
    }
}

std::string WindowMode::replayCaption() {
    const engine::ReplayPlayer& player = replay_->player();
    char speed[16];
    std::snprintf(speed, sizeof speed, "x%g", static_cast<double>(replaySpeed_));
    std::string text = "Replay  frame " + std::to_string(game_.world().frameCount()) + " / " + std::to_string(player.file().endFrame) +
                       "  " + speed;
    if (!replayError_.empty()) return text + "  stopped: " + replayError_;
    if (player.mismatch()) return text + "  differs at " + *player.mismatch();
    if (replay_->finished()) return text + "  (end)";
    return text + (replayPaused_ ? "  (paused)" : "") + "   Space/P pause, 1-4 speed x0.5 x1 x2 x4";
}

int WindowMode::replay(const Options& options, const std::filesystem::path& path, bool check, std::ostream& out, std::ostream& err) {
    const engine::TemporaryFolder folder(replayFolderPrefix);
    const auto file = readReplay(path, folder, err);
    if (!file) return 1;
    // The locals go in reverse order: the session before the game it refers to, and the game
    // before the file and the folder its store is in.
    WindowMode mode(ReplaySession::replayOptions(options, file->header, folder.path()));
    ReplaySession session(mode.game(), *file, check);
    mode.replay_ = &session;
    std::string error;
    if (mode.open(error)) mode.run();
    // run()'s code is not used, as the outcome comes from the session. error is set when open()
    // failed, replayError_ when a later event did not read.
    return reportReplay(session, error.empty() ? mode.replayError_ : error, path, out, err);
}

void WindowMode::lookFromAbove() {
    engine::Camera* camera = engine::Camera::main();
    const engine::CarController* car = engine::CarController::playerCar();
    if (!camera || !car) return;
    const glm::vec3 target = car->transform().position();
    // The offset is in world axes and does not turn with the car: a car at (10, 0, 20) is seen
    // from (-60, 110, -70).
    const glm::vec3 eye = target + glm::vec3(-70.0f, 110.0f, -90.0f);
    camera->transform().setPosition(eye);
    camera->transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
}

}  // namespace app

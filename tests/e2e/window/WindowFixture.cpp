/*
 * Finds or starts a display, runs the game's window mode on it and turns test calls into SDL
 * events followed by stepped frames. SetUp() prepares the environment, open() then builds the
 * mode, and the input and drawing helpers need that mode until close() drops it. Screen points
 * have their origin at the bottom left and are flipped to SDL's top-left origin as an event is
 * built. A path becomes a point through centreOf(), then a move, a press and a release, with
 * frames between them so the game sees each change. Pixel checks redraw the frame first and read
 * it back.
 */
#include "WindowFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"

namespace window_test {
namespace {

/// An Xvfb of our own for the run, when there is no display.
struct OwnDisplay {
    // -1 means no server was started here. The destructor must not pass it to kill(), where -1
    // addresses every process it may signal.
    pid_t pid = -1;
    ~OwnDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waiting after the signal reaps the child, so it does not stay behind as a zombie.
            waitpid(pid, nullptr, 0);
        }
    }
};

// Static storage keeps the server running across all tests; it ends when the process exits.
OwnDisplay ownDisplay;

}  // namespace

std::string ensureDisplay() {
    // The static's initialiser runs once per process, so later tests get the same answer, a
    // failure included, without starting another server.
    static const std::string problem = []() -> std::string {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return {};
        int fds[2];
        if (pipe(fds) != 0) return "no pipe for Xvfb";
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // The write end of the pipe stays open across exec, and its number is passed as text
            // for the server to report on. execlp returns only when it fails.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr);
            // _exit leaves out the exit handlers and static destructors the child copied from the
            // parent.
            _exit(127);
        }
        // The parent's copy of the write end must go: while it is open, the read below would wait
        // forever if the server died without writing.
        close(fds[1]);
        // The server writes its display number and a newline once it is ready; the pipe stays
        // open for the run, as the server may write to it again.
        std::string number;
        char c = 0;
        while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        // An empty number means the pipe closed before a digit came, as when Xvfb is not
        // installed. The child is then reaped here and ownDisplay stays unset.
        if (pid < 0 || number.empty()) {
            if (pid > 0) waitpid(pid, nullptr, 0);
            return "no DISPLAY and no Xvfb could be started (install xvfb)";
        }
        ownDisplay.pid = pid;
        // A server that writes "99" and a newline gives DISPLAY the value ":99".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return {};
    }();
    return problem;
}

void WindowGame::SetUp() {
    // The skip returns from SetUp() and the test body does not run. TearDown() still does, so
    // close() has to cope with a mode that was never made.
    if (const std::string problem = ensureDisplay(); !problem.empty()) GTEST_SKIP() << "no display: " << problem;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // DISPLAY may be set and still lead to no usable server, so the window code is asked as well.
    if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) GTEST_SKIP() << "no display: " << problem;
}

void WindowGame::TearDown() { close(); }

void WindowGame::open(const std::string& scene, const std::string& root) {
    close();
    // Static fields and input state belong to the process, not to the mode, and would otherwise
    // carry over from the run before.
    engine::ClassRegistry::instance().resetStaticFields();
    engine::Input::reset();
    app::Options options;
    options.scene = scene;
    options.dataDir = (dir / "data").string();
    options.windowSize = "1280x720";
    options.root = root;
    options.record = recordTo;
    mode_ = std::make_unique<app::WindowMode>(options);
    std::string error;
    bool opened = false;
    {
        [[maybe_unused]] const SystemLibrariesUnchecked unchecked;
        opened = mode_->open(error);
    }
    // This assertion stands outside the unchecked block and returns from open() alone; the calling
    // test goes on.
    ASSERT_TRUE(opened) << error;
    frames(3);
}

// Both members end up null, so a second call, such as TearDown() after a test's own close(), does
// nothing more.
void WindowGame::close() {
    [[maybe_unused]] const SystemLibrariesUnchecked unchecked;
    if (pad_) SDL_JoystickClose(pad_);
    pad_ = nullptr;
    mode_.reset();
}

void WindowGame::frames(int count) {
    [[maybe_unused]] const SystemLibrariesUnchecked unchecked;
    for (int i = 0; i < count; ++i) mode_->frame(1.0f / 60.0f);
}

engine::GameObject* WindowGame::at(const std::string& path) { return world().findByPath(path); }

void WindowGame::push(SDL_Event e) { SDL_PushEvent(&e); }

void WindowGame::mouseMove(glm::vec2 p) {
    const glm::ivec2 size = mode_->window().drawableSize();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(mode_->window().sdlWindow());
    e.motion.x = static_cast<Sint32>(p.x);
    // In a window 720 pixels high, a point 80 above the bottom becomes y = 640 for SDL.
    e.motion.y = static_cast<Sint32>(static_cast<float>(size.y) - p.y);
    push(e);
    frames(1);
}

void WindowGame::mouseButton(glm::vec2 p, bool down) {
    const glm::ivec2 size = mode_->window().drawableSize();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(mode_->window().sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(static_cast<float>(size.y) - p.y);
    push(e);
    // Press and release are stepped separately, so a click is never both within one frame.
    frames(2);
}

void WindowGame::clickAt(glm::vec2 p) {
    mouseMove(p);
    mouseButton(p, true);
    mouseButton(p, false);
}

glm::vec2 WindowGame::centreOf(const std::string& path) {
    engine::GameObject* object = at(path);
    EXPECT_NE(object, nullptr) << "no object at " << path;
    // A function that returns a value cannot use ASSERT, so a missing object records a failure and
    // yields a point outside the window.
    if (!object) return glm::vec2(-1.0f);
    const auto rect = engine::RectTransform::screenRect(*object, glm::vec2(mode_->window().drawableSize()));
    EXPECT_TRUE(rect) << path << " is under no canvas";
    return rect ? (rect->min + rect->max) * 0.5f : glm::vec2(-1.0f);
}

void WindowGame::click(const std::string& path) { clickAt(centreOf(path)); }

std::vector<engine::ServiceScreens::ButtonRect> WindowGame::screenButtons() {
    return mode_->play().screens().buttons(glm::vec2(mode_->window().drawableSize()));
}

void WindowGame::clickScreenButton(const std::string& label) {
    for (const auto& b : screenButtons())
        if (b.label == label) return clickAt((b.min + b.max) * 0.5f);
    ADD_FAILURE() << "no button " << label << " on screen";
}

void WindowGame::pressKey(SDL_Scancode key) { keyEvent(key, true); }

void WindowGame::releaseKey(SDL_Scancode key) { keyEvent(key, false); }

void WindowGame::keyEvent(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    // The key code is looked up from the scancode through the current layout, so both fields of
    // the event name the same key.
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    push(e);
    frames(1);
}

void WindowGame::screenshot(const std::string& name) {
    const glm::ivec2 size = mode_->window().drawableSize();
    // Read before the swap: draw the frame once more without showing it.
    mode_->renderer().draw(size);
    // Overlays go on after the scene, so they are in the pixels read back.
    mode_->window().drawOverlays();
    const char* folder = std::getenv("KERBSIDE_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    const std::string file = std::string(folder) + "/" + name + ".png";
    ASSERT_TRUE(engine::writePng(file, mode_->window().readPixels(), size.x, size.y)) << file;
}

bool WindowGame::drawsSomethingIn(glm::vec2 min, glm::vec2 max) {
    const glm::ivec2 size = mode_->window().drawableSize();
    mode_->renderer().draw(size);
    mode_->window().drawOverlays();
    const std::vector<std::uint8_t> pixels = mode_->window().readPixels();
    std::uint32_t first = 0;
    bool seen = false;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
            // The rows read back start at the top, so y is flipped. At 1280x720 the point (10, 0)
            // is in row 719: (719 * 1280 + 10) * 4 = byte 3681320.
            const std::size_t i = (static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
            // Three colour bytes are packed for the comparison; the fourth byte of the pixel is
            // left out.
            const std::uint32_t c = pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16;
            if (!seen) first = c, seen = true;
            else if (c != first) return true;
        }
    // Reached when every pixel equals the first one, and also for a rectangle with no pixels.
    return false;
}

int WindowGame::attachPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The handle is kept because the axis and button setters work through it, so attachPad() must
    // come before them.
    pad_ = SDL_JoystickOpen(index);
    EXPECT_NE(pad_, nullptr) << SDL_GetError();
    frames(2);
    return index;
}

void WindowGame::setPadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(pad_, axis, value);
    frames(1);
}

void WindowGame::setPadButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
    // SDL reads a virtual pad's state when it updates; without frames in between, a release would
    // overwrite the press before it was seen.
    frames(2);
}

}  // namespace window_test

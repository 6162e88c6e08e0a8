#pragma once
// The real game in its real window, in-process, driven by SDL input events only: mouse clicks
// at the controls' screen rectangles, key presses and a virtual game controller. A display is
// the one from DISPLAY, else an Xvfb started for the run; with neither the tests skip, saying
// so. Frames step at the fixed step, so a run does not depend on the machine's speed.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "app/window/WindowMode.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace window_test {

/// The system's window libraries (D-Bus, X11, the GL driver, which is unloaded before the leak
/// check can name it) keep some of what they allocate while the window opens, draws and
/// closes; that is not ours to report. The leak check is off around those calls only; the
/// address checks stay on, and the headless tests check the game's own leaks.
struct SystemLibrariesUnchecked {
#if defined(__SANITIZE_ADDRESS__)
    SystemLibrariesUnchecked() { __lsan_disable(); }
    ~SystemLibrariesUnchecked() { __lsan_enable(); }
#endif
};

/// Why no display can be had here, or empty (DISPLAY is set then).
std::string ensureDisplay();

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens the window on a scene (the data and settings folders stay for the whole test, so
    /// a second open is a restart of the app).
    void open(const std::string& scene, const std::string& root = {});
    void close();
    app::WindowMode& mode() { return *mode_; }
    engine::World& world() { return mode_->game().world(); }

    void frames(int count);
    /// The object at a scene path (active or not), or nullptr.
    engine::GameObject* at(const std::string& path);
    /// A left click (press, release) at the centre of the object's rectangle on screen.
    void click(const std::string& path);
    /// A left click at a screen point (pixels, origin bottom-left).
    void clickAt(glm::vec2 screenPoint);
    /// The mouse moved to / its left button pressed or released at a screen point.
    void mouseMove(glm::vec2 screenPoint);
    void mouseButton(glm::vec2 screenPoint, bool down);
    /// The centre of an object's rectangle on screen.
    glm::vec2 centreOf(const std::string& path);
    /// The buttons of the phone services' screen showing now (advertisement cards, sign-in,
    /// panels), and a click on the one with this label.
    std::vector<engine::ServiceScreens::ButtonRect> screenButtons();
    void clickScreenButton(const std::string& label);
    void pressKey(SDL_Scancode key);
    void releaseKey(SDL_Scancode key);
    /// Saves the frame as docs/images/<name>.png when KERBSIDE_SCREENSHOT_DIR names a folder
    /// (how the README's pictures are made); otherwise draws it only.
    void screenshot(const std::string& name);
    /// Whether the screen's pixels inside a rectangle (pixels, bottom-left origin) are not all
    /// one colour.
    bool drawsSomethingIn(glm::vec2 min, glm::vec2 max);

    /// A virtual game controller, plugged in.
    int attachPad();
    void setPadAxis(SDL_GameControllerAxis axis, Sint16 value);
    void setPadButton(SDL_GameControllerButton button, bool down);

    kerbside::test::TempDir dir;
    /// When set, open() records the run into this file (--record).
    std::string recordTo;

private:
    void push(SDL_Event e);
    void keyEvent(SDL_Scancode key, bool down);

    std::unique_ptr<app::WindowMode> mode_;
    SDL_Joystick* pad_ = nullptr;
};

}  // namespace window_test

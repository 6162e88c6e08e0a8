#pragma once
// The game's desktop window: an SDL2 window with an OpenGL 3.3 core context. It is resizable,
// toggles fullscreen-desktop on F11 and Alt+Enter, and swaps with vsync unless the settings
// say otherwise.
//
// Two extension points, for input, widget drawing and anything else the window mode adds:
// - event handlers see every SDL_Event first, in the order they were added; a handler that
//   returns true has consumed the event and the window's own handling of it is skipped;
// - overlay passes draw after the 3D frame, into the default framebuffer with the viewport
//   set to the whole drawable, just before the buffers swap, in the order they were added.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/render/WindowSettings.h"

namespace engine {

class Window {
public:
    using EventHandler = std::function<bool(const SDL_Event&)>;
    using OverlayPass = std::function<void(Window&)>;

    /// Why no window can be opened here (no display, or SDL would fall back to an offscreen
    /// driver), or empty when one can. Set SDL_VIDEODRIVER to force a driver.
    static std::string displayProblem();

    /// Opens the window and its GL context; nullptr with the reason in error when it cannot.
    static std::unique_ptr<Window> open(const std::string& title, const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void addEventHandler(EventHandler handler) { handlers_.push_back(std::move(handler)); }
    void addOverlayPass(OverlayPass pass) { overlays_.push_back(std::move(pass)); }

    /// Handles every pending event (handlers first). Quit requests set closeRequested().
    void pollEvents();
    /// Offers one event as pollEvents does (tests inject events this way).
    void handleEvent(const SDL_Event& event);
    bool closeRequested() const { return closeRequested_; }

    /// Runs the overlay passes on the finished 3D frame.
    void drawOverlays();
    /// Shows the frame.
    void swapBuffers();

    /// Size of the GL drawable in pixels.
    glm::ivec2 drawableSize() const;
    bool fullscreen() const { return settings_.fullscreen; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!settings_.fullscreen); }
    /// Sets the windowed size (leaving fullscreen first).
    void resize(int width, int height);
    void setVsync(bool on);
    /// The settings as they stand now (windowed size, mode, vsync, frame cap).
    const WindowSettings& settings() const { return settings_; }

    /// Reads the back buffer (call between drawOverlays and swapBuffers) as RGBA rows, top row
    /// first.
    std::vector<std::uint8_t> readPixels() const;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

private:
    Window(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings);
    bool handleOwnEvent(const SDL_Event& event);

    SDL_Window* window_;
    SDL_GLContext context_;
    WindowSettings settings_;
    std::vector<EventHandler> handlers_;
    std::vector<OverlayPass> overlays_;
    bool closeRequested_ = false;
};

}  // namespace engine

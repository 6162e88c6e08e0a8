/*
 * Starts SDL's video, opens a window with a current OpenGL context and runs its events, overlays,
 * mode changes and buffer swaps. open() does the work that can fail and constructs a Window only
 * once everything stands, so the other methods can rely on a valid window and context. Events go
 * through the added handlers before the window's own handling. settings_ follows the live state,
 * with the windowed size kept apart from the fullscreen size so that it can be restored.
 */
#include "engine/render/Window.h"

#include <cstdlib>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

// Looks only at the environment and does not start SDL, so it can be asked before open(). An
// explicitly chosen driver ends the check, since it may need no display. A variable that is set
// but empty counts as unset.
std::string Window::displayProblem() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return {};
}

// Each failure undoes exactly what has succeeded so far, newest first: context, window, then the
// video subsystem. A step added here needs the same cleanup in every later failure branch. The SDL
// error text is copied before the cleanup calls, which could replace it.
std::unique_ptr<Window> Window::open(const std::string& title, const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Without a display SDL may settle for a driver that shows nothing, and the window would seem
    // to open. That is refused unless SDL_VIDEODRIVER was set, so a run that asks for offscreen
    // still works.
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display (SDL found only its ") + driver + " driver)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                          settings.height, flags);
    if (!window) {
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The version query, glGetString and the swap interval below act on the current context, so it
    // has to be made current first.
    SDL_GL_MakeCurrent(window, context);
    // Mesa answers a 3.3 core request with a later core version; anything from 3.3 serves.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " is older than 3.3";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Log::info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", video driver " + SDL_GetCurrentVideoDriver());
    auto w = std::unique_ptr<Window>(new Window(window, context, settings));
    w->setVsync(settings.vsync);
    return w;
}

Window::Window(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings)
    : window_(window), context_(context), settings_(settings) {}

// The context goes before the window it draws to, and the subsystem last, which balances the
// SDL_InitSubSystem call in open().
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

// The first handler that returns true ends the walk, so later handlers do not see the event
// either. A handler must not add another while it runs, because push_back may move the vector
// being walked.
void Window::handleEvent(const SDL_Event& event) {
    for (const EventHandler& handler : handlers_)
        if (handler(event)) return;
    handleOwnEvent(event);
}

bool Window::handleOwnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        // Fullscreen sizes are not stored. With a 1280x720 window on a 1920x1080 desktop, the
        // settings still say 1280x720 when fullscreen ends.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !settings_.fullscreen) {
            settings_.width = event.window.data1;
            settings_.height = event.window.data2;
        }
        return true;
    case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        const bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
        // Key repeats are ignored, otherwise holding the keys would flip the mode back and forth.
        if ((key.sym == SDLK_F11 || altEnter) && !event.key.repeat) {
            toggleFullscreen();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The 3D passes may leave another framebuffer or viewport bound, so both are set here. This
// happens once, before the loop: a pass that changes them must put them back for the next one.
void Window::drawOverlays() {
    const glm::ivec2 size = drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    for (const OverlayPass& pass : overlays_) pass(*this);
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

// Each side is at least 1, so callers can divide by the height or allocate targets even when SDL
// reports an empty drawable.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

// The setting changes only after SDL has agreed, so a failed switch leaves fullscreen() telling
// the mode still in use. On leaving fullscreen the stored windowed size is applied again.
void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("could not change the fullscreen mode: ") + SDL_GetError());
        return;
    }
    settings_.fullscreen = on;
    if (!on) SDL_SetWindowSize(window_, settings_.width, settings_.height);
}

void Window::resize(int width, int height) {
    if (settings_.fullscreen) setFullscreen(false);
    settings_.width = width;
    settings_.height = height;
    SDL_SetWindowSize(window_, width, height);
}

// The setting records the wish even where the driver refuses it. Only a refused request to turn
// vsync on is logged.
void Window::setVsync(bool on) {
    settings_.vsync = on;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::info("vsync is not available here");
}

// Needs this window's context to be current. It leaves framebuffer 0 bound for reading and the
// pack alignment at 1.
std::vector<std::uint8_t> Window::readPixels() const {
    const glm::ivec2 size = drawableSize();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; images run top-down.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // With three rows, output row 0 is copied from GL row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(flipped.data() + row * y, pixels.data() + row * (size.y - 1 - y), row);
    return flipped;
}

}  // namespace engine

#pragma once
// The game in a window: the runtime's frames at real frame time, each drawn by the scene
// renderer, the overlay passes, then shown. With a screenshot file set it steps the fixed
// step instead, writes the last frame as a PNG and stops.
//
// Extensions (input, widget drawing, sound) attach to window() between open() and run():
// event handlers and overlay passes, see engine/render/Window.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "app/window/WindowPlay.h"

namespace app {

class WindowMode {
public:
    explicit WindowMode(const Options& options);
    ~WindowMode();

    /// Opens the window and starts the game's start scene; false with the reason in error.
    bool open(std::string& error);
    /// Runs until the window closes or the game quits (or the screenshot is written); the
    /// process exit code.
    int run();
    /// One frame of dt seconds of real time: events, the game frame, the drawing, the overlays
    /// and the swap.
    void frame(float dt);

    GameRuntime& game() { return game_; }
    engine::Window& window() { return *window_; }
    engine::SceneRenderer& renderer() { return *renderer_; }
    WindowPlay& play() { return *play_; }

    /// Keeps the pixels of the next frame (RGBA, top row first) for lastCapture().
    void captureNextFrame() { captureDue_ = true; }
    const std::vector<std::uint8_t>& lastCapture() const { return captured_; }

    /// Parses "WxH" (each 64..16384); false when it is not that.
    static bool parseSize(const std::string& text, int& width, int& height);

private:
    /// --from-above: the main camera high over the player car, looking down on it.
    void lookFromAbove();


    Options options_;
    GameRuntime game_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<WindowPlay> play_;
    bool captureDue_ = false;
    std::vector<std::uint8_t> captured_;
};

}  // namespace app

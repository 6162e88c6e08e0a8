#pragma once
// The game in a window: the runtime's frames at real frame time, each drawn by the scene
// renderer, the overlay passes, then shown. With a screenshot file set it steps the fixed
// step instead, writes the last frame as a PNG and stops.
//
// With --record, and when replaying, game frames run at the fixed frame time, as many as the
// wall clock (times the replay's speed) has room for, so the run is the same on any machine.
//
// Extensions (input, widget drawing, sound) attach to window() between open() and run():
// event handlers and overlay passes, see engine/render/Window.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/ReplaySession.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "app/window/WindowPlay.h"
#include "engine/replay/ReplayRecorder.h"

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

    /// `kerbside replay FILE` in a window: the run as it happened, with pause (Space or P), the
    /// speeds x0.5, x1, x2 and x4 (keys 1 to 4) and the frame counter; the player's own input
    /// is ignored; with check it closes at the end (or the first difference). Returns the exit
    /// code; the outcome is printed on out / err.
    static int replay(const Options& options, const std::filesystem::path& file, bool check, std::ostream& out, std::ostream& err);

    /// Parses "WxH" (each 64..16384); false when it is not that.
    static bool parseSize(const std::string& text, int& width, int& height);

private:
    /// --from-above: the main camera high over the player car, looking down on it.
    void lookFromAbove();
    /// The game frames of dt seconds of wall-clock time at the fixed frame time.
    void pacedFrames(float dt);
    /// The replay's keys: pause and speed.
    bool replayKey(const SDL_Event& event);
    std::string replayCaption();


    Options options_;
    GameRuntime game_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<WindowPlay> play_;
    std::unique_ptr<engine::ReplayRecorder> recorder_;
    ReplaySession* replay_ = nullptr;
    std::string replayError_;
    bool replayPaused_ = false;
    float replaySpeed_ = 1.0f;
    double owedSeconds_ = 0.0;  // wall-clock time not yet run as fixed frames
    bool captureDue_ = false;
    std::vector<std::uint8_t> captured_;
};

}  // namespace app

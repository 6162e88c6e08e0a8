#pragma once
// What makes the window playable, attached to the window mode's extension points: the widgets
// drawn over the 3D view, the input from mouse, touch, keys and gamepads, the sound, the phone
// services' screens and, with --automation-port, the automation driver over TCP. The game's
// rules stay in the runtime; this only shows it and feeds it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/ServiceScreens.h"
#include "engine/desktop/SoundBridge.h"
#include "engine/desktop/WidgetPainter.h"

namespace engine {
class Window;
}

namespace app {

class AutomationDriver;
class AutomationServer;
class GameRuntime;

class WindowPlay {
public:
    /// Attach before the game starts, so the automation's log.read misses no line.
    WindowPlay(GameRuntime& game, engine::Window& window);
    ~WindowPlay();

    /// Starts serving the automation driver on 127.0.0.1:port; false with the reason in error.
    bool serveAutomation(int port, std::string& error);

    engine::DesktopInput& input() { return input_; }
    engine::ServiceScreens& screens() { return screens_; }
    engine::SoundBridge& sound() { return sound_; }
    engine::WidgetPainter& painter() { return painter_; }
    /// The automation port being served, 0 when none.
    int automationPort() const;

    /// A line drawn over everything each frame while set (the replay's frame counter).
    void setCaption(std::function<std::string()> caption) { caption_ = std::move(caption); }

    /// The settings folder's controls file; empty when there is no settings folder.
    static std::filesystem::path controlsFile();

private:
    /// After each game frame: the widgets and screens drawn, the axes for the next frame from
    /// what is held, the automation requests that arrived.
    void overlay(engine::Window& window);

    GameRuntime& game_;
    engine::LogCapture log_;
    engine::WidgetPainter painter_;
    engine::DesktopInput input_;
    engine::AudioMixer mixer_;
    engine::SoundBridge sound_;
    engine::ServiceScreens screens_;
    std::unique_ptr<AutomationDriver> driver_;
    std::unique_ptr<AutomationServer> server_;
    std::uint64_t lastFrame_ = 0;
    std::function<std::string()> caption_;
};

}  // namespace app

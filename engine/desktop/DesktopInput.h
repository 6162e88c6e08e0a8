#pragma once
// The window's input, one path into the game: SDL events become engine/input state (touches,
// keys, the driving axes) and presses of the widgets through EventSystem, the same presses and
// clicks a test or the automation driver makes.
//
// - The mouse is one more finger: press, move and release are a touch and a held pointer on
//   the widgets (buttons fire on release over the same control, sliders drag). SDL's touch
//   events are touches too (the mouse events SDL makes up from them are ignored).
// - Keys go into Input as they are; those the control map binds to an action also work it:
//   throttle, brake, steering, nitro and handbrake set the driving axes, and every action
//   presses the shown control whose shortcut names it (the brake pedal, the pause and reset
//   buttons); the back action is the device's back key, Escape, for the game.
// - Gamepads through SDL's game-controller layer, hot-plugged: buttons as the map says, the
//   right trigger throttles, the left one brakes, the left stick steers (all with a dead
//   zone); the mouse's place across the window is the tilt. Rumbles asked for through
//   Haptics play on every pad while the vibrate setting allows.
// - While the settings panel listens for a rebinding, the next key or pad button is bound.
// - Losing focus or being minimised is the application pause notice; coming back its end.
#include <array>
#include <functional>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/ControlMap.h"

namespace engine {

class World;

class DesktopInput {
public:
    /// A layer over the widgets (advertisement cards, service panels) that may take a pointer
    /// first: down (true) or up at a screen point; returns whether it took it.
    using Modal = std::function<bool(glm::vec2 screenPoint, bool down)>;
    /// Whether the player wants the pad to rumble now (the game's vibrate setting).
    using VibrationAllowed = std::function<bool()>;

    static constexpr float stickDeadZone = 0.15f;
    static constexpr float triggerDeadZone = 0.05f;
    static constexpr int mousePointer = 0;

    DesktopInput(World& world, SDL_Window* window);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void setModal(Modal modal) { modal_ = std::move(modal); }
    void setVibrationAllowed(VibrationAllowed allowed) { vibrationAllowed_ = std::move(allowed); }

    /// Takes one event; true when it is consumed.
    bool handle(const SDL_Event& event);
    /// Once a frame, before the game's frame: the driving axes from what is held.
    void update();

    /// The mouse in screen pixels (origin bottom-left); (-1, -1) while outside the window.
    glm::vec2 pointer() const { return pointer_; }
    /// Game controllers open now.
    int padCount() const { return static_cast<int>(pads_.size()); }

private:
    glm::vec2 drawableSize() const;
    glm::vec2 toScreen(float windowX, float windowY) const;
    void pointerDown(int id, glm::vec2 at);
    void pointerMove(int id, glm::vec2 at);
    void pointerUp(int id, glm::vec2 at);
    void actionDown(ControlAction action);
    void actionUp(ControlAction action);
    void key(SDL_Scancode scancode, bool down, bool repeat);
    void padButton(Uint8 button, bool down);
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID instance);
    void rumble(float strength, float seconds);
    bool typeInto(const SDL_Event& event);
    void setAxis(int axis, float value);

    World& world_;
    SDL_Window* window_;
    Modal modal_;
    VibrationAllowed vibrationAllowed_;
    glm::vec2 pointer_{-1.0f};
    bool mouseDown_ = false;
    std::array<int, controlActionCount> held_{};  // keys and buttons holding each action
    std::vector<SDL_GameController*> pads_;
    std::array<float, 6> written_{};  // the axis values last written, so others may set them
    std::string editing_;             // the text being typed into the focused field
};

}  // namespace engine

/*
 * Turns SDL events into the game's input: touches, keys, shortcuts and drive axes. handle() takes
 * events one at a time and either forwards them at once to Input and EventSystem or records state,
 * namely held_ (how many inputs hold each action), pointer_ and the open pads. update() then
 * combines that state with the pads' current stick and trigger positions and writes the drive
 * axes, so it should run after the events of a frame have been handled. A focused text field gets
 * keyboard events before the game does.
 */
#include "engine/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "engine/application/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ControlRemap.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

constexpr int shortcutPointerBase = 1000;  // one held pointer per action: 1000 + action
constexpr int fingerPointerBase = 100;     // touches: 100 + finger (SDL finger ids are small)

// Scancodes name physical positions, so bindings keep their place on any keyboard layout. The
// range arithmetic relies on KeyCode listing letters, Alpha1 to Alpha9 and F1 to F12
// consecutively, as SDL does; 0 is handled apart because SDL places it after 9. Keys not listed
// give nullopt, which key() ignores.
std::optional<KeyCode> keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

// Rescales what lies beyond the zone so the output starts at 0 at its edge, without a jump, and
// still reaches 1. With zone 0.1, 0.55 gives 0.45 / 0.9 = 0.5 and -0.55 gives -0.5. The zone must
// be below 1.
float deadZone(float v, float zone) {
    const float m = std::abs(v);
    return m <= zone ? 0.0f : std::copysign((m - zone) / (1.0f - zone), v);
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

DesktopInput::DesktopInput(World& world, SDL_Window* window) : world_(world), window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
        Log::warning(std::string("Input: no game controllers (") + SDL_GetError() + ")");
    // Pads present at start arrive as device-added events too; SDL sends them on the first poll.
    Haptics::setReceiver([this](float strength, float seconds) { rumble(strength, seconds); });
}

DesktopInput::~DesktopInput() {
    // The receiver captured this, so it is removed first; after that no haptic request can reach
    // rumble() with closed pads.
    Haptics::setReceiver(nullptr);
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

glm::vec2 DesktopInput::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Converts window units with y down to drawable pixels with y up; the two sizes differ on
// high-density displays. In an 800x600 window with a 1600x1200 drawable, (400, 150) becomes (800,
// 900). A window of zero size uses scale 1 to avoid dividing by zero.
glm::vec2 DesktopInput::toScreen(float windowX, float windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::vec2 drawable = drawableSize();
    const glm::vec2 scale = w > 0 && h > 0 ? drawable / glm::vec2(static_cast<float>(w), static_cast<float>(h)) : glm::vec2(1.0f);
    return {windowX * scale.x, drawable.y - windowY * scale.y};
}

// Returns true when the event was used up here, false when the caller may still act on it.
bool DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also sends mouse events made from touches; the finger events below already cover
            // those, so taking both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const glm::vec2 at = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointer_ = at;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) pointerDown(mousePointer, at);
            else pointerUp(mousePointer, at);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            pointer_ = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Moves are passed on only during a press, but pointer_ follows the hovering mouse
            // too, because update() derives the tilt from it.
            if (mouseDown_) pointerMove(mousePointer, pointer_);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 size = drawableSize();
            // Finger positions are fractions of the window with y down: (0.25, 0.25) on a
            // 1600x1200 drawable is (400, 900).
            const glm::vec2 at{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            const int id = fingerPointerBase + static_cast<int>(e.tfinger.fingerId % 100);
            if (e.type == SDL_FINGERDOWN) pointerDown(id, at);
            else if (e.type == SDL_FINGERUP) pointerUp(id, at);
            else pointerMove(id, at);
            return true;
        }
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Must come before key(), or typing a letter into a field would also trigger the
            // action bound to it.
            if (typeInto(e)) return true;
            if (e.type == SDL_TEXTINPUT) return false;
            key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return false;  // the window keeps its own keys (fullscreen) too
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL's which is a device index, for a removed one an instance id,
            // so openPad() and closePad() take different kinds of number.
            openPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: world_.setApplicationPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: world_.setApplicationPaused(false); break;
                // A negative x marks the mouse as outside the window, which makes update() centre
                // the tilt.
                case SDL_WINDOWEVENT_LEAVE: pointer_ = glm::vec2(-1.0f); break;
                default: break;
            }
            return false;
        default: return false;
    }
}

// A modal_ handler, when set, sees the press first and keeps it from the game by returning true.
// mouseDown_ is set before that, so it follows the button either way.
void DesktopInput::pointerDown(int id, glm::vec2 at) {
    if (id == mousePointer) mouseDown_ = true;
    if (modal_ && modal_(at, true)) return;
    Input::injectTouchBegan(id, at);
    EventSystem::pointerDown(id, at, drawableSize());
}

void DesktopInput::pointerMove(int id, glm::vec2 at) {
    Input::injectTouchMoved(id, at);
    EventSystem::pointerMove(id, at, drawableSize());
}

void DesktopInput::pointerUp(int id, glm::vec2 at) {
    if (id == mousePointer) mouseDown_ = false;
    if (modal_ && modal_(at, false)) return;
    Input::injectTouchEnded(id);
    EventSystem::pointerUp(id, at, drawableSize());
}

// Counts the inputs holding the action, since several keys or pad buttons may share it. With two
// held, the shortcut is pressed at the first press and released by actionUp() only when the second
// is let go.
void DesktopInput::actionDown(ControlAction action) {
    int& count = held_[static_cast<std::size_t>(action)];
    if (count++ > 0) return;
    EventSystem::pressShortcut(actionName(action), shortcutPointerBase + static_cast<int>(action), drawableSize());
}

void DesktopInput::actionUp(ControlAction action) {
    int& count = held_[static_cast<std::size_t>(action)];
    // A release can arrive with no counted press, for example after a press that was taken as a
    // new binding; the zero check keeps the count from going negative.
    if (count == 0 || --count > 0) return;
    EventSystem::releaseShortcut(shortcutPointerBase + static_cast<int>(action), drawableSize());
}

void DesktopInput::key(SDL_Scancode scancode, bool down, bool repeat) {
    const auto k = keyOf(scancode);
    // Auto-repeat sends many downs but a single up, so counting repeats would leave the action
    // held for ever.
    if (!k || repeat) return;
    // While the control map listens for a binding, the press goes to it alone and causes no game
    // input.
    if (down && ControlMap::listening()) {
        if (ControlMap::bindListened(*k)) ControlRemap::refreshAll();
        return;
    }
    if (down) Input::pressKey(*k);
    else Input::releaseKey(*k);
    const auto action = ControlMap::current().actionOfKey(*k);
    if (!action) return;
    // Escape itself was already passed on above, so it is left out here to avoid a second press.
    // With Back bound to B, the game sees both B and Escape.
    if (*action == ControlAction::Back && *k != KeyCode::Escape) {  // another back key is Escape to the game
        if (down) Input::pressKey(KeyCode::Escape);
        else Input::releaseKey(KeyCode::Escape);
    }
    if (down) actionDown(*action);
    else actionUp(*action);
}

void DesktopInput::padButton(Uint8 button, bool down) {
    // Bindings refer to pad buttons by SDL's own button names; a button without one is ignored.
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (!name) return;
    if (down && ControlMap::listening()) {
        if (ControlMap::bindListened(std::nullopt, name)) ControlRemap::refreshAll();
        return;
    }
    const auto action = ControlMap::current().actionOfButton(name);
    if (!action) return;
    // A pad button has no key code of its own, so Back is always passed on as Escape here, unlike
    // in key().
    if (*action == ControlAction::Back) {
        if (down) Input::pressKey(KeyCode::Escape);
        else Input::releaseKey(KeyCode::Escape);
    }
    if (down) actionDown(*action);
    else actionUp(*action);
}

void DesktopInput::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index can change as pads come and go, while the instance id stays with the
    // connection. Comparing ids keeps a pad reported twice from being opened twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        pads_.push_back(pad);
        Log::info(std::string("Input: gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
    }
}

void DesktopInput::closePad(SDL_JoystickID instance) {
    // The predicate also closes the handle it matches, so pads_ holds open pads only and the
    // destructor closes none twice.
    std::erase_if(pads_, [instance](SDL_GameController* pad) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance) return false;
        Log::info("Input: gamepad disconnected");
        SDL_GameControllerClose(pad);
        return true;
    });
}

// Expects strength in 0..1 and seconds of at least 0: strength 0.5 for 0.25 s runs both motors at
// 32767 for 250 ms. With no vibrationAllowed_ set, rumble is allowed.
void DesktopInput::rumble(float strength, float seconds) {
    if (vibrationAllowed_ && !vibrationAllowed_()) return;
    const auto level = static_cast<Uint16>(strength * 0xffff);
    for (SDL_GameController* pad : pads_) SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(seconds * 1000.0f));
}

// Returns true for every event it gets while a field is focused, key releases included. Focus
// changes are noticed here, at the next keyboard event, not when they happen.
bool DesktopInput::typeInto(const SDL_Event& e) {
    InputField* field = EventSystem::focusedField();
    if (!field) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        editing_.clear();
        return false;
    }
    // SDL's text-input state doubles as the sign that an edit is under way: when it is off,
    // editing_ is loaded from the field.
    if (!SDL_IsTextInputActive()) {
        SDL_StartTextInput();
        editing_ = field->text;
    }
    if (e.type == SDL_TEXTINPUT) {
        editing_ += e.text.text;
        EventSystem::typeIntoFocusedField(editing_, false);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return true;
    switch (e.key.keysym.scancode) {
        // Removes one whole UTF-8 code point: the loop drops continuation bytes (10xxxxxx), the
        // line after it the lead byte. For C3 A9 the loop takes A9 and then C3 goes; an ASCII
        // character skips the loop.
        case SDL_SCANCODE_BACKSPACE:
            while (!editing_.empty() && (static_cast<unsigned char>(editing_.back()) & 0xC0) == 0x80) editing_.pop_back();
            if (!editing_.empty()) editing_.pop_back();
            EventSystem::typeIntoFocusedField(editing_, false);
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        // Escape ends the edit just as Return does, handing over the edited text rather than
        // restoring the old one.
        case SDL_SCANCODE_ESCAPE:
            SDL_StopTextInput();
            EventSystem::typeIntoFocusedField(editing_, true);
            editing_.clear();
            break;
        default: break;
    }
    return true;
}

// The axis number is a DriveAxis value and also the index into written_, so that table needs a
// slot for each axis.
void DesktopInput::setAxis(int axis, float value) {
    // Written only on a change, so the automation driver's axes hold while nothing is pressed.
    if (written_[static_cast<std::size_t>(axis)] == value) return;
    written_[static_cast<std::size_t>(axis)] = value;
    Input::setAxis(static_cast<DriveAxis>(axis), value);
}

void DesktopInput::update() {
    auto held = [this](ControlAction a) { return held_[static_cast<std::size_t>(a)] > 0 ? 1.0f : 0.0f; };
    float throttle = held(ControlAction::Throttle), brake = held(ControlAction::Brake);
    // Left and right held together cancel out to 0.
    float steer = held(ControlAction::SteerRight) - held(ControlAction::SteerLeft), stick = 0.0f;
    for (SDL_GameController* pad : pads_) {
        throttle = std::max(throttle, deadZone(axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)), triggerDeadZone));
        brake = std::max(brake, deadZone(axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)), triggerDeadZone));
        const float x = deadZone(axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)), stickDeadZone);
        // With several pads the stick pushed furthest wins, whichever its direction.
        if (std::abs(x) > std::abs(stick)) stick = x;
        // SDL's stick y is negative when pushed forward. Both values start at 0 or more, so the
        // max calls below ignore the half that does not apply.
        const float y = deadZone(axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)), stickDeadZone);
        throttle = std::max(throttle, -y);  // stick forward drives on, as the triggers do
        brake = std::max(brake, y);
    }
    setAxis(static_cast<int>(DriveAxis::Throttle), throttle);
    setAxis(static_cast<int>(DriveAxis::Brake), brake);
    // Keys and stick add up before the clamp: right key with stick -0.4 steers 0.6, with stick 0.5
    // it stays at 1.
    setAxis(static_cast<int>(DriveAxis::Steer), std::clamp(steer + stick, -1.0f, 1.0f));
    setAxis(static_cast<int>(DriveAxis::Nitro), held(ControlAction::Nitro));
    setAxis(static_cast<int>(DriveAxis::Handbrake), held(ControlAction::Handbrake));
    // The tilt: the mouse's place across the window (the stick already steers in every scheme).
    const float width = drawableSize().x;
    // Maps the window's width to -1..1 with a small dead zone in the middle: x = 1200 of 1600
    // gives 0.5, then (0.5 - 0.1) / 0.9, about 0.44.
    const float mouseTilt = pointer_.x >= 0.0f && width > 0.0f ? deadZone(pointer_.x / width * 2.0f - 1.0f, 0.1f) : 0.0f;
    setAxis(static_cast<int>(DriveAxis::Tilt), mouseTilt);
}

}  // namespace engine

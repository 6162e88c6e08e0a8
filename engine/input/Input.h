#pragma once
// The player's input as game code reads it: touches, keys and the driving axes. Everything
// can be injected, which is how headless runs, the automation driver and the window's event
// pump feed it.
//
// Frames. Input state belongs to the frames of the current world (World::frameCount). An
// injected key press, key release or touch event takes effect in the frame after the one
// running when it is injected (between frames: the next frame to run), so "went down this
// frame" is true during the fixed steps and updates of exactly that frame, and an event
// injected in the middle of a frame never shows up half-way through it. No per-frame call is
// needed: the state advances by itself when the world's frame number moves on, and frames in
// which nobody looks are accounted for as well. A release injected in the same frame as its
// press (a tap of a key), or a touch end in the same frame as its begin, is moved one frame
// later so that the press is seen.
//
// Axes are levels, not events: setAxis takes effect at once and holds until changed.
//
// Touch positions and movements are in screen pixels, origin at the bottom-left corner.
//
// Every injection passes engine::InputGate, so recordings see it and replays feed it.
//
// The state is process-wide; reset() starts from nothing (a fresh world after another, tests).
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    /// Movement since the previous frame, in pixels.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
};

/// Driving inputs: Throttle, Brake, Handbrake and Nitro in 0..1; Steer in -1 (left) .. 1 (right).
/// Tilt is the device's sideways lean, -1 .. 1, which steers only in the tilt control scheme.
enum class DriveAxis { Throttle, Brake, Steer, Handbrake, Nitro, Tilt };

class Input {
public:
    // Keys: a name that is no key logs one warning (per name) and reads as not pressed.
    /// Whether the key went down in this frame.
    static bool getKeyDown(KeyCode key);
    static bool getKeyDown(std::string_view name);
    /// Whether the key is held down in this frame (from the frame it went down until the frame
    /// it goes up, exclusive).
    static bool getKey(KeyCode key);
    static bool getKey(std::string_view name);
    /// Whether the key went up in this frame.
    static bool getKeyUp(KeyCode key);
    static bool getKeyUp(std::string_view name);

    // Touches, in the order the fingers went down; a touch that ended or was canceled is
    // reported in that frame and is gone in the next.
    static int touchCount();
    /// The touch at an index of this frame's touches; an index out of range logs an error and
    /// gives a canceled touch with fingerId -1.
    static Touch getTouch(int index);

    /// The current value of a driving axis.
    static float axis(DriveAxis axis);

    // Injection ----------------------------------------------------------------------------
    /// The key goes down in the next frame and stays held until released. Pressing a held key
    /// again does nothing. Returns false (and logs) for an unknown name.
    static void pressKey(KeyCode key);
    static bool pressKey(std::string_view name);
    /// The key goes up in the next frame (or the one after, if it goes down in the next).
    static void releaseKey(KeyCode key);
    static bool releaseKey(std::string_view name);

    /// A finger touches the screen (phase Began next frame).
    static void injectTouchBegan(int fingerId, glm::vec2 position);
    /// The finger moves to position; moves within one frame add up into its deltaPosition.
    static void injectTouchMoved(int fingerId, glm::vec2 position);
    /// The finger leaves the screen / the system cancels the touch.
    static void injectTouchEnded(int fingerId);
    static void injectTouchCanceled(int fingerId);

    /// Sets a driving axis at once, clamped to its range; not-a-number is refused and logged.
    static void setAxis(DriveAxis axis, float value);

    /// The axis of a name as the recordings write it ("throttle", "steer", ...).
    static std::optional<DriveAxis> axisFromName(std::string_view name);

    /// Forgets every key, touch, pending event and axis value.
    static void reset();
};

}  // namespace engine

#pragma once
// Pointer handling of the canvases of the current world: which graphic a screen point hits,
// whether it is over the interface at all, and taps. Screen points are in pixels with the
// origin at the bottom-left corner, as touch positions are.
//
// Drawing order (back to front): canvases by sortingOrder, ties in hierarchy order; inside a
// canvas in hierarchy order, children over their parent and later siblings over earlier ones.
// A graphic takes part while it is enabled and active in the hierarchy, on an enabled canvas;
// it catches pointers only with raycastTarget set.
//
// The screen size and every tap, pointer and shortcut pass engine::InputGate (positions in
// pixels of the screen the call names, which a recording keeps with them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class InputField;

class EventSystem {
public:
    /// The screen size in pixels that the calls without one use; the window keeps it up to
    /// date. Starts at the canvases' reference size, 2560 x 1440.
    static glm::vec2 screenSize() { return screenSize_; }
    static void setScreenSize(glm::vec2 pixels);

    /// Visits every graphic taking part, back to front, with its rectangle in screen pixels.
    static void forEachGraphic(glm::vec2 screenSize, const std::function<void(Graphic&, const UiRect&)>& fn);

    /// The topmost raycast-target graphic under a screen point, or nullptr.
    static Graphic* raycast(glm::vec2 screenPoint, glm::vec2 screenSize);

    /// Whether a screen point is over a raycast-target graphic (the interface takes it, so the
    /// game should not).
    static bool isPointerOver(glm::vec2 screenPoint, glm::vec2 screenSize);
    static bool isPointerOver(glm::vec2 screenPoint) { return isPointerOver(screenPoint, screenSize_); }

    /// A tap at a screen point: the topmost raycast-target graphic under it takes the tap, and
    /// the nearest enabled control on that graphic's object or its parents acts (a button
    /// clicks, a toggle flips, a slider jumps to the point). Returns whether a control acted;
    /// a tap on a graphic without a control, or on a control that is not interactable, is
    /// swallowed and reaches nothing below it.
    static bool tap(glm::vec2 screenPoint, glm::vec2 screenSize);
    static bool tap(glm::vec2 screenPoint) { return tap(screenPoint, screenSize_); }

    // Held pointers, as the window delivers the mouse and fingers (pointerId: a finger's id; the
    // mouse is one more pointer). A control is found under the pointer as a tap finds it; every
    // enabled control on that object hears the pointer (a button with an event trigger: both).
    /// A pointer goes down: the control under it is held (isPressed) and told. Returns whether
    /// the interface took the pointer (false: it is over no raycast target, the game may take it).
    static bool pointerDown(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize);
    /// A held pointer moves: its control is told (a slider follows it).
    static void pointerMove(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize);
    /// A held pointer comes up: its control is told whether the pointer is still over it, so a
    /// button clicks only when released over the control it was pressed on.
    static void pointerUp(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize);
    /// A key or button of a control action goes down: the topmost shown control whose shortcut
    /// names the action is pressed as by a pointer (pointerId: one the caller keeps for the
    /// action). Returns whether a control took it.
    static bool pressShortcut(std::string_view action, int pointerId, glm::vec2 screenSize);
    /// ... and comes up: the control pressed by pressShortcut is released over itself (a button
    /// clicks, an event trigger reports the release).
    static void releaseShortcut(int pointerId, glm::vec2 screenSize);
    /// Whether a pointer is held on a control now.
    static bool pointerHeld(int pointerId);

    /// The text field the player types into (focused by a release over it), or nullptr.
    static InputField* focusedField();
    static void setFocusedField(InputField* field);
    /// The player types into the focused field: its text becomes text while editing, and with
    /// finished the editing ends (the field loses the keyboard and takes the text as entered).
    static void typeIntoFocusedField(const std::string& text, bool finished);

private:
    struct Press {
        int pointerId;
        Ref<GameObject> control;
    };
    static GameObject* controlAt(glm::vec2 screenPoint, glm::vec2 screenSize);
    static void press(int pointerId, GameObject& object, glm::vec2 screenPoint, glm::vec2 screenSize);
    static void release(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize, bool forceOver);
    template <class Fn>
    static void forEachControl(GameObject& object, Fn&& fn);

    static inline glm::vec2 screenSize_{2560.0f, 1440.0f};
    static inline std::vector<Press> presses_;
    static inline Ref<InputField> focused_;
};

}  // namespace engine

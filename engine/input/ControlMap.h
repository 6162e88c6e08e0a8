#pragma once
// Which keys and gamepad buttons work which control action: the player's remappable controls,
// kept as a JSON file in the machine's settings folder:
//
//   {"keys": {"throttle": ["up", "w"], ...}, "buttons": {"nitro": ["a"], ...}}
//
// Keys are written by their names (KeyCode.h); gamepad buttons by the game-controller names
// "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright". A key or a button works one action:
// binding it to another takes it from the first.
//
// The remap flow: a control in the settings panel asks to listen for an action; the next key
// or button the window sees is bound to it (as that action's first one) and the map is saved.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

enum class ControlAction { Throttle, Brake, SteerLeft, SteerRight, Nitro, Handbrake, Reset, Pause, Back };
inline constexpr int controlActionCount = 9;

/// "throttle", "brake", "left", "right", "nitro", "handbrake", "reset", "pause", "back": the
/// names the map file and the controls' shortcut fields use.
std::string_view actionName(ControlAction action);
std::optional<ControlAction> actionFromName(std::string_view name);
/// Whether a name is a gamepad button's.
bool isPadButtonName(std::string_view name);

class ControlMap {
public:
    /// Arrows and WASD drive, Space brakes, Shift is nitro, R resets, P pauses, Escape is back;
    /// on the pad A is nitro, B the handbrake, Y resets, Start pauses and Back is back (the
    /// triggers and the left stick drive).
    static ControlMap defaults();

    const std::vector<KeyCode>& keys(ControlAction action) const { return keys_[index(action)]; }
    const std::vector<std::string>& buttons(ControlAction action) const { return buttons_[index(action)]; }
    std::optional<ControlAction> actionOfKey(KeyCode key) const;
    std::optional<ControlAction> actionOfButton(std::string_view button) const;

    /// Makes the key the action's first, taking it from any other action. KeyCode::None and
    /// Escape (the back key, which stays where it is) are refused with a log line.
    bool assignKey(ControlAction action, KeyCode key);
    /// The same for a gamepad button; an unknown button name is refused.
    bool assignButton(ControlAction action, const std::string& button);

    /// "Up / W", for the settings panel.
    std::string describe(ControlAction action) const;

    /// The map in a file; no file gives the defaults, and every fault of a damaged file is
    /// logged naming the file and the entry and leaves that action at its default.
    static ControlMap load(const std::filesystem::path& file);
    /// Writes the file (creating its folder); false with a log line when it cannot.
    bool save(const std::filesystem::path& file) const;

    /// The map the window plays with and where it is kept (empty path: not kept).
    static ControlMap& current();
    static const std::filesystem::path& currentFile() { return currentFile_; }
    static void setCurrent(ControlMap map, std::filesystem::path file);

    /// The action the next key or button is to be bound to, set by the settings panel.
    static std::optional<ControlAction> listening() { return listening_; }
    static void listenFor(std::optional<ControlAction> action) { listening_ = action; }
    /// Counts the changes of the current map, so labels know when to refresh.
    static int changes() { return changes_; }
    /// Binds a key or button (set one) to the action listened for, saves the map, stops
    /// listening. False when not listening or the binding is refused.
    static bool bindListened(std::optional<KeyCode> key, const std::string& button = {});

private:
    static std::size_t index(ControlAction a) { return static_cast<std::size_t>(a); }

    std::array<std::vector<KeyCode>, controlActionCount> keys_{};
    std::array<std::vector<std::string>, controlActionCount> buttons_{};

    static inline std::filesystem::path currentFile_;
    static inline std::optional<ControlAction> listening_;
    static inline int changes_ = 0;
};

}  // namespace engine

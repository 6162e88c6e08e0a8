#pragma once
// The keys the game can ask about, and their names. Names are lower case ("a", "7",
// "escape", "space", "return", "backspace", "tab", "up", "down", "left", "right",
// "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
// "f1" .. "f12", and "none" for no key); "enter" is another name of "return". Scene files
// write keys by name.
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Codec.h"

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, Backspace, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // number of key codes, not a key
};

/// The key a name stands for (any letter case), or nothing for an unknown name.
std::optional<KeyCode> keyFromName(std::string_view name);
/// The name of a key.
std::string keyName(KeyCode key);

/// Keys are written by name; an unknown name is refused.
template <>
struct Codec<KeyCode> {
    static const char* typeName() { return "key"; }
    static bool read(const Json& j, KeyCode& out, const RefContext&, std::string& error);
    static Json write(KeyCode key, const RefContext&) { return keyName(key); }
};

}  // namespace engine

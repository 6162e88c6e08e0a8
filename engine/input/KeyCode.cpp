/*
 * Translates between key codes and their text names in both directions from a single table,
 * searched in order. The scene codec builds on the same lookups, so what it writes for a listed
 * key it can also read back.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Relies on the enum listing letters, digits and function keys in unbroken runs:
// offset(KeyCode::A, 2) is C.
KeyCode offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

/// Every key with its name; a key's first entry is the name it is written with.
const std::vector<std::pair<KeyCode, std::string>>& keyTable() {
    static const auto table = [] {
        std::vector<std::pair<KeyCode, std::string>> t;
        for (int i = 0; i < 26; ++i) t.emplace_back(offset(KeyCode::A, i), std::string(1, static_cast<char>('a' + i)));
        for (int i = 0; i < 10; ++i) t.emplace_back(offset(KeyCode::Alpha0, i), std::string(1, static_cast<char>('0' + i)));
        for (int i = 0; i < 12; ++i) t.emplace_back(offset(KeyCode::F1, i), "f" + std::to_string(i + 1));
        // "return" stands before "enter", so keyName writes "return" while both names are read. A
        // new key outside the runs above needs an entry here, or it has no name.
        const std::array<std::pair<KeyCode, const char*>, 17> named = {{
            {KeyCode::None, "none"},
            {KeyCode::Escape, "escape"},
            {KeyCode::Space, "space"},
            {KeyCode::Return, "return"},
            {KeyCode::Return, "enter"},
            {KeyCode::Backspace, "backspace"},
            {KeyCode::Tab, "tab"},
            {KeyCode::UpArrow, "up"},
            {KeyCode::DownArrow, "down"},
            {KeyCode::LeftArrow, "left"},
            {KeyCode::RightArrow, "right"},
            {KeyCode::LeftShift, "left shift"},
            {KeyCode::RightShift, "right shift"},
            {KeyCode::LeftControl, "left ctrl"},
            {KeyCode::RightControl, "right ctrl"},
            {KeyCode::LeftAlt, "left alt"},
            {KeyCode::RightAlt, "right alt"},
        }};
        for (const auto& [key, name] : named) t.emplace_back(key, name);
        return t;
    }();
    return table;
}

}  // namespace

std::optional<KeyCode> keyFromName(std::string_view name) {
    std::string lower(name);
    // Goes through unsigned char because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [key, keyText] : keyTable())
        if (keyText == lower) return key;
    return std::nullopt;
}

// Gives empty text for a code without an entry, such as Count.
std::string keyName(KeyCode key) {
    for (const auto& [k, name] : keyTable())
        if (k == key) return name;
    return "";
}

bool Codec<KeyCode>::read(const Json& j, KeyCode& out, const RefContext&, std::string& error) {
    // The comma sets the message and then returns false; out is left unchanged on either failure.
    if (!j.is_string()) return error = "expected a key name such as \"escape\"", false;
    const auto key = keyFromName(j.get<std::string>());
    if (!key) return error = "unknown key name '" + j.get<std::string>() + "'", false;
    out = *key;
    return true;
}

}  // namespace engine

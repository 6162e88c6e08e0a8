#pragma once
// Per-car colours are stored as text: the standard Base64 (with '=' padding) of 17 bytes, byte
// 0 the array-type code 0 (an array of floats), then r, g, b, a as 32-bit IEEE floats in
// little-endian byte order. (1, 0, 0, 1) is "AAAAgD8AAAAAAAAAAAAAgD8=".
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/prefs/PrefsStore.h"

namespace game {

/// The stored text of a colour (24 characters).
std::string encodeColor(const engine::Color& color);
/// The colour a stored text holds: the first four floats of a float array. (0, 0, 0, 0) when
/// the text is empty, is not valid Base64, is not a float array, holds fewer than four floats,
/// or holds a component that is not a finite number (which no picker produces).
engine::Color decodeColor(std::string_view text);

/// Reads the colour stored under key; (0, 0, 0, 0) when absent or unreadable.
engine::Color readColor(const engine::PrefsStore& store, std::string_view key);
/// Stores the colour under key; false when the store could not save it (see PrefsStore).
bool writeColor(engine::PrefsStore& store, std::string_view key, const engine::Color& color);

}  // namespace game

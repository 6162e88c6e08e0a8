#pragma once
// Easing curves and loop kinds of the value animations. The numbers are the values scene data
// and game code give: easeType 2 is the quadratic ease-in-out, loopType 1 the repeating loop.
#include <optional>
#include <string_view>

namespace engine {

enum class EaseType {
    InQuad = 0,
    OutQuad = 1,
    InOutQuad = 2,
    InCubic = 3,
    OutCubic = 4,
    InOutCubic = 5,
    Linear = 6,
};

enum class LoopType {
    None = 0,      // plays once
    Loop = 1,      // starts over from the beginning without end
    PingPong = 2,  // plays forward, then backward, without end
};

/// The curve value at progress t in 0..1 (0 at 0, exactly 1 at 1).
float ease(EaseType type, float t);

/// An ease by number (0..6) or by name ("easeInQuad", "easeOutQuad", "easeInOutQuad",
/// "easeInCubic", "easeOutCubic", "easeInOutCubic", "linear"); nothing for any other value.
std::optional<EaseType> easeFromNumber(long long value);
std::optional<EaseType> easeFromName(std::string_view name);
/// A loop kind by number (0..2) or by name ("none", "loop", "pingPong").
std::optional<LoopType> loopFromNumber(long long value);
std::optional<LoopType> loopFromName(std::string_view name);

}  // namespace engine

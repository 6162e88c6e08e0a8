/*
 * Turns floats into display text, one function cutting to a 32-bit whole number and the other
 * printing up to seven significant digits.
 */
#include "game/level/NumberText.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>

namespace game {

std::string wholeNumberText(float value) {
    if (std::isnan(value)) return "0";
    constexpr float lowest = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    // The largest int32 has no exact float and rounds up to 2147483648, so the test against it
    // must include equality.
    constexpr float highest = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    if (value <= lowest) return std::to_string(std::numeric_limits<std::int32_t>::min());
    if (value >= highest) return std::to_string(std::numeric_limits<std::int32_t>::max());
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string generalNumberText(float value) {
    std::ostringstream out;
    out << std::setprecision(7) << value;
    return out.str();
}

}  // namespace game

#pragma once
// How the city's displays write numbers.
#include <string>

namespace game {

/// The value's integer part, cut toward zero, in plain decimal ("1299" for 1299.9, "-3" for
/// -3.7); values beyond the 32-bit range stop at its limits, not-a-number reads as 0.
std::string wholeNumberText(float value);
/// The general decimal form with up to 7 significant digits: no decimal point when the value
/// is whole ("500", "2.5").
std::string generalNumberText(float value);

}  // namespace game

/*
 * Counts and forwards rumble requests, dropping NaN values and durations that are not positive
 * before either happens.
 */
#include "engine/application/Haptics.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Haptics::vibrate(float strength, float seconds) {
    if (!(seconds > 0.0f) || std::isnan(strength)) return;
    ++requests_;
    if (receiver_) receiver_(std::clamp(strength, 0.0f, 1.0f), seconds);
}

}  // namespace engine

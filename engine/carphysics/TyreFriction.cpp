/*
 * Evaluates the friction curve in three pieces: a parabola, a smoothstep and a constant.
 */
#include "engine/carphysics/TyreFriction.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TyreFriction::evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (s <= extremumSlip) {
        // extremumSlip must be above 0. With the defaults, slip 0.05 gives x = 0.5 and 0.5 * 1.5 =
        // 0.75.
        const float x = s / extremumSlip;
        return extremumValue * x * (2.0f - x);
    }
    if (s >= asymptoteSlip) return asymptoteValue;
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // With the defaults, slip 0.3 gives t = 0.5 and a coefficient of 0.9.
    const float smooth = t * t * (3.0f - 2.0f * t);
    return extremumValue + (asymptoteValue - extremumValue) * smooth;
}

}  // namespace engine

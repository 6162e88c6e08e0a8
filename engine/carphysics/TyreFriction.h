#pragma once
// A tyre's friction curve: the friction coefficient (force / normal load) as a function of
// slip. It rises from 0 to its extremum, then falls or flattens to its asymptote, so a tyre
// pushed past its extremum slip grips less and a slide can keep going.

namespace engine {

struct TyreFriction {
    float extremumSlip = 0.1f;   ///< slip of the peak (slip ratio, or slip angle in radians)
    float extremumValue = 1.0f;  ///< friction coefficient at the peak
    float asymptoteSlip = 0.5f;  ///< slip from which the coefficient stays at the asymptote
    float asymptoteValue = 0.8f; ///< friction coefficient of a full slide

    /// Friction coefficient at a slip magnitude (the sign of slip is ignored). Smooth through
    /// the peak: a parabola up to the extremum, a smoothstep down to the asymptote.
    float evaluate(float slip) const;
};

}  // namespace engine

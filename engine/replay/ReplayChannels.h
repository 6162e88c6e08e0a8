#pragma once
// The channels that read recorded events back into the engine's entry points: keys, axes and
// touches (Input), taps, pointers, shortcuts and the screen size (EventSystem), the
// application's pause (World), the player's answers on the ad cards and the sign-in prompt.
// The application adds its own (the automation driver's calls).
namespace engine {

/// Names every engine channel to InputGate (again, harmlessly, when called twice).
void installReplayChannels();

}  // namespace engine

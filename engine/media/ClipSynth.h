#pragma once
// The game's sounds, made by the game itself: every clip name is synthesised into mono samples
// when it is first asked for, so the game ships no sound files. A name is matched by what it
// contains, in this order (letter case aside):
//   "squeal", "skid"                                   tyre squeal (a loop)
//   "engine"                                           engine drone (a loop; pitch follows speed)
//   "music", "menu", "theme", "gamesound", "driftsound" a music loop, its tune picked by the name
//   "complete", "win", "finish"                        the completion jingle
//   "crash", "bomb", "hit", "explo", "fail"            a crash
//   "point", "diamond", "cash", "coin", "pickup", "nos" a chime (higher for diamonds and cash)
//   anything else                                      a short click
#include <string_view>
#include <vector>

namespace engine {

struct SynthClip {
    int sampleRate = 22050;
    std::vector<float> samples;  ///< -1 .. 1
    /// Music and drones loop for as long as their source plays, whatever the source says.
    bool loops = false;

    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

/// The clip for a name (see above), at sampleRate samples a second.
SynthClip synthesiseClip(std::string_view name, int sampleRate = 22050);

}  // namespace engine

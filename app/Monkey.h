#pragma once
// `kerbside monkey`: a soak of random input across every scene of the build. It taps random
// controls that a player could tap, moves sliders and dropdowns, drives with random axes,
// presses keys and steps time, follows the scene changes the game makes and visits every scene
// of the build list, restarts the game when it quits, and after every batch of events checks
// the progress store's invariants. A failure names the seed and the event to reproduce it.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <random>
#include <string>

#include "app/Options.h"

namespace app {

class GameRuntime;

class Monkey {
public:
    /// options: the game's options (data folder, root, seed, frame time); seed: the monkey's own.
    Monkey(Options options, std::uint64_t seed) : options_(std::move(options)), seed_(seed), random_(seed) {}

    /// Runs that many events; returns 0 when every check held, 1 (with the report on err) otherwise.
    int run(std::uint64_t events, std::ostream& out, std::ostream& err);

private:
    void randomEvent(GameRuntime& game);
    bool tapSomething(GameRuntime& game);
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }

    Options options_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    std::map<std::string, std::uint64_t> visits_;  // events spent in each scene
};

}  // namespace app

#pragma once
// How a local ad service behaves: what fills, how long advertisements play, how the player
// watches. The command line and the automation driver set it; tests set it per case.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// How the player treats a rewarded video once it plays.
enum class WatchOutcome {
    WatchToEnd,  ///< plays to its end and earns the reward
    CloseEarly,  ///< closed after closeAfterSeconds (or at the end, whichever comes first), never pays
};

/// The reward a video carries in its reward report.
struct AdReward {
    std::string type = "reward";
    double amount = 1.0;
};

struct AdServiceConfig {
    /// Whether interstitial loads fill.
    bool interstitialFills = true;
    /// Whether rewarded-video loads fill.
    bool videoFills = true;
    /// When set (0..1), a load of a kind that fills succeeds only with this probability, drawn
    /// from the service's own generator seeded with `seed`.
    std::optional<double> fillRate{};
    uint32_t seed = 1;
    /// Game seconds from a load request to its loaded or failed report (0: the next frame boundary).
    float loadSeconds = 0.0f;
    /// Game seconds an interstitial stays on screen before it closes itself.
    float interstitialSeconds = 3.0f;
    /// Game seconds a rewarded video plays.
    float videoSeconds = 15.0f;
    WatchOutcome watch = WatchOutcome::WatchToEnd;
    /// With WatchOutcome::CloseEarly: game seconds the player watches before closing.
    float closeAfterSeconds = 5.0f;
    /// Services that load their own videos retry a failed load after this many game seconds.
    float retrySeconds = 30.0f;
    /// The device's advertiser identifier; the zero identifier is what a phone reports when the
    /// user limits ad tracking.
    std::string advertiserId = "00000000-0000-0000-0000-000000000000";
    AdReward reward{};
};

}  // namespace engine

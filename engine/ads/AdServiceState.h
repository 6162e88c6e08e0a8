#pragma once
// What an ad service has done so far and what it shows now, for tests and the automation driver.
#include "engine/ads/AdRequest.h"

#include <optional>
#include <string>

namespace engine {

enum class AdKind { Interstitial, RewardedVideo };

/// Counts of one kind of advertisement.
struct AdKindCounts {
    int requests = 0;  ///< load attempts, refused ones included
    int fills = 0;     ///< loads that filled
    int shows = 0;     ///< shows that started playing
    bool ready = false;  ///< a show now would play one
};

struct AdServiceState {
    bool initialized = false;
    bool paused = false;
    std::optional<bool> consent;  ///< unset until the game passes the player's choice
    std::string userId;
    AdKindCounts interstitial;
    AdKindCounts video;
    int rewards = 0;  ///< rewards earned (videos watched to the end)
    std::optional<AdKind> showing;
    float showingSeconds = 0.0f;  ///< game seconds the showing advertisement has played
    std::string lastAdUnitId;     ///< ad unit of the last load that named one
    std::optional<AdRequest> lastRequest;
};

}  // namespace engine

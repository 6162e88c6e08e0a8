#pragma once
// What the player sees of a showing advertisement on the desktop: an interstitial is a
// full-screen card whose close button appears after a short wait; a rewarded video is a card
// with the seconds left to its end and a close button at once. Closing the video before its end
// forfeits the reward (AdService::closeShowing); watching to the end earns it.
#include <optional>

#include "engine/ads/AdService.h"

namespace engine {

struct AdCard {
    AdKind kind = AdKind::Interstitial;
    /// Whole seconds until a video ends (rounded up); 0 for an interstitial.
    int secondsLeft = 0;
    /// Whether the close button shows.
    bool closable = false;

    /// Seconds an interstitial shows before its close button appears.
    static constexpr float interstitialCloseDelay = 2.0f;

    /// The card for a service's showing advertisement, or nothing when none shows.
    static std::optional<AdCard> of(const AdService& service);
    /// How long a desktop interstitial stays when nobody closes it: the player closes it.
    static constexpr float desktopInterstitialSeconds = 600.0f;
};

}  // namespace engine

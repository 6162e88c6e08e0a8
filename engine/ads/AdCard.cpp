/*
 * Turns a snapshot of the ad service's state into the card to draw, or nothing.
 */
#include "engine/ads/AdCard.h"

#include <cmath>

namespace engine {

std::optional<AdCard> AdCard::of(const AdService& service) {
    const AdServiceState s = service.state();
    if (!s.showing) return std::nullopt;
    AdCard card;
    card.kind = *s.showing;
    if (card.kind == AdKind::Interstitial) {
        card.closable = s.showingSeconds >= interstitialCloseDelay;
    } else {
        // With videoSeconds 30 and 12.4 seconds shown, 17.6 rounds up to 18.
        card.secondsLeft = static_cast<int>(std::ceil(std::max(0.0f, service.config().videoSeconds - s.showingSeconds)));
        card.closable = true;
    }
    return card;
}

}  // namespace engine

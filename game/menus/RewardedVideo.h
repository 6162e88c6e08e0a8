#pragma once
// Showing a rewarded video for an offer that may use either advertising service.
namespace game {

/// Shows a rewarded video through the ad network wrapper when it has one loaded, else through
/// the mediation wrapper when it has one available. Returns whether a video was shown; the
/// caller then sets its pending-reward flag.
bool showRewardedVideo();

}  // namespace game

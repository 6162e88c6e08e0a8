/*
 * Tests that a wrapper exists and has a video ready before asking it to show, so an absent or
 * unready network wrapper falls through to mediation.
 */
#include "game/menus/RewardedVideo.h"

#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"

namespace game {

bool showRewardedVideo() {
    if (NetworkAdsManager* network = NetworkAdsManager::instance.get(); network && network->checkRewardedVideo()) {
        network->ShowRewardBasedVideo();
        return true;
    }
    if (MediationAdsManager* mediation = MediationAdsManager::instance.get();
        mediation && mediation->isRewardedVideoAvailable()) {
        mediation->ShowRewardedVideo();
        return true;
    }
    return false;
}

}  // namespace game

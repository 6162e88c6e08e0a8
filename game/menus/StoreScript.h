#pragma once
// The video-reward store: seven offers, each paying once a number of rewarded videos has been
// watched for it. Each offer's count of videos still to watch is kept in "Video1" ... "Video7"
// and shown in its text; a pressed offer shows a video (ad network first, else mediation) and
// sets the pending-reward flag, and the reward routing then calls GiveCash, which counts the
// offer down and pays it at 0 through the garage.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/Text.h"

namespace game {

class StoreScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<StoreScript>& c);

    static constexpr int offerCount = 7;
    /// Offer k's button passes k + offerArgumentBase (4 ... 10).
    static constexpr int offerArgumentBase = 3;

    /// A store video is pending (the routing serves it last of the five offers).
    static inline bool GiveReward = false;
    /// The live store.
    static inline engine::Ref<StoreScript> storeInst;

    /// Counter texts of offers 1 ... 7.
    engine::Ref<engine::Text> t1, t2, t3, t4, t5, t6, t7;
    /// The offer pressed last, as its button's argument 4 ... 10.
    int videoNo = 0;

    /// Publishes the store, clears the flag, writes the first-run counts once ("videosReward")
    /// and shows every count.
    void start() override;
    /// Offer button no (4 ... 10): shows a rewarded video when either service has one, and then
    /// sets GiveReward; with none nothing but videoNo changes.
    void VideoClicked(int no);
    /// One watched video for offer videoNo: counts it down and, at 0, pays it and starts its
    /// next round. Other values of videoNo do nothing.
    void GiveCash();

private:
    engine::Text* counterText(int offer) const;
    void showCount(int offer, int count) const;
};

}  // namespace game

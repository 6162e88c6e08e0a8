/*
 * Counts watched videos down for each store offer and pays the offer when its count reaches 0. A
 * press records the offer and raises the pending flag if a video was shown; the reward routing
 * later clears that flag and calls back to count the video for the offer recorded last. Counts
 * live in the preference store, so they carry over between scenes, and the texts are rewritten
 * after each change.
 */
#include "game/menus/StoreScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/MenuBalances.h"
#include "game/menus/RewardedVideo.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"

namespace game {

namespace {

/// One offer: its first-run count, what it pays when its count reaches 0, and its next count.
struct Offer {
    int firstRunVideos;
    int cash;
    int diamonds;
    int videosAfterwards;
};

// Row k - 1 belongs to offer k. Offer 7, for example, first needs 40 videos, pays 150000 cash and
// 100 diamonds, and then needs 8 for each later round.
constexpr std::array<Offer, StoreScript::offerCount> offers{{
    {2, 1000, 0, 4},
    {10, 20000, 0, 5},
    {20, 100000, 0, 6},
    {10, 0, 40, 7},
    {20, 0, 90, 8},
    {30, 0, 200, 8},
    {40, 150000, 100, 8},
}};

}  // namespace

void StoreScript::describe(engine::ClassInfo<StoreScript>& c) {
    c.staticField("GiveReward", &StoreScript::GiveReward);
    c.staticField("storeInst", &StoreScript::storeInst);
    c.field("t1", &StoreScript::t1);
    c.field("t2", &StoreScript::t2);
    c.field("t3", &StoreScript::t3);
    c.field("t4", &StoreScript::t4);
    c.field("t5", &StoreScript::t5);
    c.field("t6", &StoreScript::t6);
    c.field("t7", &StoreScript::t7);
    c.field("videoNo", &StoreScript::videoNo);
    c.method("VideoClicked", &StoreScript::VideoClicked);
    c.method("GiveCash", &StoreScript::GiveCash);
}

void StoreScript::start() {
    storeInst = this;
    // The flag is static and outlives the scene, so one left set by an earlier store is cleared
    // here.
    GiveReward = false;
    engine::PrefsStore& store = engine::PrefsStore::current();
    if (store.getInt(keys::videosReward) == 0) {
        for (int k = 1; k <= offerCount; ++k) store.setInt(keys::Video(k), offers[k - 1].firstRunVideos);
        // Marked after the counts are written, so that the mark never stands without them.
        store.setInt(keys::videosReward, 1);
    }
    for (int k = 1; k <= offerCount; ++k) showCount(k, store.getInt(keys::Video(k)));
}

void StoreScript::VideoClicked(int no) {
    videoNo = no;
    // The flag is raised only when a video was shown; otherwise a reward from another offer's
    // video could be counted here.
    if (showRewardedVideo()) GiveReward = true;
}

void StoreScript::GiveCash() {
    // Button argument 4 gives offer 1 and 10 gives offer 7. The initial 0 gives -3 and is turned
    // away below.
    const int k = videoNo - offerArgumentBase;
    if (k < 1 || k > offerCount) return;
    engine::PrefsStore& store = engine::PrefsStore::current();
    const std::string key = keys::Video(k);
    const int left = store.getInt(key) - 1;
    store.setInt(key, left);
    showCount(k, left);
    // Offer 1 starts at 2: the first video leaves 1 and stops here, the second leaves 0, pays 1000
    // cash and sets the count to 4.
    if (store.getInt(key) != 0) return;

    const Offer& offer = offers[k - 1];
    // A live garage must make the payment so that its shown balances stay in step with the store;
    // without one the stored balance is raised directly.
    MenuBalances* garage = world().findObjectOfType<MenuBalances>();
    if (!garage) engine::Log::warning("StoreScript: no garage shows the balances; offer " + std::to_string(k) + " is paid into the store");
    if (offer.cash > 0) {
        if (garage) garage->AddCoins(offer.cash);
        else addToBalance(store, keys::GameScore, offer.cash);
    }
    if (offer.diamonds > 0) {
        if (garage) garage->AddDiamonds(offer.diamonds);
        else addToBalance(store, keys::Diamonds, offer.diamonds);
    }
    store.setInt(key, offer.videosAfterwards);
    showCount(k, offer.videosAfterwards);
}

// Expects an offer from 1 to 7, which both callers ensure, as the array index is not checked. The
// result is null when the scene assigned no text, and the count is then not shown.
engine::Text* StoreScript::counterText(int offer) const {
    const std::array<const engine::Ref<engine::Text>*, offerCount> texts{&t1, &t2, &t3, &t4, &t5, &t6, &t7};
    return texts[static_cast<std::size_t>(offer - 1)]->get();
}

void StoreScript::showCount(int offer, int count) const {
    if (engine::Text* text = counterText(offer)) text->text = std::to_string(count);
}

}  // namespace game

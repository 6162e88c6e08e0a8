// The video-reward store on a fixture: first-run counts written once, videos counted down and
// paid through the garage at 0 with the counts that follow, the offer buttons through either
// ad service, and the reward routing's order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "MenuGame.h"
#include "engine/ads/AdServiceConfig.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/menus/MenuBalances.h"
#include "game/menus/RewardRouting.h"
#include "game/menus/StoreScript.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"

namespace menus_test {
namespace {

using game::StoreScript;

/// Stands in for the garage: the one place the menu's balances change.
struct TestGarage : engine::Behaviour, game::MenuBalances {
    // No fields are described: the list of calls is filled by the two methods below and is not
    // scene data.
    static void describe(engine::ClassInfo<TestGarage>&) {}
    // Notes the call and then changes the stored balance, so a test can check the order of
    // payments as well as the resulting amount.
    void AddCoins(int coins) override {
        calls.push_back("coins " + std::to_string(coins));
        game::addToBalance(engine::PrefsStore::current(), game::keys::GameScore, coins);
    }
    void AddDiamonds(int dmnds) override {
        calls.push_back("diamonds " + std::to_string(dmnds));
        game::addToBalance(engine::PrefsStore::current(), game::keys::Diamonds, dmnds);
    }
    std::vector<std::string> calls;
};

class Store : public ::testing::Test {
protected:
    // The class has to be registered before open() starts the game, so that the scene's Garage
    // object can carry it.
    void SetUp() override { engine::ClassRegistry::instance().add<TestGarage>("TestGarage"); }
    // Kept out of SetUp so that a test can configure the ad services before the game starts.
    void open() {
        ASSERT_TRUE(game.start());
        game.step();
    }
    StoreScript& store() { return game.component<StoreScript>("Store"); }
    TestGarage& garage() { return game.component<TestGarage>("Garage"); }
    std::string count(int offer) { return game.component<engine::Text>("StorePanel/Count" + std::to_string(offer)).text; }
    int stored(std::string_view key) { return game.store().getInt(key); }
    // Offers are numbered from 1, so position k - 1 of the result belongs to offer k.
    std::vector<std::string> counts() {
        std::vector<std::string> out;
        for (int k = 1; k <= 7; ++k) out.push_back(count(k));
        return out;
    }

    MenuGame game{fixtureRoot, "Store"};
};

TEST_F(Store, WritesTheFirstRunCountsOnceAndShowsTheStoredOnesAfterwards) {
    open();
    EXPECT_THAT(counts(), ::testing::ElementsAre("2", "10", "20", "10", "20", "30", "40"));
    EXPECT_EQ(stored(game::keys::videosReward), 1);
    EXPECT_EQ(StoreScript::storeInst.get(), &store());

    // Both values differ from the first-run 20. The 0 matters most: a stored zero is a real count
    // and must not be taken for a missing key and written back to 20.
    game.store().setInt(game::keys::Video(3), 0);
    game.store().setInt(game::keys::Video(5), 7);
    game.runtime().scenes().reloadScene();
    game.step();
    game.step();
    EXPECT_THAT(counts(), ::testing::ElementsAre("2", "10", "0", "10", "7", "30", "40"));
}

// One watched video on one offer. The paid list holds the expected garage calls in order and is
// empty while videos remain. countAfter is either the reduced count or, after a payment, the count
// the next round starts with.
struct PaymentCase {
    int videoNo;
    int videosLeft;  // the offer's count before the watched video
    std::vector<std::string> paid;
    int countAfter;
};

class StorePayments : public Store, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(StorePayments, CountDownAndPayAtZeroWithTheNextRoundsCount) {
    const PaymentCase c = GetParam();
    // Button numbers 4 to 10 stand for offers 1 to 7, so videoNo 10 is counted under Video7.
    const int offer = c.videoNo - 3;
    open();
    // Stored after open(), because the first run writes its own counts. The text still shows the
    // first-run number at this point, so the expected results hold only if GiveCash works from the
    // stored count.
    game.store().setInt(game::keys::Video(offer), c.videosLeft);
    store().videoNo = c.videoNo;
    store().GiveCash();
    EXPECT_EQ(garage().calls, c.paid);
    EXPECT_EQ(stored(game::keys::Video(offer)), c.countAfter);
    EXPECT_EQ(count(offer), std::to_string(c.countAfter));
}

// Button 4 with 2 videos left goes to 1 and pays nothing. With 1 left it reaches 0, pays 1000
// coins and starts again at 4. Button 10 pays twice, coins before diamonds, and the order counts
// because the calls are compared as a list.
INSTANTIATE_TEST_SUITE_P(
    Offers, StorePayments,
    ::testing::Values(PaymentCase{4, 2, {}, 1}, PaymentCase{4, 1, {"coins 1000"}, 4},
                      PaymentCase{5, 1, {"coins 20000"}, 5}, PaymentCase{6, 1, {"coins 100000"}, 6},
                      PaymentCase{7, 1, {"diamonds 40"}, 7}, PaymentCase{8, 1, {"diamonds 90"}, 8},
                      PaymentCase{9, 1, {"diamonds 200"}, 8}, PaymentCase{10, 40, {}, 39},
                      PaymentCase{10, 1, {"coins 150000", "diamonds 100"}, 8}),
    [](const auto& info) {
        // Test names must be unique and free of punctuation. The button and the videos left
        // together tell the rows apart, as in Button4With2Left.
        return "Button" + std::to_string(info.param.videoNo) + "With" + std::to_string(info.param.videosLeft) + "Left";
    });

TEST_F(Store, AnUnknownOfferChangesNothing) {
    open();
    // 3 and 11 lie just outside the valid 4 to 10 and would map to offers 0 and 8, which do not
    // exist.
    for (const int no : {0, 3, 11}) {
        store().videoNo = no;
        store().GiveCash();
    }
    EXPECT_THAT(garage().calls, ::testing::IsEmpty());
    EXPECT_THAT(counts(), ::testing::ElementsAre("2", "10", "20", "10", "20", "30", "40"));
}

TEST_F(Store, TwoWatchedVideosOnTheFirstOfferPayItThroughTheGarage) {
    open();
    game.run(1.0);  // the services have their videos loaded
    // The first-run count of offer 1 is 2, so the first video brings it to 1 and the second to 0.
    // That pays the 1000 coins once and sets the count to 4.
    for (int video = 0; video < 2; ++video) {
        ASSERT_TRUE(game.component<engine::Button>("StorePanel/Offer1").click());
        // The flag goes up with the click, before the video has been watched, and comes down when
        // the reward has been routed.
        EXPECT_TRUE(StoreScript::GiveReward);
        game.run(20.0);  // watched to the end; the reward is routed, the next video loads
        EXPECT_FALSE(StoreScript::GiveReward);
    }
    EXPECT_THAT(garage().calls, ::testing::ElementsAre("coins 1000"));
    EXPECT_EQ(stored(game::keys::GameScore), 1000);
    EXPECT_EQ(count(1), "4");
}

TEST_F(Store, WithNoVideoAnywhereAButtonOnlyRemembersTheOffer) {
    // Both services are left without videos, since an offer button can use either of them. This is
    // done before open(), so neither has loaded one by the time of the click.
    engine::AdServiceConfig none;
    none.videoFills = false;
    game.runtime().services().network().configure(none);
    game.runtime().services().mediation().configure(none);
    open();
    game.run(1.0);
    ASSERT_TRUE(game.component<engine::Button>("StorePanel/Offer6").click());
    // Offer 6 is remembered as 6 + 3 = 9, but no reward is awaited because no video was started.
    EXPECT_EQ(store().videoNo, 9);
    EXPECT_FALSE(StoreScript::GiveReward);
}

TEST_F(Store, WithNoGarageTheOfferIsPaidIntoTheStore) {
    open();
    // With the garage inactive the balances are changed directly. The count still goes from 1 to 0
    // and on to the next round's 8, as it does with a garage.
    game.at("Garage").setActive(false);
    game.store().setInt(game::keys::Video(7), 1);
    store().videoNo = 10;
    store().GiveCash();
    EXPECT_EQ(stored(game::keys::GameScore), 150000);
    EXPECT_EQ(stored(game::keys::Diamonds), 100);
    EXPECT_EQ(stored(game::keys::Video(7)), 8);
}

TEST_F(Store, TheRoutingServesOneFlagAReportInTheTablesOrder) {
    open();
    store().videoNo = 4;
    // Both flags are up at once, the store's raised first. The respawn is served first all the
    // same, so the table's order decides and not the order of raising. Each call serves one flag
    // and returns its name, or an empty name when none is up.
    StoreScript::GiveReward = true;                 // a store video that never paid
    game::GameController::resetcarstatus = true;    // then a respawn video
    EXPECT_EQ(game::routeReward(), "GameController.resetcarstatus");
    EXPECT_TRUE(StoreScript::GiveReward) << "the store waits for the next reward";
    // Still the first-run 2: the reward that went to the respawn did not use up a store video.
    EXPECT_EQ(count(1), "2");
    EXPECT_EQ(game::routeReward(), "StoreScript.GiveReward");
    EXPECT_EQ(count(1), "1");
    EXPECT_EQ(game::routeReward(), "") << "nothing pending";
    EXPECT_EQ(count(1), "1");
}

TEST_F(Store, AnOfferBindsOnlyToAPlaceInTheServingOrder) {
    // Static, so that its address would stay valid after the test if a binding kept it. A name
    // without a place in the table is refused with an exception.
    static bool flag = false;
    EXPECT_THROW(game::bindPendingReward("StoreScript.Nothing", &flag, [] {}), std::invalid_argument);
}

}  // namespace
}  // namespace menus_test

// Star ratings: only a better rating replaces the stored one, and a level's six points add up
// onto a total that is not cleared between calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/menus/StarsData.h"

namespace menus_test {
namespace {

class StarRatings : public ::testing::Test {
protected:
    // The store is made current before the component exists, and the single frame runs the start
    // step, which overwrites the 9 set here. The tests therefore begin from the level and point
    // that step chose, not from a value left by the fixture.
    void SetUp() override {
        engine::PrefsStore::makeCurrent(&store);
        stars = &world.createObject("Stars").addComponent<game::StarsData>();
        stars->currentLevel = 9;  // the start step puts level 1, point 6 back
        world.frame(1.0f / 60);
    }
    // The objects go while the store is still current. The global pointer is cleared afterwards
    // because the store is a member and dies with the fixture.
    void TearDown() override {
        world.destroyAll();
        engine::PrefsStore::makeCurrent(nullptr);
    }
    engine::PrefsStore store;
    engine::World world;
    game::StarsData* stars = nullptr;
};

TEST_F(StarRatings, KeepTheBestRatingOfLevelOnePointSix) {
    stars->SetStars(0);
    EXPECT_FALSE(store.hasKey("Level1Point6")) << "0 does not beat the absent 0";
    stars->SetStars(2);
    EXPECT_EQ(store.getInt("Level1Point6"), 2);
    stars->SetStars(1);
    EXPECT_EQ(store.getInt("Level1Point6"), 2);
    stars->SetStars(3);
    EXPECT_EQ(store.getInt("Level1Point6"), 3);
    // One entry in all: the rejected ratings 0 and 1 wrote no key of their own.
    EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(StarRatings, TotalsAddTheSixPointsOnTopOfTheLastTotalWhileTheTextShowsTheLevelsStars) {
    LogLines log;
    auto& shown = world.createObject("StarsText").addComponent<engine::Text>();
    stars->starsText = &shown;
    // Level 1 gives 3 + 2 = 5, with its four absent points counting as 0. The 50 belongs to level
    // 2 and must stay out of the sum.
    store.setInt("Level1Point1", 3);
    store.setInt("Level1Point6", 2);
    store.setInt("Level2Point1", 50);
    stars->TotalStarsOfLevel();
    EXPECT_EQ(stars->Totals, 5);
    stars->TotalStarsOfLevel();
    EXPECT_EQ(stars->Totals, 10);
    EXPECT_EQ(shown.text, "5") << "the level's stars, not the running total";
    EXPECT_THAT(log.lines, ::testing::ElementsAre("Totals : 5", "Totals : 10"));
}

TEST_F(StarRatings, TotalsOfHugeStoredRatingsStopAtTheIntLimit) {
    // Six times 2,000,000,000 passes the int maximum of 2,147,483,647 at the second addition, so
    // the sum has to saturate instead of wrapping to a negative total.
    for (int p = 1; p <= 6; ++p) store.setInt("Level1Point" + std::to_string(p), 2'000'000'000);
    stars->TotalStarsOfLevel();
    EXPECT_EQ(stars->Totals, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace menus_test

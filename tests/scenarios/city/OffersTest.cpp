// The mode volumes of the city: standing in one offers its task on its panel, driving out
// withdraws the offer; the first routes a visit offers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/CityFixture.h"
#include "engine/media/Animator.h"
#include "game/level/GameController.h"

namespace city_test {
namespace {

// Builds a city of its own for each seed instead of using the fixture, because a single draw could
// miss route 0 by chance. The route must fall in 1 to 4 for all twelve seeds.
TEST(CityFirstRoutes, TheFirstRouteOfAVisitIsNeverRouteZero) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        CityGame game(seed);
        ASSERT_TRUE(game.loaded());
        game.run(0.1);
        EXPECT_NE(game.controller().rand, 0) << "seed " << seed;
        EXPECT_GE(game.controller().rand, 1);
        EXPECT_LE(game.controller().rand, 4);
    }
}

using CityOffers = CityTest;

// The route tables are shared by all kinds of task: entries 5 to 7 are parkours and 8 to 12
// stunts, so the first offers must show entries 5 and 8.
TEST_F(CityOffers, TheFirstParkourAndStuntOffersShowTheirFirstRoutes) {
    game::GameController& gc = game->controller();
    game->placeCarAt(game->at("All_Check_Point/ParkourMode"));
    EXPECT_EQ(game->text("Canvas/ParkourPanel/Reward"), std::to_string(gc.CashArray[5]));
    game->placeCarAt(game->at("All_Check_Point/StuntMode"));
    EXPECT_EQ(game->text("Canvas/stuntPanel/Reward"), std::to_string(gc.CashArray[8]));
    // This count is static and shared by the offers, so after both visits it must hold the value
    // of the later one, the stunt.
    EXPECT_EQ(game::GameController::Total_checkPoints, gc.CheckpointArray[8]);
}

// Names only, without their parents: the test looks for the volume under All_Check_Point and for
// the panel under Canvas.
struct Offer {
    const char* volume;
    const char* panel;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Offer.
// Without it a failure would print the bytes of the struct.
void PrintTo(const Offer& offer, std::ostream* os) { *os << offer.volume; }

class CityOfferWithdraw : public CityTest, public ::testing::WithParamInterface<Offer> {};

// Checks the panel before, during and after the stay. The 1 s in the middle shows that the offer
// is not just a flash on entry.
TEST_P(CityOfferWithdraw, LeavingTheVolumeWithdrawsItsOffer) {
    const std::string panel = std::string("Canvas/") + GetParam().panel;
    EXPECT_FALSE(game->at(panel).activeSelf());
    game->placeCarAt(game->at(std::string("All_Check_Point/") + GetParam().volume));
    EXPECT_TRUE(game->at(panel).activeSelf()) << "offered while the car stands in the volume";
    game->run(1.0);
    EXPECT_TRUE(game->at(panel).activeSelf()) << "the offer stays while the car stays";

    game->placeCarAtSpawn();
    EXPECT_FALSE(game->at(panel).activeSelf()) << "withdrawn once the car is out";
    // The panel is inactive by now, yet its animator must still be reachable and hold the flag.
    const auto* animator = game->at(panel).getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->getBool("fadein"));
}

// The volume serves as the test's name, so each has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(AllTasks, CityOfferWithdraw,
                         ::testing::Values(Offer{"StuntMode", "stuntPanel"}, Offer{"ParkourMode", "ParkourPanel"},
                                           Offer{"TimeMode", "TimeTrialPanel"},
                                           Offer{"CheckPointsMode", "checkpointPanel"},
                                           Offer{"DriftMode", "driftPanel"}),
                         [](const auto& info) { return std::string(info.param.volume); });

TEST_F(CityOffers, ARedrawShowsTheNewRoutesValuesOnThePanel) {
    game::GameController& gc = game->controller();
    game->placeCarAt(game->at("All_Check_Point/CheckPointsMode"));
    // Kept to recognise a real change; the draw after it is the one the panel must show.
    const int first = gc.rand;
    // A redraw avoids only the latest draw, so it may give the same route again; redraw until
    // the route changes.
    for (int i = 0; i < 20 && gc.rand == first; ++i) ASSERT_TRUE(game->click("Canvas/checkpointPanel/Redraw"));
    // Stops the test if twenty redraws all gave the first route, since the checks below would then
    // prove nothing about a change.
    ASSERT_NE(gc.rand, first);
    const auto route = static_cast<std::size_t>(gc.rand);
    EXPECT_EQ(game->text("Canvas/checkpointPanel/Reward"), std::to_string(gc.CashArray[route]));
    // The count starts at 0 of the new route's checkpoints, in the form "0 / n".
    EXPECT_EQ(game->text("Canvas/checkpointPanel/Info"), "0 / " + std::to_string(gc.CheckpointArray[route]));
}

}  // namespace
}  // namespace city_test

// Pickups and water in the city: a cash pickup pays 100 and comes back 30 s later unless the
// car went into the water meanwhile; a diamond pays one and stays gone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/support/CityFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/state/Keys.h"

namespace city_test {
namespace {

namespace keys = game::keys;
using CityPickups = CityTest;

// The times close in on the 30 s from both sides: 2 + 27 = 29 s is too early, and 1.5 s more makes
// 30.5 s, when the pickup must be back.
TEST_F(CityPickups, CashPaysAHundredAndComesBackAfterThirtySeconds) {
    engine::GameObject& cash = game->at("EnvCash/Cash0");
    game->placeCarAt(cash);
    EXPECT_EQ(game->stored(keys::GameScore), 100);
    EXPECT_EQ(game->stored(keys::Best), 0) << "a pickup does not count towards Best";
    EXPECT_FALSE(cash.activeSelf());
    // The car has to leave the spot, or it would be standing in the pickup when that comes back.
    game->placeCarAtSpawn();
    game->run(2.0);
    EXPECT_EQ(game->text("Canvas/HUD/TotalCash"), "100") << "the city total counts up to the new balance";

    game->run(27.0);
    EXPECT_FALSE(cash.activeSelf()) << "still away 29 s after the pickup";
    game->run(1.5);
    EXPECT_TRUE(cash.activeSelf());
    game->placeCarAt(cash);
    EXPECT_EQ(game->stored(keys::GameScore), 200) << "paid again when collected again";
}

// The pickup has been gone for 10 s when the car meets the water and for 50 s at the end. That is
// well past the 30 s, so its absence means that the return was cancelled and not merely late.
TEST_F(CityPickups, CashCollectedBeforeAFallIntoTheWaterDoesNotComeBack) {
    engine::GameObject& cash = game->at("EnvCash/Cash1");
    game->placeCarAt(cash);
    ASSERT_FALSE(cash.activeSelf());
    game->run(10.0);

    game->placeCarAt(game->at("Water"));
    const glm::vec3 back = game->at("CarPosition").transform().position();
    EXPECT_LT(glm::distance(game->car().transform().position(), back), 0.5f) << "the water puts the car back";
    // The car must not keep its speed when it is put back, or it would drive off from the reset
    // point.
    EXPECT_LT(glm::length(game->car().getComponent<engine::RigidBody>()->velocity()), 1.0f);
    EXPECT_TRUE(game->car().activeSelf());
    EXPECT_FALSE(game->at("Canvas/GameFailStuntPanel").activeSelf()) << "the water is no failure";

    game->run(40.0);
    EXPECT_FALSE(cash.activeSelf()) << "its return went with the car's deactivation";
    EXPECT_EQ(game->stored(keys::GameScore), 100);
}

// Waits 40 s, longer than the 30 s after which cash returns, to show that a diamond follows
// another rule.
TEST_F(CityPickups, ADiamondPaysOneAndStaysGone) {
    engine::GameObject& diamond = game->at("Diamonds/Diamond0");
    game->placeCarAt(diamond);
    EXPECT_EQ(game->stored(keys::Diamonds), 1);
    EXPECT_EQ(game->text("Canvas/HUD/TotalDiamonds"), "1");
    EXPECT_FALSE(diamond.activeSelf());
    game->placeCarAtSpawn();
    game->run(40.0);
    EXPECT_FALSE(diamond.activeSelf());
    EXPECT_EQ(game->stored(keys::Diamonds), 1);
}

}  // namespace
}  // namespace city_test

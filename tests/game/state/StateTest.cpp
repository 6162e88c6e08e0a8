/*
 * Checks how game state is named, coded and summed in the preferences store. Keys are built from a
 * name and numbers, colours become a fixed-length base64 text, and balances stop at the int
 * limits. The colour cases cover both directions: exact round trips for valid values, and
 * transparent black for any listed text that breaks the format. Tests that need a store make their
 * own, so no value passes from one test to another.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/state/Balances.h"
#include "game/state/ColorCodec.h"
#include "game/state/Keys.h"

namespace game {
namespace {

using engine::Color;

TEST(Keys, CompositeKeysAppendTheDecimalNumber) {
    EXPECT_EQ(keys::BoughtVehicle(3), "BoughtVehicle3");
    EXPECT_EQ(keys::BoughtVehicle(0), "BoughtVehicle0");
    EXPECT_EQ(keys::camber(12), "camber12");
    EXPECT_EQ(keys::LevelPoint(1, 6), "Level1Point6");
    // The level comes first and the point second. Numbers are written without padding, so 1 stays
    // one digit and 20 two.
    EXPECT_EQ(keys::LevelPoint(20, 1), "Level20Point1");
    EXPECT_EQ(keys::Video(7), "Video7");
    EXPECT_EQ(keys::VehicleCarColor(2), "VehicleCarColor2");
    EXPECT_EQ(keys::VehicleWheelsColor(10), "VehicleWheelsColor10");
    EXPECT_EQ(keys::VehicleSmokeColor(0), "VehicleSmokeColor0");
}

// Pins the stored format itself. A change made to encoder and decoder alike would still pass a
// round trip, but it would make colours saved earlier unreadable, and this test would fail.
TEST(ColorCodec, RedIsTheKnownText) {
    EXPECT_EQ(encodeColor({1, 0, 0, 1}), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(decodeColor("AAAAgD8AAAAAAAAAAAAAgD8="), (Color{1, 0, 0, 1}));
}

TEST(ColorCodec, EveryColourComesBackExactly) {
    // Includes negative, tiny and very large components and a third, which has no exact binary
    // form. They come back equal only if the floats are stored whole, without clamping to 0..1 or
    // rounding to bytes.
    for (const Color c : {Color{0.8f, 0.8f, 0.8f, 0.2f}, Color{0, 0, 0, 0}, Color{0.1f, 0.25f, 1.0f / 3.0f, 1},
                          Color{-1.5f, 1e-38f, 65504.0f, 0.999f}}) {
        const std::string text = encodeColor(c);
        // One code byte and four floats make 17 bytes. Base64 writes 4 characters for each started
        // group of 3 bytes: 6 groups, 24 characters.
        EXPECT_EQ(text.size(), 24u);
        EXPECT_EQ(decodeColor(text), c) << text;
    }
}

struct Malformed {
    const char* name;
    std::string text;
    // Found by GoogleTest for its messages, so a failing case is shown by its name.
    friend void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }
};

class ColorCodecMalformed : public ::testing::TestWithParam<Malformed> {};

// The result equals that of an absent key, so a caller cannot tell a broken text from a missing
// one or from a stored transparent black.
TEST_P(ColorCodecMalformed, ReadsAsTransparentBlack) { EXPECT_EQ(decodeColor(GetParam().text), (Color{0, 0, 0, 0})); }

// A valid array has its code byte and at least four whole floats, 17 bytes. The 13 and 16 byte
// texts fall short of that, and PartialFifthFloat ends inside a further float. The other rows
// break the alphabet, the padding, the code or the number, or are no colour text at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorCodecMalformed,
    ::testing::Values(Malformed{"Empty", ""},
                      Malformed{"ThreeFloats", "AAAAgD8AAAAAAAAAAA=="},         // 13 bytes
                      Malformed{"OneByteShort", "AAAAgD8AAAAAAAAAAAAAgA=="},    // 16 bytes
                      Malformed{"NoPadding", "AAAAgD8AAAAAAAAAAAAAgD8"},
                      Malformed{"WrongArrayCode", "AQAAgD8AAAAAAAAAAAAAgD8="},  // byte 0 is 1
                      Malformed{"PartialFifthFloat", "AAAAgD8AAAAAAAAAAAAAgD8AAA=="},
                      Malformed{"NotBase64", "not a colour at all!!!!!"},
                      Malformed{"PaddingInTheMiddle", "AAAA=D8AAAAAAAAAAAAAgD8="},
                      Malformed{"UrlSafeAlphabet", "AAAAgD8AAAAAAAAAAAAAgD-_"},
                      Malformed{"Whitespace", "AAAAgD8AAAAAAAAAAAAAgD8= "},
                      Malformed{"OnlyPadding", "===="},
                      Malformed{"NotANumber", "AAAAwH8AAAAAAAAAAAAAgD8="},  // r is NaN
                      Malformed{"PlainNumber", "500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorCodec, LongerFloatArraysGiveTheirFirstFour) {
    // 21 bytes: code 0, then 1, 0, 0, 1 and a fifth float 2.
    EXPECT_EQ(decodeColor("AAAAgD8AAAAAAAAAAAAAgD8AAABA"), (Color{1, 0, 0, 1}));
}

TEST(ColorCodec, StoreRoundTripAndAbsentKey) {
    engine::PrefsStore store;
    EXPECT_EQ(readColor(store, keys::VehicleWheelsColor(1)), (Color{0, 0, 0, 0}));
    ASSERT_TRUE(writeColor(store, keys::VehicleSmokeColor(1), {0.5f, 0.25f, 0.125f, 0.2f}));
    EXPECT_EQ(readColor(store, keys::VehicleSmokeColor(1)), (Color{0.5f, 0.25f, 0.125f, 0.2f}));
    store.setInt(keys::VehicleCarColor(1), 5);  // not a string: reads as absent
    EXPECT_EQ(readColor(store, keys::VehicleCarColor(1)), (Color{0, 0, 0, 0}));
}

TEST(Balances, BestAddsEachNewBankedTotal) {
    engine::PrefsStore store;
    // The balance goes 0 + 500 = 500 and then 500 + 300 = 800. Best adds each of those totals, 500
    // + 800 = 1300, so it is a running sum and not the highest balance.
    EXPECT_EQ(bankReward(store, 500), 500);
    EXPECT_EQ(bankReward(store, 300), 800);
    EXPECT_EQ(store.getInt(keys::GameScore), 800);
    EXPECT_EQ(store.getInt(keys::Best), 1300);

    // A pickup or a purchase changes the balance and leaves Best alone.
    EXPECT_EQ(addToBalance(store, keys::GameScore, -200), 600);
    EXPECT_EQ(store.getInt(keys::Best), 1300);
}

TEST(Balances, SumsStopAtTheIntLimitsInsteadOfWrapping) {
    engine::PrefsStore store;
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    // The new balance of 1000 would take Best 990 past the maximum, so it stops there. The balance
    // itself is far from the limit and is banked in full.
    store.setInt(keys::Best, max - 10);
    EXPECT_EQ(bankReward(store, 1000), 1000);
    EXPECT_EQ(store.getInt(keys::Best), max);
    EXPECT_EQ(addToBalance(store, keys::GameScore, max), max);
    // An absent balance counts as 0, and 0 plus the minimum lands exactly on the lower limit.
    EXPECT_EQ(addToBalance(store, keys::Diamonds, std::numeric_limits<int32_t>::min()),
              std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace game

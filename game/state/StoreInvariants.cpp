/*
 * Compares the progress store with the game's rules and describes each break in a line of text,
 * without changing the store. storeInvariantBreaks first walks the stored entries, checking each
 * type against the one expectedType gives, then reads the balances, level numbers and current car
 * by key. It does not stop at the first break, so one call can return several lines. A new key
 * needs a place in expectedType, or its type goes unchecked.
 */
#include "game/state/StoreInvariants.h"

#include <array>
#include <optional>
#include <regex>

#include "game/state/Keys.h"

namespace game {
namespace {

using engine::PrefsType;

// The range check allows one more than this: a stored level of 21 passes and 22 is reported.
constexpr int lastLevel = 20;

/// The type of every key the game writes, by its name (composite keys by their pattern).
std::optional<PrefsType> expectedType(const std::string& key) {
    static const std::array stringKeys{keys::ControlMode};
    static const std::array floatKeys{keys::Sensitivity};
    // Static, so the patterns are built once, on the first call, and not for every entry of the
    // store.
    static const std::regex colourKey("Vehicle(Car|Wheels|Smoke)Color[0-9]+");
    static const std::regex intKey("(BoughtVehicle|camber|Video)[0-9]+|Level[0-9]+Point[0-9]+");
    for (std::string_view k : stringKeys)
        if (key == k) return PrefsType::String;
    for (std::string_view k : floatKeys)
        if (key == k) return PrefsType::Float;
    // regex_match needs the pattern to cover the entire key: "Video3" is an int key by pattern,
    // while "videosReward" does not match and is found in intKeys below.
    if (std::regex_match(key, colourKey)) return PrefsType::String;
    if (std::regex_match(key, intKey)) return PrefsType::Int;
    static const std::array intKeys{keys::GameScore,   keys::Diamonds,     keys::Best,          keys::C_Level,
                                    keys::T_Levels,    keys::tenthlevel,   keys::FirstParkour,  keys::FirstTime,
                                    keys::Firstdrift,  keys::Firststunt,   keys::thirdParkour,  keys::thirdTime,
                                    keys::thirddrift,  keys::thirdstunt,   keys::cashup,        keys::diamondup,
                                    keys::welcomeReward, keys::NewCar,     keys::freefirst,     keys::MusicActive,
                                    keys::AudioActive, keys::VibrationActive, keys::QualitySettings, keys::g,
                                    keys::AlreadyRated, keys::RateCont,    keys::CurrentVehicle, keys::CurrentLevelNumber,
                                    keys::CurrentLevelUnlocked, keys::videosReward};
    for (std::string_view k : intKeys)
        if (key == k) return PrefsType::Int;
    return std::nullopt;  // a key of the car package's tuning or another module: any type
}

}  // namespace

std::vector<std::string> storeInvariantBreaks(const engine::PrefsStore& store) {
    std::vector<std::string> breaks;
    for (const engine::PrefsEntry& e : store.entries()) {
        const auto type = expectedType(e.key);
        // A key without an expected type is passed over, so entries of other modules never count
        // as breaks.
        if (type && *type != e.type())
            breaks.push_back("\"" + e.key + "\" holds a " + std::string(engine::prefsTypeName(e.type())) + ", not a " +
                             std::string(engine::prefsTypeName(*type)));
    }
    // A balance of exactly 0 is valid; only values below it are reported.
    for (std::string_view balance : {keys::GameScore, keys::Diamonds})
        if (const int v = store.getInt(balance); v < 0)
            breaks.push_back("\"" + std::string(balance) + "\" is negative: " + std::to_string(v));
    // Past the last level, "next" stores one more before leaving for the menu.
    for (std::string_view level : {keys::C_Level, keys::T_Levels})
        if (const int v = store.getInt(level); v < 0 || v > lastLevel + 1)
            breaks.push_back("\"" + std::string(level) + "\" is out of range: " + std::to_string(v));
    // Car 0 is the free car; any other current car must have been bought.
    if (const int car = store.getInt(keys::CurrentVehicle); car != 0 && store.getInt(keys::BoughtVehicle(car)) != 1)
        breaks.push_back("\"CurrentVehicle\" is car " + std::to_string(car) + ", which is not owned");
    return breaks;
}

}  // namespace game

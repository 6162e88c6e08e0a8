/*
 * Saves and restores a CarTuning through tables that pair a key suffix with a pointer to member.
 * save and load walk the same tables, so a row added to one is both written and read; the
 * drivetrain is handled apart and stored by name. load overwrites only what it can read, so the
 * object should already hold the values wanted as fallbacks.
 */
#include "engine/carphysics/CarTuning.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/carphysics/TuningStorage.h"

namespace engine {

namespace {

struct FloatKey {
    const char* suffix;
    float CarTuning::*member;
};
// The flags are declared in the base CarOptions; a pointer to a base member converts implicitly to
// one of CarTuning, so they fit this table.
struct FlagKey {
    const char* suffix;
    bool CarTuning::*member;
};
struct ColorKey {
    const char* suffix;
    Color CarTuning::*member;
};

// The suffixes are part of the saved format: after a change of spelling, load treats values stored
// under the old one as missing. The suspension targets and steering helper strengths have no row,
// so they are neither saved nor loaded.
constexpr FloatKey floatKeys[] = {
    {"_FrontCamber", &CarTuning::frontCamber},
    {"_RearCamber", &CarTuning::rearCamber},
    {"_FrontSuspensionsDistance", &CarTuning::frontSuspensionDistance},
    {"_RearSuspensionsDistance", &CarTuning::rearSuspensionDistance},
    {"_FrontSuspensionsSpring", &CarTuning::frontSpring},
    {"_RearSuspensionsSpring", &CarTuning::rearSpring},
    {"_FrontSuspensionsDamper", &CarTuning::frontDamper},
    {"_RearSuspensionsDamper", &CarTuning::rearDamper},
    {"_MaximumSpeed", &CarTuning::maximumSpeed},
    {"_MaximumBrake", &CarTuning::maximumBrakeTorque},
    {"_MaximumTorque", &CarTuning::maximumTorque},
    {"_GearShiftingThreshold", &CarTuning::gearShiftingThreshold},
    {"_ClutchingThreshold", &CarTuning::clutchThreshold},
};
// Some suffixes have no leading underscore and key adds no separator, so a car named Sport uses
// Sport_ABS but SportNOS.
constexpr FlagKey flagKeys[] = {
    {"_CounterSteering", &CarTuning::counterSteering},
    {"_ABS", &CarTuning::abs},
    {"_ESP", &CarTuning::esp},
    {"_TCS", &CarTuning::tcs},
    {"_SH", &CarTuning::steeringHelper},
    {"NOS", &CarTuning::nos},
    {"Turbo", &CarTuning::turbo},
    {"ExhaustFlame", &CarTuning::exhaustFlame},
    {"SteeringSensitivity", &CarTuning::steeringSensitivity},
    {"RevLimiter", &CarTuning::revLimiter},
    {"ClutchMargin", &CarTuning::clutchMargin},
};
constexpr ColorKey colorKeys[] = {
    {"_HeadlightsColor", &CarTuning::headlightsColor},
    {"_WheelsSmokeColor", &CarTuning::wheelsSmokeColor},
};
constexpr const char* drivetrainSuffix = "_DrivetrainMode";

std::string key(std::string_view carName, const char* suffix) { return std::string(carName) + suffix; }

}  // namespace

std::string_view drivetrainName(Drivetrain mode) {
    switch (mode) {
        case Drivetrain::FrontWheel: return "FWD";
        case Drivetrain::RearWheel: return "RWD";
        case Drivetrain::AllWheel: return "AWD";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it gets the name of
    // the default drivetrain.
    return "RWD";
}

// The match is exact and case-sensitive, so "fwd" gives nullopt.
std::optional<Drivetrain> drivetrainFromName(std::string_view name) {
    if (name == "FWD") return Drivetrain::FrontWheel;
    if (name == "RWD") return Drivetrain::RearWheel;
    if (name == "AWD") return Drivetrain::AllWheel;
    return std::nullopt;
}

void CarTuning::save(std::string_view carName, TuningStorage& storage) const {
    for (const FloatKey& k : floatKeys) storage.setFloat(key(carName, k.suffix), this->*k.member);
    for (const FlagKey& k : flagKeys) storage.setInt(key(carName, k.suffix), this->*k.member ? 1 : 0);
    for (const ColorKey& k : colorKeys) {
        const Color& c = this->*k.member;
        // The channel order is the one load reads back; opaque white becomes [1.0,1.0,1.0,1.0].
        storage.setString(key(carName, k.suffix), nlohmann::json::array({c.r, c.g, c.b, c.a}).dump());
    }
    storage.setString(key(carName, drivetrainSuffix), drivetrainName(drivetrain));
}

// Counts the entries applied: a complete, readable save gives 13 floats + 11 flags + 2 colours + 1
// drivetrain = 27.
int CarTuning::load(std::string_view carName, const TuningStorage& storage) {
    int read = 0;
    for (const FloatKey& k : floatKeys) {
        const std::string name = key(carName, k.suffix);
        if (!storage.hasKey(name)) continue;
        // The key may exist with another type; getFloat then returns the NaN fallback, which the
        // next check rejects along with a stored NaN or infinity.
        const float v = storage.getFloat(name, std::nanf(""));
        if (!std::isfinite(v)) continue;
        this->*k.member = v;
        ++read;
    }
    for (const FlagKey& k : flagKeys) {
        const std::string name = key(carName, k.suffix);
        if (!storage.hasKey(name)) continue;
        // Marks an entry of another type. save writes only 0 and 1, so it cannot be mistaken for a
        // saved flag; other non-zero values read as true.
        constexpr std::int32_t notAnInt = std::numeric_limits<std::int32_t>::min();
        const std::int32_t v = storage.getInt(name, notAnInt);
        if (v == notAnInt) continue;
        this->*k.member = v != 0;
        ++read;
    }
    for (const ColorKey& k : colorKeys) {
        const std::string name = key(carName, k.suffix);
        if (!storage.hasKey(name)) continue;
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // array and so is skipped.
        const nlohmann::json j = nlohmann::json::parse(storage.getString(name, ""), nullptr, false);
        if (!j.is_array() || j.size() != 4) continue;
        // Collected first and assigned together, so one bad channel leaves the whole colour as it
        // was. Values are not limited to 0..1 here.
        float channel[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            ok = j[i].is_number() && std::isfinite(j[i].get<float>());
            if (ok) channel[i] = j[i].get<float>();
        }
        if (!ok) continue;
        this->*k.member = Color{channel[0], channel[1], channel[2], channel[3]};
        ++read;
    }
    // Needs no hasKey check, because text that names no drivetrain leaves the field alone.
    if (auto mode = drivetrainFromName(storage.getString(key(carName, drivetrainSuffix), ""))) {
        drivetrain = *mode;
        ++read;
    }
    return read;
}

}  // namespace engine

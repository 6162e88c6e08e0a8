#pragma once
// The tuning of one car as a value: what the customisation panel changes and what is saved
// per car. Stored under the car object's name followed by one suffix per setting.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class TuningStorage;

enum class Drivetrain { FrontWheel = 0, RearWheel = 1, AllWheel = 2 };

/// "FWD", "RWD" or "AWD".
std::string_view drivetrainName(Drivetrain mode);
/// The drivetrain a saved name stands for; nothing for any other text.
std::optional<Drivetrain> drivetrainFromName(std::string_view name);

/// The switches and colours of a car: the car controller runs with them, and the saved tuning
/// carries them, so both derive from this one struct.
struct CarOptions {
    bool counterSteering = true;
    bool abs = true;
    bool esp = false;
    bool tcs = true;
    bool steeringHelper = true;
    float steeringHelperLinearStrength = 0.1f;
    float steeringHelperAngularStrength = 0.1f;
    bool nos = true;
    bool turbo = false;
    bool exhaustFlame = false;
    bool steeringSensitivity = true;
    bool revLimiter = true;
    bool clutchMargin = false;
    Color headlightsColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color wheelsSmokeColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct CarTuning : CarOptions {
    float frontCamber = 0.0f;               ///< degrees
    float rearCamber = 0.0f;                ///< degrees
    float frontSuspensionDistance = 0.2f;   ///< m
    float rearSuspensionDistance = 0.2f;    ///< m
    float frontSuspensionTarget = 0.5f;     ///< 0..1
    float rearSuspensionTarget = 0.5f;      ///< 0..1
    float frontSpring = 35000.0f;           ///< N/m
    float rearSpring = 35000.0f;            ///< N/m
    float frontDamper = 3500.0f;            ///< N per m/s
    float rearDamper = 3500.0f;             ///< N per m/s
    float maximumSpeed = 200.0f;            ///< km/h
    float maximumBrakeTorque = 2000.0f;     ///< N m per wheel
    float maximumTorque = 2500.0f;          ///< N m at the driven wheels in first gear
    float gearShiftingThreshold = 0.85f;    ///< share of the rev range at which to change up
    float clutchThreshold = 0.3f;           ///< clutch inertia: how slowly the clutch bites
    Drivetrain drivetrain = Drivetrain::RearWheel;

    /// Writes every saved setting under carName + suffix (flags as 0/1 ints, the drivetrain
    /// by name, colours as "[r,g,b,a]" text).
    void save(std::string_view carName, TuningStorage& storage) const;
    /// Reads every saved setting that is present and readable; any other keeps its value here
    /// (a missing, mistyped or garbled entry loses nothing). Returns how many were read.
    int load(std::string_view carName, const TuningStorage& storage);
};

}  // namespace engine

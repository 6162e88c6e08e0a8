#pragma once
// The car: a Behaviour on the car's root object (which carries a RigidBody and a body
// collider) with four CarWheel children. Each physics step it casts every wheel's suspension
// down to the ground, runs the engine, clutch and gearbox, solves each tyre's slip against its
// friction curves and pushes the rigid body with the suspension, tyre and aid forces.
//
// Order of one physics step: ground contacts and slips; speed; the afterSpeedUpdate hook (the
// game's drift sampling sets the drifting flag and drift angle there); steering (player input
// plus counter-steering); engine and gearbox; tyre forces; stability and steering aids; the
// speed limiter.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/carphysics/CarInputs.h"
#include "engine/carphysics/CarTuning.h"
#include "engine/carphysics/TyreFriction.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarWheel;
class RigidBody;
class TuningStorage;

/// Tyre behaviour of every car: Standard grips; Drift lets the rear step out and keep sliding.
enum class HandlingPreset { Standard = 0, Drift = 1 };
/// Which on-screen control scheme steers the car on a phone.
enum class MobileControlScheme { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

/// The switches and colours (abs, esp, nos, ... headlightsColor) are the CarOptions members.
class CarController : public Behaviour, public CarOptions {
public:
    static void describe(ClassInfo<CarController>& c);

    // Settings shared by every car -----------------------------------------------------
    static inline HandlingPreset handlingPreset = HandlingPreset::Standard;
    /// Automatic (true) or manual (false) gearbox, for every car.
    static inline bool automaticGearbox = true;
    static inline MobileControlScheme mobileControlScheme = MobileControlScheme::TouchButtons;
    /// Runs once per physics step of every running car, right after its speed is updated.
    static inline std::function<void(CarController&)> afterSpeedUpdate;
    /// Reads the counter-steering sensitivity (the game's stored setting); 1 when unset.
    static inline std::function<float()> counterSteeringSensitivity;
    /// Where saveTuning / loadTuning keep the tuning; set once by the game.
    static inline TuningStorage* tuningStorage = nullptr;

    /// The running player car (the last enabled car marked isPlayer), or nullptr.
    static CarController* playerCar();
    /// The player car, or nullptr after logging an error naming the operation that needed it.
    static CarController* playerCarFor(std::string_view operation);

    // Scene data ---------------------------------------------------------------------------
    Ref<CarWheel> frontLeftWheel;   ///< empty slots are filled from the wheel children by position
    Ref<CarWheel> frontRightWheel;
    Ref<CarWheel> rearLeftWheel;
    Ref<CarWheel> rearRightWheel;
    bool isPlayer = true;
    bool canControl = true;
    float maximumSteerAngle = 35.0f;      ///< degrees at the front wheels
    float highSpeedSteerAngle = 12.0f;    ///< degrees at maximum speed with speed-sensitive steering
    float steeringSpeed = 300.0f;         ///< degrees per second the front wheels turn
    float minimumRpm = 800.0f;
    float maximumRpm = 7000.0f;
    int gearCount = 5;
    float handbrakeTorque = 4000.0f;      ///< N m per rear wheel
    float airDrag = 0.35f;                ///< N per (m/s)^2
    float rollingResistance = 0.012f;     ///< share of each wheel's load
    float espStrength = 4.0f;             ///< yaw correction rate, 1/s
    /// How much of the tyre forces' height below the centre of mass turns into body roll (0..1).
    float rollInfluence = 0.1f;
    float nitroTorqueFactor = 1.6f;       ///< torque multiplier while the nitrous burns
    float nitroBurnRate = 0.25f;          ///< reserve used per second
    float nitroRefillRate = 0.1f;         ///< reserve regained per second off the button
    bool useDamage = true;
    bool repairNow = false;               ///< a repair request; cleared when done
    bool previewSmoke = false;
    bool previewExhaustFlame = false;

    // Inputs -----------------------------------------------------------------------------
    /// Keyboard, gamepad or automation controls; always heard.
    void setInputs(const CarInputs& inputs) { directInputs_ = inputs; }
    /// Controls from one phone scheme; heard only while it is the chosen scheme.
    void setMobileInputs(MobileControlScheme scheme, const CarInputs& inputs);
    /// What drives the car this step (both sources merged; nothing in customisation mode).
    CarInputs effectiveInputs() const;
    void gearUp();    ///< manual gearbox
    void gearDown();  ///< manual gearbox; below first is reverse

    // State each physics step ----------------------------------------------------------------
    /// |velocity| x 3.6.
    float speed() const { return speedKmh_; }
    bool drifting() const { return drifting_; }
    void setDrifting(bool drifting) { drifting_ = drifting; }
    /// Slide angle fed to the counter-steering help.
    float driftAngle() const { return driftAngle_; }
    void setDriftAngle(float angle) { driftAngle_ = angle; }
    /// -1 reverse, 0 first, ... gearCount - 1 top.
    int gear() const { return gear_; }
    float engineRpm() const { return engineRpm_; }
    float clutch() const { return clutch_; }
    /// Steering input actually used (player plus counter-steering), -1..1.
    float steerInput() const { return steerInput_; }
    float damage() const { return damage_; }
    float nitroReserve() const { return nitroReserve_; }
    bool nitroActive() const { return nitroActive_; }
    float turboBoost() const { return turboBoost_; }
    bool exhaustFlameActive() const { return exhaustFlameActive_; }
    bool revLimiterActive() const { return revLimiterActive_; }
    bool absActive() const { return absActive_; }
    bool tcsActive() const { return tcsActive_; }
    bool espActive() const { return espActive_; }
    bool customizationMode() const { return customizationMode_; }
    /// Front left, front right, rear left, rear right (entries may be null).
    std::array<CarWheel*, 4> wheels() const;
    RigidBody* body() const;

    // Operations ---------------------------------------------------------------------------
    /// Stops the car where it stands: no motion, no inputs, first gear, no slide.
    void resetCar();
    /// Sets repairNow; the next step restores the car.
    void requestRepair() { repairNow = true; }
    /// On: the car cannot be driven. Off: the previews stop. Either way the vehicle camera goes
    /// to its chase view.
    void setCustomizationMode(bool on);
    /// Fits the model of wheel catalogue entry index to all four wheels; an index outside the
    /// catalogue is logged and ignored.
    void changeWheels(int index);

    // Tuning (clamped setters) ---------------------------------------------------------------
    CarTuning tuning() const;
    void applyTuning(const CarTuning& tuning);
    void setFrontCambers(float degrees);
    void setRearCambers(float degrees);
    /// Target positions from a slider: the suspension stores 1 - value.
    void setFrontSuspensionTargets(float value);
    void setRearSuspensionTargets(float value);
    void setAllSuspensionTargets(float value);
    /// Travel in m; 0 or less becomes 0.05.
    void setFrontSuspensionDistances(float metres);
    void setRearSuspensionDistances(float metres);
    void setFrontSpringForce(float newtonsPerMetre);
    void setRearSpringForce(float newtonsPerMetre);
    void setFrontDamperForce(float newtonsPerMetrePerSecond);
    void setRearDamperForce(float newtonsPerMetrePerSecond);
    float maximumSpeed() const { return maximumSpeed_; }
    /// km/h, kept within 10..300.
    void setMaximumSpeed(float kmh);
    float maximumTorque() const { return maximumTorque_; }
    /// N m, kept within 500..50000.
    void setMaximumTorque(float newtonMetres);
    float maximumBrakeTorque() const { return maximumBrakeTorque_; }
    /// N m per wheel, kept within 0..50000.
    void setMaximumBrakeTorque(float newtonMetres);
    float gearShiftingThreshold() const { return gearShiftingThreshold_; }
    /// Kept within 0.5..0.95.
    void setGearShiftingThreshold(float share);
    float clutchThreshold() const { return clutchThreshold_; }
    /// Kept within 0.1..0.9.
    void setClutchThreshold(float inertia);
    Drivetrain drivetrain() const { return drivetrain_; }
    void setDrivetrain(Drivetrain mode) { drivetrain_ = mode; }
    /// Switches the steering helper on with both strengths at value (kept within 0..1).
    void setSteeringHelperStrength(float value);


    /// Saves the tuning to tuningStorage under this object's name; false (logged) without one.
    bool saveTuning() const;
    /// Loads the tuning saved under this object's name (missing entries keep their value).
    bool loadTuning();
    /// Back to the factory set-up: the selected car of the scene's CarSelection, else the
    /// set-up this car had when it woke.
    void resetTuningToFactory();

    /// The tyre curves the current preset uses.
    static TyreFriction forwardFriction();
    static TyreFriction sidewaysFriction(bool rear);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onCollisionEnter(GameObject& other) override;  ///< damage by the speed lost in the hit

private:
    struct WheelState;
    void findWheels();
    void updateEngine(float dt, const CarInputs& in, float forwardSpeed, float drivenWheelSpeed);
    float gearRatio(int gear) const;
    float gearTopSpeed(int gear) const;
    void applyStabilityAids(RigidBody& rb, float dt, float forwardSpeed, float steerAngleDegrees, bool grounded);

    Ref<RigidBody> body_;
    CarInputs directInputs_;
    CarInputs mobileInputs_[3];
    CarTuning factoryTuning_;
    float maximumSpeed_ = 200.0f;
    float maximumTorque_ = 2500.0f;
    float maximumBrakeTorque_ = 2000.0f;
    float gearShiftingThreshold_ = 0.85f;
    float clutchThreshold_ = 0.3f;
    Drivetrain drivetrain_ = Drivetrain::RearWheel;

    glm::vec3 stepStartVelocity_{0.0f};
    float speedKmh_ = 0.0f;
    bool drifting_ = false;
    float driftAngle_ = 0.0f;
    int gear_ = 0;
    float engineRpm_ = 800.0f;
    float clutch_ = 1.0f;
    float shiftTimer_ = 0.0f;
    float steerInput_ = 0.0f;
    float steerAngle_ = 0.0f;
    float damage_ = 0.0f;
    float nitroReserve_ = 1.0f;
    bool nitroActive_ = false;
    float turboBoost_ = 0.0f;
    bool exhaustFlameActive_ = false;
    bool revLimiterActive_ = false;
    bool absActive_ = false;
    bool tcsActive_ = false;
    bool espActive_ = false;
    bool customizationMode_ = false;

    static inline Ref<CarController> player_;
};

}  // namespace engine

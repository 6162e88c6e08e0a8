/*
 * Simulates a four-wheeled car in fixedUpdate(): rays find the ground under the wheels, spring
 * loads and slips follow, then steering, engine and tyres turn the merged inputs into forces on
 * the rigid body. The order matters, since the tyre stage needs this step's loads, steer angle and
 * wheel torque. Wheels are addressed by slot, 0 and 1 at the front, 2 and 3 at the rear, and a
 * slot may be null. Set-up values travel as a CarTuning between the car, its storage and the
 * selected car, with speeds and torques clamped by their setters on the way in.
 */
#include "engine/carphysics/CarController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarSelection.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/carphysics/TuningStorage.h"
#include "engine/carphysics/WheelCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarController::describe(ClassInfo<CarController>& c) {
    c.staticField("handlingPreset", &CarController::handlingPreset);
    c.staticField("automaticGearbox", &CarController::automaticGearbox);
    c.staticField("mobileControlScheme", &CarController::mobileControlScheme);

    c.field("frontLeftWheel", &CarController::frontLeftWheel);
    c.field("frontRightWheel", &CarController::frontRightWheel);
    c.field("rearLeftWheel", &CarController::rearLeftWheel);
    c.field("rearRightWheel", &CarController::rearRightWheel);
    c.field("isPlayer", &CarController::isPlayer);
    c.field("canControl", &CarController::canControl);
    c.field("maximumSteerAngle", &CarController::maximumSteerAngle);
    c.field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
    c.field("steeringSpeed", &CarController::steeringSpeed);
    c.field("minimumRpm", &CarController::minimumRpm);
    c.field("maximumRpm", &CarController::maximumRpm);
    c.field("gearCount", &CarController::gearCount);
    c.field("handbrakeTorque", &CarController::handbrakeTorque);
    c.field("airDrag", &CarController::airDrag);
    c.field("rollingResistance", &CarController::rollingResistance);
    c.field("espStrength", &CarController::espStrength);
    c.field("rollInfluence", &CarController::rollInfluence);
    c.field("nitroTorqueFactor", &CarController::nitroTorqueFactor);
    c.field("nitroBurnRate", &CarController::nitroBurnRate);
    c.field("nitroRefillRate", &CarController::nitroRefillRate);
    c.field("useDamage", &CarController::useDamage);
    c.field("repairNow", &CarController::repairNow);
    c.field("headlightsColor", &CarController::headlightsColor);
    c.field("wheelsSmokeColor", &CarController::wheelsSmokeColor);
    c.field("previewSmoke", &CarController::previewSmoke);
    c.field("previewExhaustFlame", &CarController::previewExhaustFlame);

    // These go in as getter and setter pairs so that a write by name meets the same clamps as a
    // call from code; the plain fields around them have no such check.
    c.property("maximumSpeed", &CarController::maximumSpeed, &CarController::setMaximumSpeed);
    c.property("maximumTorque", &CarController::maximumTorque, &CarController::setMaximumTorque);
    c.property("maximumBrakeTorque", &CarController::maximumBrakeTorque, &CarController::setMaximumBrakeTorque);
    c.property("gearShiftingThreshold", &CarController::gearShiftingThreshold,
               &CarController::setGearShiftingThreshold);
    c.property("clutchThreshold", &CarController::clutchThreshold, &CarController::setClutchThreshold);
    c.property("drivetrain", &CarController::drivetrain, &CarController::setDrivetrain);
    c.field("counterSteering", &CarController::counterSteering);
    c.field("abs", &CarController::abs);
    c.field("esp", &CarController::esp);
    c.field("tcs", &CarController::tcs);
    c.field("steeringHelper", &CarController::steeringHelper);
    c.field("steeringHelperLinearStrength", &CarController::steeringHelperLinearStrength);
    c.field("steeringHelperAngularStrength", &CarController::steeringHelperAngularStrength);
    c.field("steeringSensitivity", &CarController::steeringSensitivity);
    c.field("nos", &CarController::nos);
    c.field("turbo", &CarController::turbo);
    c.field("exhaustFlame", &CarController::exhaustFlame);
    c.field("revLimiter", &CarController::revLimiter);
    c.field("clutchMargin", &CarController::clutchMargin);

    c.method("speed", &CarController::speed);
    c.method("drifting", &CarController::drifting);
    c.method("driftAngle", &CarController::driftAngle);
    c.method("gear", &CarController::gear);
    c.method("engineRpm", &CarController::engineRpm);
    c.method("damage", &CarController::damage);
    c.method("customizationMode", &CarController::customizationMode);
    c.method("resetCar", &CarController::resetCar);
    c.method("requestRepair", &CarController::requestRepair);
    c.method("setCustomizationMode", &CarController::setCustomizationMode);
    c.method("changeWheels", &CarController::changeWheels);
    c.method("gearUp", &CarController::gearUp);
    c.method("gearDown", &CarController::gearDown);
    c.method("setFrontCambers", &CarController::setFrontCambers);
    c.method("setRearCambers", &CarController::setRearCambers);
    c.method("setFrontSuspensionTargets", &CarController::setFrontSuspensionTargets);
    c.method("setRearSuspensionTargets", &CarController::setRearSuspensionTargets);
    c.method("setAllSuspensionTargets", &CarController::setAllSuspensionTargets);
    c.method("setFrontSuspensionDistances", &CarController::setFrontSuspensionDistances);
    c.method("setRearSuspensionDistances", &CarController::setRearSuspensionDistances);
    c.method("setFrontSpringForce", &CarController::setFrontSpringForce);
    c.method("setRearSpringForce", &CarController::setRearSpringForce);
    c.method("setFrontDamperForce", &CarController::setFrontDamperForce);
    c.method("setRearDamperForce", &CarController::setRearDamperForce);
    c.method("setSteeringHelperStrength", &CarController::setSteeringHelperStrength);
    c.method("saveTuning", &CarController::saveTuning);
    c.method("loadTuning", &CarController::loadTuning);
    c.method("resetTuningToFactory", &CarController::resetTuningToFactory);
}

namespace {

constexpr float msToKmh = 3.6f;
constexpr int tyreSubsteps = 5;
constexpr float minimumSlipSpeed = 1.0f;  // m/s: slips are measured against at least this speed
constexpr float shiftSeconds = 0.2f;
constexpr float topGearRatioShare = 1.0f / 3.0f;  // top gear's ratio relative to first
constexpr float redlineMargin = 1.1f;             // top gear redlines 10 % above maximum speed

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

/// Torque share of the engine at a share of its rev range: strongest mid-range, fading out
/// past the red line.
float torqueCurve(float revShare) {
    // Half revs give 1.0, zero and full revs 0.75, and 1.05 gives 0.375 on the way to nothing at
    // 1.1. The upper clamp stops the fade factor from turning negative and driving the car
    // backwards.
    const float x = std::clamp(revShare, 0.0f, 1.1f);
    float t = 0.75f + 0.25f * std::sin(std::numbers::pi_v<float> * std::min(x, 1.0f));
    if (x > 1.0f) t *= (1.1f - x) / 0.1f;
    return t;
}

glm::vec3 onPlane(const glm::vec3& v, const glm::vec3& normal) { return v - normal * glm::dot(v, normal); }

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Player car and inputs

CarController* CarController::playerCar() { return player_.get(); }

CarController* CarController::playerCarFor(std::string_view operation) {
    CarController* car = player_.get();
    if (!car) Log::error("No player car: " + std::string(operation) + " ignored");
    return car;
}

void CarController::setMobileInputs(MobileControlScheme scheme, const CarInputs& inputs) {
    const int index = static_cast<int>(scheme);
    if (index < 0 || index > 2) {
        Log::error("Unknown mobile control scheme " + std::to_string(index) + ": inputs ignored");
        return;
    }
    mobileInputs_[index] = inputs;
}

CarInputs CarController::effectiveInputs() const {
    if (customizationMode_ || !canControl) return {};
    const CarInputs& a = directInputs_;
    const int scheme = static_cast<int>(mobileControlScheme);
    // An unknown scheme number reads as no touch input instead of indexing outside the array.
    const CarInputs b = scheme >= 0 && scheme <= 2 ? mobileInputs_[scheme] : CarInputs{};
    // The engine's driving axes (keys, pads, the automation driver) drive the player's car.
    CarInputs c;
    if (playerCar() == this) {
        c.throttle = Input::axis(DriveAxis::Throttle);
        c.brake = Input::axis(DriveAxis::Brake);
        c.handbrake = Input::axis(DriveAxis::Handbrake);
        c.steer = Input::axis(DriveAxis::Steer);
        c.nitro = Input::axis(DriveAxis::Nitro) > 0.5f;
    }
    // NaN or infinity becomes 0 before clamping; std::clamp would let NaN through into the forces.
    auto unit = [](float v) { return std::clamp(finiteOr(v, 0.0f), 0.0f, 1.0f); };
    CarInputs in;
    // Pedals take the strongest source, so a key and a touch pedal held together do not add up:
    // 0.4 and 0.7 give 0.7. Steering is summed instead, so opposite directions cancel and 0.8 plus
    // 0.6 stops at 1.
    in.throttle = std::max({unit(a.throttle), unit(b.throttle), c.throttle});
    in.brake = std::max({unit(a.brake), unit(b.brake), c.brake});
    in.handbrake = std::max({unit(a.handbrake), unit(b.handbrake), c.handbrake});
    in.steer = std::clamp(finiteOr(a.steer, 0.0f) + finiteOr(b.steer, 0.0f) + c.steer, -1.0f, 1.0f);
    in.nitro = a.nitro || b.nitro || c.nitro;
    return in;
}

void CarController::gearUp() {
    // The timer blocks a second shift for 0.2 s after the last one. Gears run from -1 for reverse
    // through 0 for first to gearCount - 1.
    if (!automaticGearbox && gear_ < gearCount - 1 && shiftTimer_ <= 0.0f) {
        ++gear_;
        shiftTimer_ = shiftSeconds;
    }
}

void CarController::gearDown() {
    if (!automaticGearbox && gear_ > -1 && shiftTimer_ <= 0.0f) {
        --gear_;
        shiftTimer_ = shiftSeconds;
    }
}

// ---------------------------------------------------------------------------------------------
// Wheels and body

std::array<CarWheel*, 4> CarController::wheels() const {
    // Assigned slots win and are returned at once when all four are filled; otherwise gaps may
    // remain null after the search, so callers test each entry.
    std::array<CarWheel*, 4> out = {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(),
                                    rearRightWheel.get()};
    if (std::all_of(out.begin(), out.end(), [](CarWheel* w) { return w != nullptr; })) return out;
    // Empty slots: the wheel children by where they sit (x <= 0 left, z > 0 front).
    std::vector<CarWheel*> found;
    gameObject().getComponentsInChildren(found, true);
    for (CarWheel* w : found) {
        if (std::find(out.begin(), out.end(), w) != out.end()) continue;
        const glm::vec3 local = transform().inverseTransformPoint(w->transform().position());
        // Local x = 0.8, z = -1.2 gives 2 + 1 = 3, the rear right slot. If two wheels land in one
        // slot, the first found keeps it.
        const int slot = (local.z > 0.0f ? 0 : 2) + (local.x > 0.0f ? 1 : 0);
        if (!out[slot]) out[slot] = w;
    }
    return out;
}

RigidBody* CarController::body() const { return body_ ? body_.get() : gameObject().getComponent<RigidBody>(); }

void CarController::findWheels() {
    const auto w = wheels();
    frontLeftWheel = w[0];
    frontRightWheel = w[1];
    rearLeftWheel = w[2];
    rearRightWheel = w[3];
}

void CarController::awake() {
    body_ = gameObject().getComponent<RigidBody>();
    if (!body_) Log::error("CarController on '" + gameObject().name() + "' has no RigidBody: the car will not move");
    findWheels();
    for (CarWheel* w : wheels())
        if (!w) Log::error("CarController on '" + gameObject().name() + "' is missing a wheel");
    // Taken after findWheels() so the wheels' camber and suspension are in it;
    // resetTuningToFactory() falls back on this copy.
    factoryTuning_ = tuning();
}

void CarController::onEnable() {
    if (isPlayer) player_ = this;
    for (CarWheel* w : wheels())
        if (w) w->clearState();
    drifting_ = false;
    driftAngle_ = 0.0f;
}

void CarController::onDisable() {
    // Another car may have taken over since, and must not be cleared by this one going away.
    if (player_.get() == this) player_ = nullptr;
}

void CarController::onCollisionEnter(GameObject& /*other*/) {
    RigidBody* rb = body();
    if (!useDamage || !rb) return;
    // Contacts arrive after the solver has already stopped the car: the hit is the change of
    // velocity since the step began.
    const float impact = glm::length(stepStartVelocity_ - rb->velocity());  // m/s
    // The first 3 m/s of a hit are free and a further 40 m/s would be a full wreck: 23 m/s adds
    // 0.5. Damage adds up across hits to at most 1.
    damage_ = std::min(1.0f, damage_ + std::max(0.0f, impact - 3.0f) / 40.0f);
}

// ---------------------------------------------------------------------------------------------
// Operations

void CarController::resetCar() {
    // Stops the car where it stands: position, damage, nitro reserve and tuning are left alone.
    if (RigidBody* rb = body()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    // Stored inputs go as well, or a pedal held before the reset would drive the car off again on
    // the next step.
    directInputs_ = {};
    for (CarInputs& in : mobileInputs_) in = {};
    for (CarWheel* w : wheels())
        if (w) w->clearState();
    speedKmh_ = 0.0f;
    drifting_ = false;
    driftAngle_ = 0.0f;
    gear_ = 0;
    engineRpm_ = minimumRpm;
    clutch_ = 1.0f;
    shiftTimer_ = 0.0f;
    steerInput_ = 0.0f;
    steerAngle_ = 0.0f;
    nitroActive_ = false;
    turboBoost_ = 0.0f;
    exhaustFlameActive_ = revLimiterActive_ = absActive_ = tcsActive_ = espActive_ = false;
}

void CarController::setCustomizationMode(bool on) {
    // While on, effectiveInputs() returns empty inputs and fixedUpdate() holds the wheels with
    // full brakes.
    customizationMode_ = on;
    if (!on) previewSmoke = previewExhaustFlame = false;
    if (CarCamera* camera = world().findObjectOfType<CarCamera>()) camera->setChaseMode();
}

void CarController::changeWheels(int index) {
    WheelCatalogue* catalogue = world().findObjectOfType<WheelCatalogue>();
    GameObject* entry = catalogue ? catalogue->entry(index) : nullptr;
    // Checked before any wheel is touched, so a bad index leaves the present models in place.
    if (!entry) {
        Log::error("changeWheels: no wheel model at catalogue index " + std::to_string(index));
        return;
    }
    for (CarWheel* w : wheels()) {
        if (!w) continue;
        if (GameObject* old = w->model.get()) world().destroy(*old);
        // Each wheel gets its own copy, parented to the wheel; a failed copy leaves model null, as
        // the old one has already been given up.
        GameObject* copy = world().instantiate(*entry, &w->gameObject());
        if (copy) {
            copy->setActive(true);
            copy->transform().setLocalPosition(glm::vec3(0.0f));
        }
        w->model = copy;
    }
}

// ---------------------------------------------------------------------------------------------
// Tuning

CarTuning CarController::tuning() const {
    CarTuning t;
    const auto w = wheels();
    // One wheel speaks for its axle, the left one when present; with neither, the CarTuning
    // defaults stay.
    if (CarWheel* front = w[0] ? w[0] : w[1]) {
        t.frontCamber = front->camber;
        t.frontSuspensionDistance = front->suspensionDistance();
        t.frontSuspensionTarget = front->suspensionTarget();
        t.frontSpring = front->springForce();
        t.frontDamper = front->damperForce();
    }
    if (CarWheel* rear = w[2] ? w[2] : w[3]) {
        t.rearCamber = rear->camber;
        t.rearSuspensionDistance = rear->suspensionDistance();
        t.rearSuspensionTarget = rear->suspensionTarget();
        t.rearSpring = rear->springForce();
        t.rearDamper = rear->damperForce();
    }
    t.maximumSpeed = maximumSpeed_;
    t.maximumBrakeTorque = maximumBrakeTorque_;
    t.maximumTorque = maximumTorque_;
    t.gearShiftingThreshold = gearShiftingThreshold_;
    t.clutchThreshold = clutchThreshold_;
    t.drivetrain = drivetrain_;
    // Copies just the CarOptions base part shared by both classes, so an option added there
    // travels without a line here.
    static_cast<CarOptions&>(t) = *this;
    return t;
}

void CarController::applyTuning(const CarTuning& t) {
    const auto w = wheels();
    for (int i = 0; i < 4; ++i) {
        CarWheel* wheel = w[i];
        if (!wheel) continue;
        const bool front = i < 2;
        // camber is a plain field, so a NaN in the tuning is stopped here and the old angle kept.
        wheel->camber = finiteOr(front ? t.frontCamber : t.rearCamber, wheel->camber);
        wheel->setSuspensionDistance(front ? t.frontSuspensionDistance : t.rearSuspensionDistance);
        wheel->setSuspensionTarget(front ? t.frontSuspensionTarget : t.rearSuspensionTarget);
        wheel->setSpringForce(front ? t.frontSpring : t.rearSpring);
        wheel->setDamperForce(front ? t.frontDamper : t.rearDamper);
    }
    setMaximumSpeed(t.maximumSpeed);
    setMaximumBrakeTorque(t.maximumBrakeTorque);
    setMaximumTorque(t.maximumTorque);
    setGearShiftingThreshold(t.gearShiftingThreshold);
    setClutchThreshold(t.clutchThreshold);
    setDrivetrain(t.drivetrain);
    // The whole option block is copied raw, so the two helper strengths are cleaned afterwards;
    // NaN becomes 0.
    static_cast<CarOptions&>(*this) = t;
    steeringHelperLinearStrength = std::clamp(finiteOr(t.steeringHelperLinearStrength, 0.0f), 0.0f, 1.0f);
    steeringHelperAngularStrength = std::clamp(finiteOr(t.steeringHelperAngularStrength, 0.0f), 0.0f, 1.0f);
}

void CarController::setFrontCambers(float degrees) {
    if (!std::isfinite(degrees)) return;
    const auto w = wheels();
    for (int i : {0, 1})
        if (w[i]) w[i]->camber = degrees;
}

void CarController::setRearCambers(float degrees) {
    if (!std::isfinite(degrees)) return;
    const auto w = wheels();
    for (int i : {2, 3})
        if (w[i]) w[i]->camber = degrees;
}

// The wheel gets the complement: a value of 0.3 sets a target of 0.7. tuning() and applyTuning()
// carry the wheel's own figure, so they bypass this method and must not invert it again.
void CarController::setFrontSuspensionTargets(float value) {
    const auto w = wheels();
    for (int i : {0, 1})
        if (w[i]) w[i]->setSuspensionTarget(1.0f - value);
}

void CarController::setRearSuspensionTargets(float value) {
    const auto w = wheels();
    for (int i : {2, 3})
        if (w[i]) w[i]->setSuspensionTarget(1.0f - value);
}

void CarController::setAllSuspensionTargets(float value) {
    setFrontSuspensionTargets(value);
    setRearSuspensionTargets(value);
}

void CarController::setFrontSuspensionDistances(float metres) {
    const auto w = wheels();
    for (int i : {0, 1})
        if (w[i]) w[i]->setSuspensionDistance(metres);
}

void CarController::setRearSuspensionDistances(float metres) {
    const auto w = wheels();
    for (int i : {2, 3})
        if (w[i]) w[i]->setSuspensionDistance(metres);
}

void CarController::setFrontSpringForce(float v) {
    const auto w = wheels();
    for (int i : {0, 1})
        if (w[i]) w[i]->setSpringForce(v);
}

void CarController::setRearSpringForce(float v) {
    const auto w = wheels();
    for (int i : {2, 3})
        if (w[i]) w[i]->setSpringForce(v);
}

void CarController::setFrontDamperForce(float v) {
    const auto w = wheels();
    for (int i : {0, 1})
        if (w[i]) w[i]->setDamperForce(v);
}

void CarController::setRearDamperForce(float v) {
    const auto w = wheels();
    for (int i : {2, 3})
        if (w[i]) w[i]->setDamperForce(v);
}

void CarController::setMaximumSpeed(float kmh) {
    // The floor of 10 km/h keeps maximumSpeed_ usable as a divisor in the steering limit and,
    // through gearTopSpeed(), in the rev share. NaN or infinity leaves the old value, as in the
    // next four setters.
    if (std::isfinite(kmh)) maximumSpeed_ = std::clamp(kmh, 10.0f, 300.0f);
}
void CarController::setMaximumTorque(float nm) {
    if (std::isfinite(nm)) maximumTorque_ = std::clamp(nm, 500.0f, 50000.0f);
}
void CarController::setMaximumBrakeTorque(float nm) {
    if (std::isfinite(nm)) maximumBrakeTorque_ = std::clamp(nm, 0.0f, 50000.0f);
}
void CarController::setGearShiftingThreshold(float share) {
    if (std::isfinite(share)) gearShiftingThreshold_ = std::clamp(share, 0.5f, 0.95f);
}
void CarController::setClutchThreshold(float inertia) {
    // The clutch rate divides by this value, so it must stay above zero.
    if (std::isfinite(inertia)) clutchThreshold_ = std::clamp(inertia, 0.1f, 0.9f);
}

void CarController::setSteeringHelperStrength(float value) {
    steeringHelper = true;
    steeringHelperLinearStrength = steeringHelperAngularStrength = std::clamp(finiteOr(value, 0.0f), 0.0f, 1.0f);
}

bool CarController::saveTuning() const {
    if (!tuningStorage) {
        Log::error("saveTuning: no tuning storage set");
        return false;
    }
    tuning().save(gameObject().name(), *tuningStorage);
    return true;
}

bool CarController::loadTuning() {
    if (!tuningStorage) {
        Log::error("loadTuning: no tuning storage set");
        return false;
    }
    // Starts from the current set-up, so whatever load() leaves untouched keeps its present value.
    CarTuning t = tuning();
    t.load(gameObject().name(), *tuningStorage);
    applyTuning(t);
    return true;
}

void CarController::resetTuningToFactory() {
    const CarSelection* selection = world().findObjectOfType<CarSelection>();
    const CarController* factory = selection ? selection->selectedCar() : nullptr;
    // The selected car's present tuning serves as the factory state. When this car is itself the
    // selected one, copying would change nothing, so its own starting set-up is used.
    if (factory && factory != this) {
        applyTuning(factory->tuning());
        return;
    }
    if (!factory)
        Log::warning("resetTuningToFactory: no selected car in a CarSelection; '" + gameObject().name() +
                     "' goes back to its own starting set-up");
    applyTuning(factoryTuning_);
}

// ---------------------------------------------------------------------------------------------
// Tyres

TyreFriction CarController::forwardFriction() { return TyreFriction{0.15f, 1.0f, 0.6f, 0.75f}; }

TyreFriction CarController::sidewaysFriction(bool rear) {
    if (!rear) return TyreFriction{0.2f, 1.0f, 0.6f, 0.85f};
    // The Drift preset changes the rear curve alone; the front tyres keep theirs, so the balance
    // between the axles shifts.
    if (handlingPreset == HandlingPreset::Drift) return TyreFriction{0.1f, 0.8f, 0.35f, 0.4f};
    return TyreFriction{0.12f, 1.05f, 0.5f, 0.9f};
}

// ---------------------------------------------------------------------------------------------
// Engine and gearbox

float CarController::gearRatio(int gear) const {
    const int gears = std::max(1, gearCount);
    if (gear <= 0 || gears == 1) return 1.0f;
    // Ratios fall by a constant factor from 1 in first to a third in top: with five gears, gear 2
    // is (1/3)^(2/4), about 0.58. Reverse uses first gear's ratio, and a single gear returns early
    // because gears - 1 would divide by zero.
    return std::pow(topGearRatioShare, static_cast<float>(std::min(gear, gears - 1)) / static_cast<float>(gears - 1));
}

float CarController::gearTopSpeed(int gear) const {
    const int gears = std::max(1, gearCount);
    const float topGear = maximumSpeed_ / msToKmh * redlineMargin;
    // Speed at full revs, in m/s: with a 180 km/h maximum, top gear reaches 50 * 1.1 = 55 and,
    // given several gears, first reaches a third of that, 18.3.
    return topGear * gearRatio(gears - 1) / gearRatio(gear);
}

void CarController::updateEngine(float dt, const CarInputs& in, float forwardSpeed, float drivenWheelSpeed) {
    // Reverse: brake held at a standstill; back to first when the throttle is pressed.
    if (gear_ >= 0 && in.brake > 0.1f && in.throttle < 0.1f && forwardSpeed < 0.5f) gear_ = -1;
    else if (gear_ < 0 && in.throttle > 0.1f && forwardSpeed > -0.5f) gear_ = 0;
    gear_ = std::clamp(gear_, -1, std::max(0, gearCount - 1));

    // In reverse the pedals swap: the brake drives and, in fixedUpdate(), the throttle brakes.
    const float throttle = gear_ < 0 ? in.brake : in.throttle;
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    const float wheelRevShare = std::fabs(drivenWheelSpeed) / gearTopSpeed(gear_);

    if (automaticGearbox && gear_ >= 0 && shiftTimer_ <= 0.0f) {
        // Up and down points lie well apart to stop hunting between gears. With a threshold of 0.8
        // and five gears, an upshift at 0.8 drops the revs to about 0.61, while going down waits
        // for less than 0.4.
        if (wheelRevShare > gearShiftingThreshold_ && gear_ < gearCount - 1 && throttle > 0.05f) {
            ++gear_;
            shiftTimer_ = shiftSeconds;
        } else if (gear_ > 0 && wheelRevShare * gearRatio(gear_ - 1) / gearRatio(gear_) < gearShiftingThreshold_ * 0.9f &&
                   wheelRevShare < gearShiftingThreshold_ * 0.5f) {
            // The test above also works out the revs in the lower gear and wants them under 90 %
            // of the upshift point. That matters with few gears: with two, a share of 0.3 would
            // become 0.9 and shift straight back up.
            --gear_;
            shiftTimer_ = shiftSeconds * 0.5f;
        }
    }

    // Clutch: out while shifting, biting back at a rate set by its inertia.
    const float clutchTarget = shiftTimer_ > 0.0f ? 0.0f : 1.0f;
    // A threshold of 0.1 makes the time constant 0.025 s, so a 0.02 s step closes 80 % of the gap;
    // 0.9 makes it 0.225 s and about 9 %. The clamp prevents overshoot on long steps.
    clutch_ += (clutchTarget - clutch_) * std::clamp(dt / (clutchThreshold_ * 0.25f), 0.0f, 1.0f);
    // With the clutch margin the clutch slips at low revs, so the engine stays off idle.
    float engagement = clutch_;
    // With an idle of 1000 rpm, wheels turning for 500 rpm give 500 / 2000, a quarter of clutch_.
    // This shapes the revs alone; drive torque uses clutch_ itself.
    if (clutchMargin) engagement *= std::clamp(wheelRevShare * maximumRpm / (2.0f * minimumRpm), 0.0f, 1.0f);
    const float freeRevs = minimumRpm + throttle * (maximumRpm - minimumRpm) * 0.6f;
    // Worked out again because gear_ may have changed since wheelRevShare was taken.
    const float wheelRpm = std::fabs(drivenWheelSpeed) / gearTopSpeed(gear_) * maximumRpm;
    engineRpm_ = std::max(minimumRpm, freeRevs + (wheelRpm - freeRevs) * engagement);
}

// ---------------------------------------------------------------------------------------------
// The physics step

void CarController::fixedUpdate() {
    const float dt = world().fixedDeltaTime();
    // Handled ahead of the early return, so a repair asked for while the car is kinematic still
    // takes effect.
    if (repairNow) {
        damage_ = 0.0f;
        repairNow = false;
    }
    RigidBody* rb = body();
    PhysicsWorld* physics = PhysicsWorld::of(world());
    const auto w = wheels();
    // Nothing below can run without a body, a physics world and a positive step, since forces are
    // divided by dt. The speed still follows the body's own velocity.
    if (!rb || !physics || rb->isKinematic() || dt <= 0.0f) {
        for (CarWheel* wheel : w)
            if (wheel) wheel->clearState();
        speedKmh_ = rb ? glm::length(rb->velocity()) * msToKmh : 0.0f;
        return;
    }

    const CarInputs in = effectiveInputs();
    const Transform& t = transform();
    const glm::vec3 up = t.up();
    const glm::vec3 forward = t.forward();
    const float mass = rb->mass();
    const float share = mass / 4.0f;
    const glm::vec3 gravity = physics->gravity();
    const float g = glm::length(gravity);
    const glm::vec3 velocity = rb->velocity();
    // Kept for onCollisionEnter(), which measures a hit against it.
    stepStartVelocity_ = velocity;

    // 1. Ground contacts, loads and slips.
    struct Contact {
        bool grounded = false;
        RaycastHit hit;
        glm::vec3 relativeVelocity{0.0f};
        float load = 0.0f;
    };
    std::array<Contact, 4> contact;
    auto tyreFrame = [&](int i, const glm::vec3& normal, glm::vec3& f, glm::vec3& s) {
        const float steer = i < 2 ? steerAngle_ : 0.0f;
        // A positive steer angle turns the heading to the right, and the cross product makes s
        // point right as well.
        const glm::vec3 heading = glm::angleAxis(glm::radians(steer), up) * forward;
        // Laying the heading on the ground plane keeps tyre forces along the surface on slopes.
        f = safeNormalize(onPlane(heading, normal), forward);
        s = glm::cross(normal, f);
    };
    auto measureSlips = [&](int i) {
        CarWheel& wheel = *w[i];
        Contact& c = contact[i];
        glm::vec3 f, s;
        tyreFrame(i, c.hit.normal, f, s);
        const float vLong = glm::dot(c.relativeVelocity, f);
        const float vLat = glm::dot(c.relativeVelocity, s);
        const float denominator = std::max(std::fabs(vLong), minimumSlipSpeed);
        wheel.hit_.forwardDir = f;
        wheel.hit_.sidewaysDir = s;
        // The angle is in radians and uses the size of vLong, so rolling straight backwards counts
        // as no side slip, not a half turn.
        wheel.hit_.sidewaysSlip = std::atan(vLat / denominator);
        // A tread speed of 12 m/s over ground passing at 10 gives 0.2, a locked wheel at that
        // speed -1.
        wheel.hit_.forwardSlip = (wheel.angularVelocity_ * wheel.radius - vLong) / denominator;
    };
    bool anyGrounded = false;
    for (int i = 0; i < 4; ++i) {
        CarWheel* wheel = w[i];
        if (!wheel) continue;
        Contact& c = contact[i];
        const float travel = wheel->suspensionDistance();
        const glm::vec3 mount = wheel->transform().position();
        // The ray runs from the mount down the car's own axis and reaches exactly as far as the
        // tread of a fully extended wheel.
        c.grounded = physics->raycast(mount, -up, travel + wheel->radius, c.hit, rb);
        wheel->grounded_ = c.grounded;
        if (!c.grounded) {
            wheel->hit_ = WheelHit{};
            wheel->compression_ = 0.0f;
            continue;
        }
        anyGrounded = true;
        // With 0.2 m of travel, a 0.35 m radius and a hit at 0.45 m, the spring is 0.1 m long and
        // compressed by 0.1 m. The lower clamp covers a wheel pressed in past its stop.
        const float length = std::clamp(c.hit.distance - wheel->radius, 0.0f, travel);
        const float compression = travel - length;
        glm::vec3 groundVelocity(0.0f);
        // Slips are measured against the ground's own motion, so a car carried along by a moving
        // body counts as at rest.
        if (c.hit.body) groundVelocity = c.hit.body->pointVelocity(c.hit.point);
        c.relativeVelocity = rb->pointVelocity(c.hit.point) - groundVelocity;
        const float compressionSpeed = -glm::dot(c.relativeVelocity, up);
        // At the target compression and with no vertical motion the spring and damper terms vanish
        // and the wheel carries exactly its quarter of the weight; sinking deeper or still moving
        // down adds load.
        const float load = share * g + wheel->springForce() * (compression - wheel->suspensionTarget() * travel) +
                           wheel->damperForce() * compressionSpeed;
        c.load = std::clamp(load, 0.0f, share * g * 6.0f);
        wheel->compression_ = compression;
        wheel->hit_.point = c.hit.point;
        wheel->hit_.normal = c.hit.normal;
        wheel->hit_.force = c.load;
        wheel->hit_.collider = c.hit.object;
        measureSlips(i);
    }

    // 2. Speed, then the hook (the game's drift sampling).
    speedKmh_ = glm::length(velocity) * msToKmh;
    // Runs once speedKmh_ and the slips are fresh and before driftAngle_ is read for steering, so
    // a change made by the hook counts in this step.
    if (afterSpeedUpdate) afterSpeedUpdate(*this);

    // 3. Steering: the player's input plus the counter-steering help.
    const float sensitivity = counterSteeringSensitivity ? finiteOr(counterSteeringSensitivity(), 1.0f) : 1.0f;
    const float counter = counterSteering ? driftAngle_ * sensitivity : 0.0f;
    // Counter-steer is added before the clamp, so it can cancel the player's input but not pass
    // full lock.
    steerInput_ = std::clamp(in.steer + counter, -1.0f, 1.0f);
    float steerLimit = maximumSteerAngle;
    // Lock changes with speed: for limits of 40 and 10 degrees, half of maximum speed gives 25.
    if (steeringSensitivity)
        steerLimit += (highSpeedSteerAngle - maximumSteerAngle) * std::clamp(speedKmh_ / maximumSpeed_, 0.0f, 1.0f);
    const float steerTarget = steerInput_ * steerLimit;
    const float steerStep = steeringSpeed * dt;
    // steeringSpeed is in degrees per second: at 100 and a 0.02 s step the tyres turn by at most 2
    // degrees.
    steerAngle_ += std::clamp(steerTarget - steerAngle_, -steerStep, steerStep);
    for (int i : {0, 1})
        if (w[i]) w[i]->steerAngle_ = steerAngle_;

    // 4. Engine and gearbox: the torque at the driven wheels.
    const float forwardSpeed = glm::dot(velocity, forward);
    const bool frontDriven = drivetrain_ != Drivetrain::RearWheel;
    const bool rearDriven = drivetrain_ != Drivetrain::FrontWheel;
    auto driven = [&](int i) { return i < 2 ? frontDriven : rearDriven; };
    float drivenSpeed = 0.0f;
    int drivenCount = 0;
    for (int i = 0; i < 4; ++i)
        if (w[i] && driven(i)) {
            drivenSpeed += w[i]->angularVelocity_ * w[i]->radius;
            ++drivenCount;
        }
    if (drivenCount > 0) drivenSpeed /= static_cast<float>(drivenCount);
    updateEngine(dt, in, forwardSpeed, drivenSpeed);

    const float throttle = gear_ < 0 ? in.brake : in.throttle;
    const float brakeInput = gear_ < 0 ? in.throttle : in.brake;
    nitroActive_ = nos && in.nitro && nitroReserve_ > 0.0f && gear_ >= 0 && throttle > 0.0f;
    nitroReserve_ = std::clamp(nitroReserve_ + (nitroActive_ ? -nitroBurnRate : nitroRefillRate) * dt, 0.0f, 1.0f);
    const float revShare = engineRpm_ / maximumRpm;
    const float boostTarget = turbo ? throttle * std::clamp(revShare, 0.0f, 1.0f) : 0.0f;
    turboBoost_ += (boostTarget - turboBoost_) * std::clamp(3.0f * dt, 0.0f, 1.0f);
    revLimiterActive_ = revLimiter && engineRpm_ >= maximumRpm * 0.98f;
    exhaustFlameActive_ = previewExhaustFlame || (exhaustFlame && ((shiftTimer_ > 0.0f && throttle > 0.5f) || nitroActive_));

    // Full damage halves the torque and full boost adds 30 %. Multiplying by the ratio gives first
    // gear the full pull and top gear of several a third of it.
    float driveTorque = throttle * maximumTorque_ * gearRatio(gear_) * torqueCurve(revShare) * clutch_ *
                        (1.0f - 0.5f * damage_) * (nitroActive_ ? nitroTorqueFactor : 1.0f) *
                        (1.0f + 0.3f * turboBoost_);
    // This cuts the engine's pull; the limiter at the end of the step acts on the body's speed
    // whatever drives it.
    if (revLimiterActive_ || speedKmh_ >= maximumSpeed_) driveTorque = 0.0f;
    if (gear_ < 0) driveTorque = -driveTorque;
    // Split evenly over the driven wheels present, so a missing one passes its share to the rest.
    const float wheelTorque = drivenCount > 0 ? driveTorque / static_cast<float>(drivenCount) : 0.0f;

    // 5. Tyres: wheel spin and slip solved in substeps, forces at the contact points.
    absActive_ = tcsActive_ = false;
    const TyreFriction longCurve = forwardFriction();
    const glm::vec3 centreOfMass = rb->worldCenterOfMass();
    glm::vec3 totalForce(0.0f);
    const float h = dt / static_cast<float>(tyreSubsteps);
    for (int i = 0; i < 4; ++i) {
        CarWheel* wheel = w[i];
        if (!wheel) continue;
        const bool rear = i >= 2;
        const float r = wheel->radius;
        // The factor 0.6 lies between a solid disc (0.5) and a thin ring (1). The floor keeps a
        // very light wheel from dividing by almost zero.
        const float inertia = std::max(0.05f, 0.6f * wheel->mass * r * r);
        const float driveT = driven(i) ? wheelTorque : 0.0f;
        float brakeT = brakeInput * maximumBrakeTorque_ + (rear ? in.handbrake * handbrakeTorque : 0.0f);
        // Holds the car still while it is being customised, since effectiveInputs() gives no brake
        // then.
        if (customizationMode_) brakeT = std::max(brakeT, maximumBrakeTorque_ + handbrakeTorque);
        Contact& c = contact[i];
        float& omega = wheel->angularVelocity_;
        if (!c.grounded) {
            // In the air the wheel spins up under the engine and stops under the brake.
            omega += dt * driveT / inertia;
            const float stop = dt * brakeT / inertia;
            omega = std::fabs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
            const float spinLimit = gearTopSpeed(std::max(gear_, 0)) * redlineMargin / r;
            // With no road to hold it back, drive torque would spin the wheel up without end.
            omega = std::clamp(omega, -spinLimit, spinLimit);
            continue;
        }
        measureSlips(i);  // the front tyres turned since the contacts were measured
        const TyreFriction sideCurve = sidewaysFriction(rear);
        const glm::vec3 f = wheel->hit_.forwardDir;
        const glm::vec3 s = wheel->hit_.sidewaysDir;
        const float vLong = glm::dot(c.relativeVelocity, f);
        const float vLat = glm::dot(c.relativeVelocity, s);
        const float denominator = std::max(std::fabs(vLong), minimumSlipSpeed);
        const float slipAngle = wheel->hit_.sidewaysSlip;
        const float load = c.load;
        float fx = 0.0f, fy = 0.0f, slipRatio = 0.0f;
        // Combined slip: both slips scaled by their curve's peak, so a spinning or locked
        // tyre loses side grip and a sliding one loses traction.
        auto forces = [&](float ratio, float& outX, float& outY) {
            // With sx = 3 and sy = 4, rho is 5: the curves are read at five times their peak slip,
            // and the forces are split 0.6 along and 0.8 across.
            const float sx = ratio / longCurve.extremumSlip;
            const float sy = slipAngle / sideCurve.extremumSlip;
            const float rho = std::hypot(sx, sy);
            outX = outY = 0.0f;
            // No slip in either direction means no force, and dividing by rho would give NaN.
            if (rho < 1e-6f) return;
            outX = load * longCurve.evaluate(rho * longCurve.extremumSlip) * sx / rho;
            outY = -load * sideCurve.evaluate(rho * sideCurve.extremumSlip) * sy / rho;
        };
        for (int k = 0; k < tyreSubsteps; ++k) {
            slipRatio = (omega * r - vLong) / denominator;
            float x, y;
            forces(slipRatio, x, y);
            float subDrive = driveT;
            float subBrake = brakeT;
            // Releases the brake for this substep once the wheel turns too slowly for the road;
            // below 1 m/s it may lock, so the car can come to rest.
            if (abs && subBrake > 0.0f && slipRatio < -longCurve.extremumSlip && std::fabs(vLong) > 1.0f) {
                subBrake = 0.0f;
                absActive_ = true;
            }
            // Equal signs of torque and slip mean the engine is spinning the wheel, in reverse as
            // well as forwards. The cut comes at 70 % of the peak slip, before the tyre passes its
            // best grip.
            if (tcs && subDrive * slipRatio > 0.0f && std::fabs(slipRatio) > longCurve.extremumSlip * 0.7f) {
                subDrive *= 0.3f;
                tcsActive_ = true;
            }
            // Implicit in the tyre's pull on the wheel (secant stiffness), so stiff tyres stay
            // stable at this step length.
            const float stiffness = std::fabs(slipRatio) > 1e-4f
                                        ? std::max(0.0f, x / slipRatio)
                                        : load * 2.0f * longCurve.extremumValue / longCurve.extremumSlip;
            // Slip changes by r / denominator for each unit of omega, so the tyre's reaction acts
            // like extra inertia on the wheel. Without this term omega could swing across the road
            // speed from one substep to the next.
            const float effectiveInertia = inertia + h * stiffness * r * r / denominator;
            const float free = omega + h * (subDrive - x * r) / effectiveInertia;
            const float stop = h * subBrake / effectiveInertia;
            // Set to exactly 0 when the brake can stop the wheel, which the standstill test after
            // the loop compares against.
            omega = std::fabs(free) <= stop ? 0.0f : free - std::copysign(stop, free);
            slipRatio = (omega * r - vLong) / denominator;
            // Forces are taken again at the new spin, and their mean over the substeps is what
            // reaches the body.
            forces(slipRatio, x, y);
            fx += x / tyreSubsteps;
            fy += y / tyreSubsteps;
        }
        // Near a standstill a tyre never pushes harder than it takes to stop the slide.
        const float lateralCap = share * std::fabs(vLat) / dt;
        fy = std::clamp(fy, -lateralCap, lateralCap);
        // Under drive this cap must not apply: at vLong = 0 it would be zero and the car could not
        // pull away.
        if (omega == 0.0f && driveT == 0.0f) {
            const float longCap = share * std::fabs(vLong) / dt;
            fx = std::clamp(fx, -longCap, longCap);
        }
        // Fades out below 1 m/s, so the resistance does not jump from one sign to the other around
        // rest.
        fx -= std::copysign(rollingResistance * load * std::min(1.0f, std::fabs(vLong)), vLong);
        wheel->hit_.forwardSlip = slipRatio;
        // The suspension pushes at the contact; the tyre forces act raised towards the centre
        // of mass (by 1 - rollInfluence), so cornering rolls the body without tipping it.
        const glm::vec3 tyreForce = f * fx + s * fy;
        // A rollInfluence of 1 applies the tyre force at the ground, 0 level with the centre of
        // mass, where it has no lever to roll the body.
        const glm::vec3 tyrePoint = c.hit.point + up * glm::dot(centreOfMass - c.hit.point, up) * (1.0f - rollInfluence);
        const glm::vec3 support = c.hit.normal * load;  // the ground pushes along its normal
        rb->addForceAtPosition(support, c.hit.point);
        rb->addForceAtPosition(tyreForce, tyrePoint);
        // The speed limiter below needs this sum to foresee the velocity at the end of the step.
        totalForce += tyreForce + support;
        if (c.hit.body && !c.hit.body->isKinematic())
            c.hit.body->addForceAtPosition(-(tyreForce + support), c.hit.point);
    }

    // 6. Air drag, aids, and the speed limiter.
    const glm::vec3 drag = -velocity * glm::length(velocity) * airDrag;
    rb->addForce(drag);
    totalForce += drag;
    applyStabilityAids(*rb, dt, forwardSpeed, steerAngle_, anyGrounded);

    if (anyGrounded) {
        // Read after applyStabilityAids(), which may have set a new velocity.
        const glm::vec3 predicted = rb->velocity() + (totalForce / mass + gravity) * dt;
        const glm::vec3 planar = onPlane(predicted, up);
        const float limit = maximumSpeed_ / msToKmh;
        const float planarSpeed = glm::length(planar);
        // Takes off exactly the excess within one step: 1 m/s over at 1200 kg and 0.02 s is 60000
        // N. Working in the car's own plane leaves motion along its up axis alone.
        if (planarSpeed > limit) rb->addForce(-planar / planarSpeed * (planarSpeed - limit) * mass / dt);
    }
}

void CarController::applyStabilityAids(RigidBody& rb, float dt, float forwardSpeed, float steerAngleDegrees,
                                       bool grounded) {
    espActive_ = false;
    if (!grounded) return;
    const auto w = wheels();
    float wheelbase = 2.5f;
    if (w[0] && w[2]) {
        const float front = transform().inverseTransformPoint(w[0]->transform().position()).z;
        const float rear = transform().inverseTransformPoint(w[2]->transform().position()).z;
        // Wheels missing or placed almost on top of each other keep the 2.5 m fallback, so the yaw
        // rate is not divided by a tiny number.
        if (front - rear > 0.5f) wheelbase = front - rear;
    }
    const glm::vec3 up = transform().up();
    const glm::vec3 velocity = rb.velocity();
    const float speedMs = glm::length(velocity);
    const float g = glm::length(PhysicsWorld::of(world())->gravity());
    // Yaw rate of a car rolling without side slip: 10 m/s, 10 degrees and 2.5 m give 10 * 0.176 /
    // 2.5, about 0.71 rad/s.
    float desiredYaw = forwardSpeed * std::tan(glm::radians(steerAngleDegrees)) / wheelbase;
    // Grip bounds the turn, since sideways acceleration is speed times yaw rate: 0.85 g at 30 m/s
    // allows about 0.28 rad/s.
    const float yawLimit = 0.85f * g / std::max(speedMs, 1.0f);
    desiredYaw = std::clamp(desiredYaw, -yawLimit, yawLimit);
    const float yaw = glm::dot(rb.angularVelocity(), up);

    if (esp && std::fabs(forwardSpeed) > 4.0f) {
        const float error = yaw - desiredYaw;
        if (std::fabs(error) > 0.05f) {
            rb.addTorque(-up * error * espStrength, ForceMode::Acceleration);
            espActive_ = true;
        }
    }
    if (steeringHelper && speedMs > 2.0f) {
        // Linear: turn the velocity a little towards the heading. Angular: pull the yaw rate
        // a little towards what the steering asks for.
        const glm::vec3 heading = transform().forward() * (forwardSpeed >= 0.0f ? 1.0f : -1.0f);
        const glm::vec3 planar = onPlane(velocity, up);
        const float planarSpeed = glm::length(planar);
        if (planarSpeed > 1e-3f) {
            const float linear = std::clamp(steeringHelperLinearStrength * 5.0f * dt, 0.0f, 1.0f);
            const glm::vec3 turned = safeNormalize(glm::mix(planar / planarSpeed, onPlane(heading, up), linear), heading);
            // planarSpeed is put back after the turn and the part along up is kept, so the helper
            // bends the path without adding or losing speed.
            rb.setVelocity(velocity - planar + turned * planarSpeed);
        }
        const float angular = std::clamp(steeringHelperAngularStrength * 5.0f * dt, 0.0f, 1.0f);
        // Adds along up alone, leaving pitch and roll rates as they are; at full strength and a
        // 0.02 s step a tenth of the error goes each time.
        rb.setAngularVelocity(rb.angularVelocity() + up * (desiredYaw - yaw) * angular);
    }
}

}  // namespace engine

#pragma once
// Steps that both of the car's contact handlers (the city's and the numbered levels') take.
#include "engine/core/Sequence.h"

namespace game {

/// A camera volume: the vehicle camera goes to its cinematic view for 4 s, then back to the
/// chase view (the camera is looked up again at the end, in case it changed meanwhile).
engine::Sequence cinematicShot();
/// Freezes the player's car where it is by making its rigid body kinematic.
void freezeSelectedCar();

}  // namespace game

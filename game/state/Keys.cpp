/*
 * Builds numbered store keys by joining fixed prefixes and numbers, so LevelPoint(3, 2) gives
 * "Level3Point2". Progress is saved under these exact strings, so a changed prefix would no longer
 * find earlier values.
 */
#include "game/state/Keys.h"

namespace game::keys {

std::string BoughtVehicle(int n) { return "BoughtVehicle" + std::to_string(n); }
std::string VehicleCarColor(int n) { return "VehicleCarColor" + std::to_string(n); }
std::string VehicleWheelsColor(int n) { return "VehicleWheelsColor" + std::to_string(n); }
std::string VehicleSmokeColor(int n) { return "VehicleSmokeColor" + std::to_string(n); }
std::string camber(int n) { return "camber" + std::to_string(n); }
std::string LevelPoint(int level, int point) {
    return "Level" + std::to_string(level) + "Point" + std::to_string(point);
}
std::string Video(int k) { return "Video" + std::to_string(k); }

}  // namespace game::keys

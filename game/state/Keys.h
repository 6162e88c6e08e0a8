#pragma once
// Every key the game keeps in the progress store, spelt exactly as stored (the irregular
// capitals are the stored names). Flags are ints: 1 set, 0 or absent not set.
#include <string>
#include <string_view>

namespace game::keys {

// Currency and score (ints).
inline constexpr std::string_view GameScore = "GameScore";  // cash balance
inline constexpr std::string_view Diamonds = "Diamonds";    // diamond balance
inline constexpr std::string_view Best = "Best";            // running sum of banked totals

// Numbered levels (ints).
inline constexpr std::string_view C_Level = "C_Level";        // level being played, 1-based
inline constexpr std::string_view T_Levels = "T_Levels";      // unlocked levels; readers pass 1
inline constexpr int T_LevelsDefault = 1;
inline constexpr std::string_view tenthlevel = "tenthlevel";  // flag: last-level bonus paid

// City task bonuses (flags).
inline constexpr std::string_view FirstParkour = "FirstParkour";
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view Firstdrift = "Firstdrift";
inline constexpr std::string_view Firststunt = "Firststunt";
inline constexpr std::string_view thirdParkour = "thirdParkour";
inline constexpr std::string_view thirdTime = "thirdTime";
inline constexpr std::string_view thirddrift = "thirddrift";
inline constexpr std::string_view thirdstunt = "thirdstunt";

// One-time bonuses (flags).
inline constexpr std::string_view cashup = "cashup";
inline constexpr std::string_view diamondup = "diamondup";
inline constexpr std::string_view welcomeReward = "welcomeReward";
inline constexpr std::string_view NewCar = "NewCar";

// Settings and first-start state.
inline constexpr std::string_view freefirst = "freefirst";              // flag
inline constexpr std::string_view MusicActive = "MusicActive";          // int, 1 = on
inline constexpr std::string_view AudioActive = "AudioActive";          // int, 1 = on
inline constexpr std::string_view VibrationActive = "VibrationActive";  // int, 0 = on, 1 = off
inline constexpr std::string_view QualitySettings = "QualitySettings";  // int, 1-based; 0 = unset
inline constexpr std::string_view Sensitivity = "Sensitivity";          // float; 0 = unset
inline constexpr std::string_view ControlMode = "ControlMode";          // string "Buttons"/"Accel"
inline constexpr std::string_view g = "g";                              // flag: privacy shown
inline constexpr std::string_view AlreadyRated = "AlreadyRated";        // flag
inline constexpr std::string_view RateCont = "RateCont";                // int: main-menu starts

// Garage (ints).
inline constexpr std::string_view CurrentVehicle = "CurrentVehicle";
inline constexpr std::string_view CurrentLevelNumber = "CurrentLevelNumber";
inline constexpr std::string_view CurrentLevelUnlocked = "CurrentLevelUnlocked";

// Video-reward store.
inline constexpr std::string_view videosReward = "videosReward";  // flag: counters initialised

/// Keys made of a prefix and the decimal form of a number (no leading zeros, no separator).
/// "BoughtVehicle" + n: flag, car n is owned.
std::string BoughtVehicle(int n);
/// "VehicleCarColor" + n, "VehicleWheelsColor" + n, "VehicleSmokeColor" + n: colour strings.
std::string VehicleCarColor(int n);
std::string VehicleWheelsColor(int n);
std::string VehicleSmokeColor(int n);
/// "camber" + n: int, front-wheel camber of car n in whole degrees.
std::string camber(int n);
/// "Level" + level + "Point" + point: int, stars earned at that point of the level.
std::string LevelPoint(int level, int point);
/// "Video" + k (k from 1 to 7): int, videos still to watch before store offer k pays.
std::string Video(int k);

}  // namespace game::keys

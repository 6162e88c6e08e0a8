#pragma once
// The platform services' configurations as JSON text, so a replay starts them as the recorded
// run had them (the window closes interstitials by hand, a test may have set fills or sign-in).
#include <string>
#include <string_view>

#include "engine/ads/AdServiceConfig.h"
#include "engine/gameservices/GameServicesConfig.h"

namespace engine {

std::string toJson(const AdServiceConfig& config);
std::string toJson(const GameServicesConfig& config);
/// Reads toJson's text back over config; false with the reason when it does not read.
bool fromJson(std::string_view text, AdServiceConfig& config, std::string& error);
bool fromJson(std::string_view text, GameServicesConfig& config, std::string& error);

}  // namespace engine

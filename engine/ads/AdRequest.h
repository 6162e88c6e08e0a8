#pragma once
// The targeting details a game sends with each ad network load. The local service records the
// last one so tests and the automation driver can read what was asked for.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::string> testDevices{};
    std::vector<std::string> keywords{};
    /// The network's gender code (0 unknown, 1 male, 2 female).
    int gender = 0;
    std::optional<std::chrono::year_month_day> birthday{};
    bool childDirected = false;
    std::map<std::string, std::string> extras{};

    bool operator==(const AdRequest&) const = default;
};

}  // namespace engine

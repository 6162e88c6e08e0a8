/*
 * Turns the ad and game service configurations into one-line JSON and back, so that a replay can
 * carry them in its header. Each toJson has a matching fromJson, and the key names and the words
 * for enum values must agree between the two. Both directions share a helper: dump for writing,
 * and read for turning JSON exceptions into an error text.
 */
#include "engine/replay/ServiceConfigJson.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Compact output escapes newlines inside strings, so the result fits on a single replay line.
// Invalid UTF-8 is replaced instead of throwing.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Malformed text, a missing key (from at) and a value of the wrong type (from get) all throw
// Json::exception and end up as false. Fields that fill had set before the throw keep their new
// values, so a caller should not use the configuration after a failure.
template <class Read>
bool read(std::string_view text, std::string& error, Read&& fill) {
    try {
        fill(Json::parse(text));
        return true;
    } catch (const Json::exception& e) {
        error = std::string("a service configuration does not read: ") + e.what();
        return false;
    }
}

}  // namespace

std::string toJson(const AdServiceConfig& c) {
    return dump(Json{{"interstitialFills", c.interstitialFills},
                     {"videoFills", c.videoFills},
                     {"fillRate", c.fillRate ? Json(*c.fillRate) : Json()},
                     {"seed", c.seed},
                     {"loadSeconds", c.loadSeconds},
                     {"interstitialSeconds", c.interstitialSeconds},
                     {"videoSeconds", c.videoSeconds},
                     {"watch", c.watch == WatchOutcome::WatchToEnd ? "end" : "close"},
                     {"closeAfterSeconds", c.closeAfterSeconds},
                     {"retrySeconds", c.retrySeconds},
                     {"advertiserId", c.advertiserId},
                     {"rewardType", c.reward.type},
                     {"rewardAmount", c.reward.amount}});
}

std::string toJson(const GameServicesConfig& c) {
    // A value that is neither Succeed nor Fail is written as "ask", and fromJson reads it back by
    // the same rule.
    const char* signIn = c.signIn == SignInOutcome::Succeed ? "succeed" : c.signIn == SignInOutcome::Fail ? "fail" : "ask";
    return dump(Json{{"signIn", signIn},
                     {"responseSeconds", c.responseSeconds},
                     {"playerId", c.playerId},
                     {"playerName", c.playerName},
                     {"leaderboardTitles", c.leaderboardTitles}});
}

bool fromJson(std::string_view text, AdServiceConfig& c, std::string& error) {
    return read(text, error, [&c](const Json& j) {
        c.interstitialFills = j.at("interstitialFills").get<bool>();
        c.videoFills = j.at("videoFills").get<bool>();
        // A null stands for no fill rate, which keeps it apart from a rate of 0. The key itself
        // must still be present.
        c.fillRate = j.at("fillRate").is_null() ? std::nullopt : std::optional<double>(j.at("fillRate").get<double>());
        c.seed = j.at("seed").get<std::uint32_t>();
        c.loadSeconds = j.at("loadSeconds").get<float>();
        c.interstitialSeconds = j.at("interstitialSeconds").get<float>();
        c.videoSeconds = j.at("videoSeconds").get<float>();
        // Any word other than "end" is read as CloseEarly and is not an error.
        c.watch = j.at("watch").get<std::string>() == "end" ? WatchOutcome::WatchToEnd : WatchOutcome::CloseEarly;
        c.closeAfterSeconds = j.at("closeAfterSeconds").get<float>();
        c.retrySeconds = j.at("retrySeconds").get<float>();
        c.advertiserId = j.at("advertiserId").get<std::string>();
        c.reward.type = j.at("rewardType").get<std::string>();
        c.reward.amount = j.at("rewardAmount").get<double>();
    });
}

bool fromJson(std::string_view text, GameServicesConfig& c, std::string& error) {
    return read(text, error, [&c](const Json& j) {
        const std::string signIn = j.at("signIn").get<std::string>();
        // An unknown word falls through to Ask, so a misspelt "succeed" would not be reported.
        c.signIn = signIn == "succeed" ? SignInOutcome::Succeed : signIn == "fail" ? SignInOutcome::Fail : SignInOutcome::Ask;
        c.responseSeconds = j.at("responseSeconds").get<float>();
        c.playerId = j.at("playerId").get<std::string>();
        c.playerName = j.at("playerName").get<std::string>();
        c.leaderboardTitles = j.at("leaderboardTitles").get<std::map<std::string, std::string>>();
    });
}

}  // namespace engine

/*
 * Loads the settings from a JSON file and gives the running game access to one installed set. load
 * starts from empty settings and lets Reader overwrite each field whose value is present and of
 * the right type, so one bad entry doesn't stop the rest. install only stores a pointer, which
 * current then follows.
 */
#include "engine/ads/BuildSettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Keeps a reference to the parsed document, so the document must outlive the reader. Faults are
// logged and leave the output untouched.
class Reader {
public:
    Reader(const json& root, std::string file) : root_(root), file_(std::move(file)) {}

    void text(const char* pointer, std::string& out) const {
        const json* value = find(pointer);
        if (!value) return;
        // The type is checked first because get would throw on a mismatch.
        if (!value->is_string()) {
            complain(pointer, "is not a string");
            return;
        }
        out = value->get<std::string>();
    }

    void texts(const char* pointer, std::vector<std::string>& out) const {
        const json* value = find(pointer);
        if (!value) return;
        // One entry that isn't a string rejects the whole list, while an empty list is accepted.
        if (!value->is_array() || !std::all_of(value->begin(), value->end(), [](const json& v) { return v.is_string(); })) {
            complain(pointer, "is not a list of strings");
            return;
        }
        out = value->get<std::vector<std::string>>();
    }

private:
    const json* find(const char* pointer) const {
        json::json_pointer path(pointer);
        // Looking before at() turns a missing key, or a missing parent such as /storeLinks, into a
        // log line instead of an exception.
        if (!root_.contains(path)) {
            complain(pointer, "is missing");
            return nullptr;
        }
        return &root_.at(path);
    }

    void complain(const char* pointer, const char* fault) const {
        Log::error("Settings " + file_ + ": " + pointer + " " + fault + "; using an empty value");
    }

    const json& root_;
    std::string file_;
};

}  // namespace

BuildSettings BuildSettings::load(const std::filesystem::path& file) {
    BuildSettings settings;
    std::ifstream in(file);
    if (!in) {
        Log::error("Settings " + file.string() + ": cannot be read; every identifier is empty");
        return settings;
    }
    // The false argument turns parse exceptions off; invalid text gives a discarded value, tested
    // next.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::error("Settings " + file.string() + ": not a JSON object; every identifier is empty");
        return settings;
    }
    Reader read(root, file.string());
    read.text("/applicationId", settings.applicationId);
    read.text("/privacyPolicyUrl", settings.privacyPolicyUrl);
    read.text("/storeLinks/gamePagePrefix", settings.storeLinks.gamePagePrefix);
    read.text("/storeLinks/moreGames", settings.storeLinks.moreGames);
    read.text("/adNetwork/applicationId", settings.adNetwork.applicationId);
    read.text("/adNetwork/interstitialAdUnitId", settings.adNetwork.interstitialAdUnitId);
    read.text("/adNetwork/rewardedVideoAdUnitId", settings.adNetwork.rewardedVideoAdUnitId);
    read.texts("/adNetwork/testDevices", settings.adNetwork.testDevices);
    read.text("/adMediation/applicationKey", settings.adMediation.applicationKey);
    read.text("/gameServices/leaderboardId", settings.gameServices.leaderboardId);
    read.text("/gameServices/firstSignInAchievementId", settings.gameServices.firstSignInAchievementId);
    return settings;
}

namespace {
// Not owned: nothing here copies or deletes the settings it points to.
const BuildSettings* installedSettings = nullptr;
}  // namespace

void BuildSettings::install(const BuildSettings* settings) { installedSettings = settings; }

const BuildSettings& BuildSettings::current() {
    if (installedSettings) return *installedSettings;
    // Static, so the returned reference stays valid after the call. The warning below repeats on
    // every call made with nothing installed.
    static const BuildSettings empty{};
    Log::warning("no build settings installed; the service identifiers read empty");
    return empty;
}

}  // namespace engine

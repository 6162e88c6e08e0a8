#pragma once
// The identifiers and keys the game passes to the phone services and the store links, read
// from settings/settings.json. None of them is written in code.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct BuildSettings {
    struct AdNetwork {
        std::string applicationId;
        std::string interstitialAdUnitId;
        std::string rewardedVideoAdUnitId;
        std::vector<std::string> testDevices;
    };
    struct AdMediation {
        std::string applicationKey;
    };
    struct GameServices {
        std::string leaderboardId;
        std::string firstSignInAchievementId;
    };

    /// The platform store's links: the game's own page is gamePagePrefix followed by the
    /// application identifier; moreGames searches for the maker's other games.
    struct StoreLinks {
        std::string gamePagePrefix;
        std::string moreGames;
    };

    std::string applicationId;
    std::string privacyPolicyUrl;
    StoreLinks storeLinks;
    AdNetwork adNetwork;
    AdMediation adMediation;
    GameServices gameServices;

    /// Reads the settings file. A file that is missing or is not valid JSON logs one error line
    /// and gives every setting empty; a setting that is missing or of the wrong type logs one
    /// line naming it and stays empty while the others are read.
    static BuildSettings load(const std::filesystem::path& file);

    /// The settings the running game uses: installed by the runtime, or by a test (owned by
    /// the caller, alive while installed; nullptr uninstalls). With none installed: empty
    /// settings after one log line, so services refuse to start instead of using made-up ids.
    static const BuildSettings& current();
    static void install(const BuildSettings* settings);
};

}  // namespace engine

// Reading the identifiers file: the shipped file is complete, and faulty files or fields leave
// empty values with a log line instead of failing.
#include "engine/ads/BuildSettings.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test writes to its own path in the temp directory. The running test's name goes into it,
// which works because the test info is already set when the fixture is constructed, so two tests
// of this suite running at once do not overwrite each other's file.
class BuildSettingsFile : public ::testing::Test {
protected:
    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // caller gets the path of a complete file. A second call in the same test truncates the first
    // text.
    fs::path write(const std::string& text) {
        std::ofstream(path_) << text;
        return path_;
    }
    // Removing a path that does not exist is not an error here, so a test need not have written
    // anything.
    void TearDown() override { fs::remove(path_); }

private:
    fs::path path_ = fs::temp_directory_path() /
                     ("kerbside-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
};

TEST(BuildSettings, ShippedFileGivesEverySetting) {
    LogCapture log;
    BuildSettings s = BuildSettings::load(fs::path(KERBSIDE_SOURCE_DIR) / "settings" / "settings.json");
    EXPECT_TRUE(log.lines().empty());
    for (const std::string* value : {&s.applicationId, &s.privacyPolicyUrl, &s.storeLinks.gamePagePrefix,
                                     &s.storeLinks.moreGames, &s.adNetwork.applicationId,
                                     &s.adNetwork.interstitialAdUnitId, &s.adNetwork.rewardedVideoAdUnitId,
                                     &s.adMediation.applicationKey, &s.gameServices.leaderboardId,
                                     &s.gameServices.firstSignInAchievementId}) {
        EXPECT_FALSE(value->empty());
    }
    EXPECT_EQ(s.adNetwork.testDevices.size(), 2u);
    EXPECT_EQ(s.adNetwork.testDevices.front(), "SIMULATOR");
    const std::string& key = s.adMediation.applicationKey;
    EXPECT_EQ(key.size(), 8u);
    // The parameter is unsigned char because isxdigit is undefined for negative values, which a
    // plain char may hold.
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }));
    EXPECT_EQ(s.gameServices.firstSignInAchievementId.size(), 18u);
}

TEST_F(BuildSettingsFile, UnreadableOrMalformedFileLogsOneLineAndLeavesEverythingEmpty) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // nullopt: no file at all
    };
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"not json", "{ \"applicationId\": "}, Case{"not an object", "[1, 2]"}}) {
        SCOPED_TRACE(c.name);
        // The "missing" case has no text, so it loads a path that is not written here.
        fs::path file = c.text ? write(*c.text) : fs::temp_directory_path() / "kerbside-no-such-settings.json";
        LogCapture log;
        BuildSettings s = BuildSettings::load(file);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(file.string()));
        EXPECT_TRUE(s.applicationId.empty());
        EXPECT_TRUE(s.adNetwork.testDevices.empty());
    }
}

TEST_F(BuildSettingsFile, FaultyFieldIsNamedAndLeftEmptyWhileTheOthersAreRead) {
    LogCapture log;
    // Each field fails differently. One number in testDevices empties the whole list, so
    // "SIMULATOR" is not kept. adMediation is a string instead of an object, so the key expected
    // inside it counts as missing, not as the wrong type. gameServices is absent altogether.
    BuildSettings s = BuildSettings::load(write(R"({
        "applicationId": "com.example.game",
        "adNetwork": { "applicationId": 42, "testDevices": ["SIMULATOR", 7] },
        "adMediation": "8f3a2c1d"
    })"));
    EXPECT_EQ(s.applicationId, "com.example.game");
    EXPECT_TRUE(s.adNetwork.applicationId.empty());
    EXPECT_TRUE(s.adNetwork.testDevices.empty());
    EXPECT_TRUE(s.adMediation.applicationKey.empty());
    EXPECT_TRUE(log.contains("/adNetwork/applicationId is not a string"));
    EXPECT_TRUE(log.contains("/adNetwork/testDevices is not a list of strings"));
    EXPECT_TRUE(log.contains("/adMediation/applicationKey is missing"));
    EXPECT_TRUE(log.contains("/gameServices/leaderboardId is missing"));
}

}  // namespace
}  // namespace engine

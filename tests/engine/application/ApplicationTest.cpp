// Application services: quality level, quit, opening addresses, reachability, identifier.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "engine/application/Application.h"
#include "engine/application/SystemOpener.h"
#include "tests/support/TempDir.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Application keeps its state in static members, so it is reset on both sides of each test:
// before, to start from the defaults whatever ran earlier, and after, to leave nothing to tests
// outside this fixture.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::reset(); }
    void TearDown() override { Application::reset(); }
};

TEST_F(ApplicationTest, OnlyWebAndStoreAddressesAreOpened) {
    std::vector<std::string> handed;
    // The opener only records what it is given, so its list can be compared with the one
    // Application keeps itself.
    Application::setUrlOpener([&handed](const std::string& address) { handed.push_back(address); });
    const char* accepted[] = {
        "https://example.com/privacy",
        "http://example.com",
        "HTTPS://Example.com?x=1",
        "market://details?id=com.brambleworks.kerbside",
        "market://search?q=Brambleworks+Games",
    };
    // The refusals cover other schemes, no scheme at all, missing slashes, an empty host, a space,
    // a control character and a market address with nothing after the colon.
    const char* refused[] = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "intent://scan#Intent;end",
        "example.com",
        "https://",
        "http:example.com",
        "https:///path",
        "https://exa mple.com",
        "https://example.com/\n; rm -rf ~",
        "market:",
    };
    for (const char* address : accepted) EXPECT_TRUE(Application::openUrl(address)) << address;
    // The capture starts after the accepted addresses, so the count below belongs to the refused
    // ones alone.
    LogCapture log;
    for (const char* address : refused) EXPECT_FALSE(Application::openUrl(address)) << address;
    EXPECT_EQ(log.count("refused to open"), static_cast<int>(std::size(refused))) << "every refusal is logged";
    // The newline is replaced by one question mark and the rest of the address is logged
    // unchanged.
    EXPECT_TRUE(log.contains("refused to open 'https://example.com/?; rm -rf ~'")) << "control characters are not logged raw";
    EXPECT_EQ(Application::openedAddresses(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(handed, Application::openedAddresses()) << "only accepted addresses reach the opener";
}

TEST_F(ApplicationTest, QualityLevelIsClampedToZeroToFive) {
    EXPECT_EQ(Application::qualityLevel(), Application::defaultQualityLevel);
    const int cases[][2] = {{0, 0}, {5, 5}, {3, 3}, {-1, 0}, {6, 5}, {1000, 5}};
    for (const auto& [set, want] : cases) {
        // A capture per case keeps the lines of one level from satisfying the check of the next.
        // For 6 the level becomes 5 and a range message is due; for 5 nothing is clamped, so there
        // must be none.
        LogCapture log;
        Application::setQualityLevel(set);
        EXPECT_EQ(Application::qualityLevel(), want) << set;
        EXPECT_EQ(log.contains("out of range"), set != want) << set;
        EXPECT_TRUE(log.contains("quality level " + std::to_string(want) + ": shadows")) << "applied and logged";
    }
}

TEST_F(ApplicationTest, EveryQualityLevelAsksTheRendererForAtLeastAsMuchAsTheOneBelow) {
    EXPECT_FALSE(Application::qualityProfile(0).shadows());
    EXPECT_TRUE(Application::qualityProfile(Application::maxQualityLevel).shadows());
    // The loop starts at 1 because each level is compared with the one below. Shadow map size and
    // antialiasing may stay equal between neighbours, but the draw distance must grow at each
    // step.
    for (int level = 1; level <= Application::maxQualityLevel; ++level) {
        const QualityProfile lower = Application::qualityProfile(level - 1), profile = Application::qualityProfile(level);
        EXPECT_GE(profile.shadowMapSize, lower.shadowMapSize) << level;
        EXPECT_GE(profile.antialiasing, lower.antialiasing) << level;
        EXPECT_GT(profile.drawDistance, lower.drawDistance) << level;
        EXPECT_EQ(profile.colorCorrection, level == Application::maxQualityLevel) << "colour correction only at the best";
    }
    // Without an argument, qualityProfile answers for the level currently set.
    Application::setQualityLevel(1);
    EXPECT_EQ(Application::qualityProfile().drawDistance, Application::qualityProfile(1).drawDistance);
}

TEST_F(ApplicationTest, SettingsAndQuitRequestReadBackAndReset) {
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(Application::identifier().empty());
    Application::quit();
    Application::setInternetReachability(NetworkReachability::NotReachable);
    Application::setIdentifier("com.example.other");
    // This leaves one entry in the opened list, so finding it empty after the reset proves
    // something.
    Application::openUrl("https://example.com");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::identifier(), "com.example.other");
    Application::reset();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_TRUE(Application::openedAddresses().empty());
}

}  // namespace

namespace {

// A small script takes the place of the opener program. It writes its argument count and its first
// argument on separate lines, so an address that had been split or expanded on the way would show
// up in either.
TEST(SystemOpener, HandsTheAddressOverAsOneArgumentWithNoShellInBetween) {
    kerbside::test::TempDir dir;
    const auto script = dir / "opener";
    const auto out = dir / "args";
    {
        // The inner scope closes the stream before the script is started. Linux refuses to execute
        // a file that is still open for writing, and buffered text might not be on disk yet.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Accepted by openUrl (no spaces), yet full of what a shell would run.
    const std::string address = "https://example.com/?a=1;touch${IFS}" + (dir / "ran").string() + "&b=$(id)`id`|x";
    ASSERT_TRUE(Application::openUrl(address));
    const pid_t pid = spawnOpener(script.string(), address);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The script's output is complete only once it has exited, so the wait comes before the read.
    // It also reaps the child process.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(out);
    std::string count, received;
    std::getline(in, count);
    std::getline(in, received);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(received, address);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
    // This test has no fixture, so it clears the address that openUrl recorded in the shared state
    // itself.
    Application::reset();
}

TEST(SystemOpener, AProgramThatCannotStartIsLogged) {
    std::vector<std::string> errors;
    // The sink stores a copy of each error, since a string_view need not outlive the call. It
    // refers to the local vector and is therefore removed before the vector goes out of scope.
    const int sink = Log::addSink([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // The failed start is known by the time the call returns: the result is -1 instead of a
    // process id, and the error is already logged.
    EXPECT_EQ(spawnOpener("kerbside-no-such-opener", "https://example.com"), -1);
    Log::removeSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("kerbside-no-such-opener"), std::string::npos);
}

}  // namespace

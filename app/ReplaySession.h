#pragma once
// `kerbside replay FILE`: the recorded run played again on a fresh, temporary progress store
// (the player's own is never touched), with the recorded seed, frame time, start scene and
// service configurations, the recorded events fed at their frames, and with --check the
// state compared at every recorded checkpoint.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AutomationDriver.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"

namespace app {

class GameRuntime;

/// The temporary folder a replay keeps its progress store in: <temp>/kerbside-replay-XXXXXX.
inline constexpr std::string_view replayFolderPrefix = "kerbside-replay";

class ReplaySession {
public:
    /// The options a replay runs with: base's, with the file's seed, frame time and start
    /// scene and the store in dataDir.
    static Options replayOptions(const Options& base, const engine::ReplayHeader& header, const std::filesystem::path& dataDir);

    /// Attach to the game built with replayOptions, before game.start().
    ReplaySession(GameRuntime& game, const engine::ReplayFile& file, bool check);
    ~ReplaySession();

    /// Restores the store and the services' configurations and starts the recorded scene;
    /// false with the reason in error.
    bool start(std::string& error);
    /// Feeds the next frame's events and runs it; false with the reason when an event does not
    /// read. Does nothing once the recorded run has ended.
    bool frame(std::string& error);
    /// Feeds the next frame's events only (for a loop that runs the frame itself).
    bool feed(std::string& error) { return player_.feedNextFrame(error); }
    bool finished() const { return player_.finished(); }
    bool checking() const { return check_; }
    const engine::ReplayPlayer& player() const { return player_; }
    /// The one-line outcome: a summary, or the first mismatch.
    std::string summary() const;

private:
    GameRuntime& game_;
    const engine::ReplayFile& file_;
    engine::LogCapture log_;
    AutomationDriver driver_;
    engine::ReplayPlayer player_;
    bool check_;
};

/// Reads a replay file to play in folder; nothing, with the one-line reason printed on err,
/// when it does not read (or there is no folder).
std::optional<engine::ReplayFile> readReplay(const std::filesystem::path& file, const engine::TemporaryFolder& folder, std::ostream& err);
/// Prints a played replay's outcome (error: why it stopped early, or empty) and returns the exit
/// code: 0 played and every check matched, 1 otherwise.
int reportReplay(const ReplaySession& session, const std::string& error, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err);

/// Plays a replay file to its end: the process's exit code (0: played, and with check every
/// checkpoint matched; 1: the file or a check failed), the outcome printed on out / err.
int runReplay(const Options& base, const std::filesystem::path& file, bool check, std::ostream& out, std::ostream& err);

}  // namespace app

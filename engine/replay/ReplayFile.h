#pragma once
// A recorded run as a text file, one record a line (docs/replay.md describes every line):
//
//   kerbside-replay 1             the format and its version
//   game 0.9.0                    the game version that recorded it
//   seed 5 / frame-time 0.016666668 / scene City
//   prefs ["GameScore","int",1000]      the starting progress store, one entry a line
//   service network {...}         the starting configuration of each platform service
//   events
//   12 axis throttle 1            frame number, then an event as it passed engine::InputGate
//   95 outcome ad mediation video rewarded     what a stand-in reported during that frame
//   60 check 9f3a0c...            every 60 frames: the state hash, then what changed since the
//   60 scene City                 previous check (scene, stored entries, bodies)
//   60 prefs ["GameScore","int",1300]
//   60 body 1 0.5 2 0 0 0 1 0 0 0 0 0 0 City/Car#0
//   end 600 5e2b...               the last frame and a checksum of every byte before this line
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/replay/Checkpoint.h"

namespace engine {

struct ReplayHeader {
    static constexpr int formatVersion = 1;

    std::string gameVersion;
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string scene;                             // the start scene's name
    std::vector<PrefsEntry> store;                 // the progress store when the run started
    std::map<std::string, std::string> services;   // service name -> its configuration (JSON)
};

struct ReplayEvent {
    std::uint64_t frame = 0;  // fed just before this frame runs
    std::string words;        // as InputGate::feed reads them
    std::size_t line = 0;     // where the file has it, for messages
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayEvent> events;   // in frame order
    std::vector<ReplayEvent> outcomes;  // what the stand-ins reported, at the frame they did
    std::vector<Checkpoint> checks;    // whole states, in frame order
    std::uint64_t endFrame = 0;

    /// Reads a replay; nothing, with one line naming what is wrong and where, when the text is
    /// no replay of this format, is cut short or was changed after it was written.
    /// gameVersion: this build's; a replay another version recorded is refused.
    static std::optional<ReplayFile> parse(std::string_view text, std::string_view gameVersion, std::string& error);
    static std::optional<ReplayFile> load(const std::filesystem::path& file, std::string_view gameVersion, std::string& error);
};

/// Writes a replay as the run goes: the header at once, then events and checks, then the end.
class ReplayWriter {
public:
    /// Opens the file and writes the header; check ok() / problem().
    ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header);
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    void event(std::uint64_t frame, const std::string& words);
    void outcome(std::uint64_t frame, const std::string& words);
    /// Writes the check with what changed since the previous one.
    void check(const Checkpoint& now);
    /// Writes the end line; nothing more is written after it.
    void end(std::uint64_t lastFrame);

private:
    void line(const std::string& text);

    std::ofstream out_;
    std::string problem_;
    std::uint64_t checksum_;
    Checkpoint previous_;
    bool ended_ = false;
};

}  // namespace engine

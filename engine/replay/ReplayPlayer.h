#pragma once
// Plays a recorded run back: restores its store, feeds its events through engine::InputGate
// just before the frames they were recorded for, and (when checking) compares the state with
// each recorded checkpoint at the end of that frame's timed work, and each outcome the
// stand-ins report with the recorded one. Live input is turned away
// while it plays.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/System.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class World;
class PrefsStore;

class ReplayPlayer final : public System {
public:
    /// Starts replaying: live input is turned away from now on. check: compare checkpoints.
    ReplayPlayer(World& world, const PrefsStore& store, const ReplayFile& file, bool check);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Empties the store and writes the recorded starting entries into it.
    static bool restoreStore(const ReplayHeader& header, PrefsStore& store, std::string& error);

    /// Feeds the events recorded for the next frame; false, with the line and reason in error,
    /// when one cannot be fed.
    bool feedNextFrame(std::string& error);
    /// Whether the recorded run's last frame has run.
    bool finished() const;
    /// The first checkpoint that differed: "frame N: what differs".
    const std::optional<std::string>& mismatch() const { return mismatch_; }
    int checksPassed() const { return checksPassed_; }
    const ReplayFile& file() const { return file_; }

    void frameEnd(float dt) override;

private:
    /// A replayed outcome against the next recorded one.
    void compareOutcome(const std::string& words);

    World& world_;
    const PrefsStore& store_;
    const ReplayFile& file_;
    bool check_;
    std::size_t nextEvent_ = 0;
    std::size_t nextCheck_ = 0;
    std::size_t nextOutcome_ = 0;
    int checksPassed_ = 0;
    std::optional<std::string> mismatch_;
};

}  // namespace engine

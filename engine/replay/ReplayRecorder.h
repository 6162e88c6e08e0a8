#pragma once
// Records a run: every event that passes engine::InputGate, at the frame it is fed before, and
// a checkpoint of the state every Checkpoint::checkpointFrames frames (taken at the end of the
// frame's timed work, where the replay takes its own).
#include <filesystem>
#include <string>

#include "engine/core/System.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class World;
class PrefsStore;

class ReplayRecorder final : public System {
public:
    /// Writes the header and starts recording; the store given is the one the run plays on.
    ReplayRecorder(World& world, const PrefsStore& store, const std::filesystem::path& file, const ReplayHeader& header);
    /// Ends the recording (finish) if nothing else has.
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool ok() const { return writer_.ok(); }
    const std::string& problem() const { return writer_.problem(); }
    /// Writes the end line and lets input pass unrecorded again.
    void finish();

    void frameEnd(float dt) override;

private:
    World& world_;
    const PrefsStore& store_;
    ReplayWriter writer_;
    bool finished_ = false;
};

}  // namespace engine

/*
 * Passes input events, outcomes and periodic checkpoints to a ReplayWriter, using the world's
 * frame count as the clock. If the file cannot be opened, nothing is hooked up and finish does
 * nothing.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/core/InputGate.h"
#include "engine/core/World.h"

namespace engine {

ReplayRecorder::ReplayRecorder(World& world, const PrefsStore& store, const std::filesystem::path& file, const ReplayHeader& header)
    : world_(world), store_(store), writer_(file, header) {
    if (!writer_.ok()) return;
    // An event that passes between frames N and N + 1 is fed again just before frame N + 1.
    InputGate::startRecording([this](const std::string& words) { writer_.event(world_.frameCount() + 1, words); });
    // No plus one here: an outcome belongs to the frame it is reported in, and
    // ReplayPlayer::compareOutcome reads the same count.
    InputGate::observeOutcomes([this](const std::string& words) { writer_.outcome(world_.frameCount(), words); });
    world_.addSystem(*this);
}

ReplayRecorder::~ReplayRecorder() { finish(); }

void ReplayRecorder::finish() {
    if (finished_ || !writer_.ok()) return;
    finished_ = true;
    // The sources are unhooked before the end line is written, so nothing more reaches the writer.
    InputGate::live();
    InputGate::observeOutcomes(nullptr);
    world_.removeSystem(*this);
    writer_.end(world_.frameCount());
}

void ReplayRecorder::frameEnd(float) {
    if (world_.frameCount() % Checkpoint::checkpointFrames == 0) writer_.check(Checkpoint::capture(world_, store_));
}

}  // namespace engine

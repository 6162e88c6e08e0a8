/*
 * Feeds recorded events back and compares what follows with the recording. The caller runs
 * feedNextFrame before the world advances a frame, and frameEnd, called on it as a system of the
 * world, looks for missed outcomes and compares the checkpoint. Separate indexes move forward
 * through events, outcomes and checks. The first difference stays in mismatch_ and ends the
 * comparing, while events can still be fed.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/core/InputGate.h"
#include "engine/core/World.h"

namespace engine {

// The world, store and file are held by reference and must outlive the player.
ReplayPlayer::ReplayPlayer(World& world, const PrefsStore& store, const ReplayFile& file, bool check)
    : world_(world), store_(store), file_(file), check_(check) {
    InputGate::startReplaying();
    if (check_) InputGate::observeOutcomes([this](const std::string& words) { compareOutcome(words); });
    world_.addSystem(*this);
}

ReplayPlayer::~ReplayPlayer() {
    world_.removeSystem(*this);
    InputGate::live();
    // The observer captured this, so it must not stay registered after the player is gone.
    InputGate::observeOutcomes(nullptr);
}

// Outcomes must come in the recorded order, with the same words and at the same frame. One that
// comes after the recorded list has run out is a mismatch too.
void ReplayPlayer::compareOutcome(const std::string& words) {
    if (mismatch_) return;
    const std::uint64_t frame = world_.frameCount();
    const ReplayEvent* recorded = nextOutcome_ < file_.outcomes.size() ? &file_.outcomes[nextOutcome_] : nullptr;
    if (recorded && recorded->frame == frame && recorded->words == words) {
        ++nextOutcome_;
        return;
    }
    mismatch_ = "frame " + std::to_string(frame) + ": the outcome '" + words + "' was not in the recording" +
                (recorded ? " (it has '" + recorded->words + "' at frame " + std::to_string(recorded->frame) + ")" : "");
}

bool ReplayPlayer::restoreStore(const ReplayHeader& header, PrefsStore& store, std::string& error) {
    // After the first failure the remaining steps are skipped, but the old entries may already be
    // deleted, so a failed restore can leave the store partly filled.
    bool ok = store.deleteAll();
    for (const PrefsEntry& e : header.store)
        ok = ok && std::visit(
                       [&](const auto& v) {
                           using T = std::decay_t<decltype(v)>;
                           if constexpr (std::is_same_v<T, std::int32_t>) return store.setInt(e.key, v);
                           else if constexpr (std::is_same_v<T, float>) return store.setFloat(e.key, v);
                           else return store.setString(e.key, v);
                       },
                       e.value);
    ok = ok && store.sync();
    if (!ok) error = "the recorded progress store could not be restored: " + store.problem();
    return ok;
}

bool ReplayPlayer::feedNextFrame(std::string& error) {
    // The recorder stamps an event with the frame count plus one, so with 11 frames run, the
    // events of frame 12 are fed now. A failed event is not passed over: nextEvent_ stays on it.
    const std::uint64_t next = world_.frameCount() + 1;
    for (; nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= next; ++nextEvent_) {
        const ReplayEvent& e = file_.events[nextEvent_];
        std::string why;
        if (!InputGate::feed(e.words, why)) {
            error = "line " + std::to_string(e.line) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ReplayPlayer::finished() const { return world_.frameCount() >= file_.endFrame; }

void ReplayPlayer::frameEnd(float) {
    const std::uint64_t frame = world_.frameCount();
    // An outcome counts as missed only once a later frame ends: one recorded at frame 95 is
    // reported at the end of frame 96 if it has not come by then.
    if (check_ && !mismatch_ && nextOutcome_ < file_.outcomes.size() && file_.outcomes[nextOutcome_].frame < frame) {
        const ReplayEvent& missed = file_.outcomes[nextOutcome_];
        mismatch_ = "frame " + std::to_string(missed.frame) + ": the recorded outcome '" + missed.words + "' did not happen in the replay";
    }
    while (nextCheck_ < file_.checks.size() && file_.checks[nextCheck_].frame < frame) ++nextCheck_;
    if (!check_ || mismatch_ || nextCheck_ >= file_.checks.size() || file_.checks[nextCheck_].frame != frame) return;
    const std::string difference = Checkpoint::difference(file_.checks[nextCheck_], Checkpoint::capture(world_, store_));
    if (difference.empty()) ++checksPassed_;
    else mismatch_ = "frame " + std::to_string(frame) + ": " + difference;
}

}  // namespace engine

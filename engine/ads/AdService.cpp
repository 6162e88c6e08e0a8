/*
 * Simulates advertisements in game time. Each kind has one load slot that moves from Idle through
 * Loading to Ready and returns to Idle when its advertisement is shown, while both kinds share the
 * single showing_ entry. Loads, shows, closes and clicks change that state at once but only queue
 * their reports. advance first steps the loads and the playback, then hands the queue to the
 * derived service's deliver, so game callbacks run after the state has settled.
 */
#include "engine/ads/AdService.h"

#include "engine/core/InputGate.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* kindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded video";
}

/// Durations must be finite and not negative; anything else becomes 0 with a log line.
void sanitiseSeconds(float& seconds, std::string_view field, std::string_view service) {
    // An infinite duration would leave a load or a playback that no number of frames could finish.
    if (std::isfinite(seconds) && seconds >= 0.0f) return;
    Log::warning(std::string(service) + ": " + std::string(field) + " must be a duration of 0 or more seconds; using 0");
    seconds = 0.0f;
}

}  // namespace

AdService::AdService(std::string logName, const AdServiceConfig& config) : logName_(std::move(logName)) {
    configure(config);
}

// A load already under way keeps the delay it started with, but playback reads its durations each
// frame, so new ones apply to the advertisement on screen.
void AdService::configure(const AdServiceConfig& config) {
    config_ = config;
    sanitiseSeconds(config_.loadSeconds, "loadSeconds", logName_);
    sanitiseSeconds(config_.interstitialSeconds, "interstitialSeconds", logName_);
    sanitiseSeconds(config_.videoSeconds, "videoSeconds", logName_);
    sanitiseSeconds(config_.closeAfterSeconds, "closeAfterSeconds", logName_);
    sanitiseSeconds(config_.retrySeconds, "retrySeconds", logName_);
    if (config_.fillRate) {
        double rate = *config_.fillRate;
        // The negated range test also catches NaN, which std::clamp would pass through. A rate of
        // 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 0.
        if (!(rate >= 0.0 && rate <= 1.0)) {
            double clamped = std::isnan(rate) ? 0.0 : std::clamp(rate, 0.0, 1.0);
            log("fill rate " + std::to_string(rate) + " is outside 0..1; using " + std::to_string(clamped));
            config_.fillRate = clamped;
        }
    }
    rng_.seed(config_.seed);
}

void AdService::advance(float gameDeltaSeconds) {
    float seconds = std::isfinite(gameDeltaSeconds) ? std::max(gameDeltaSeconds, 0.0f) : 0.0f;
    if (!state_.paused) {
        // When both loads finish in one frame, this order decides which kind takes the first draw
        // from rng_, so swapping the calls changes the outcomes a seed gives.
        stepLoad(AdKind::Interstitial, seconds);
        stepLoad(AdKind::RewardedVideo, seconds);
        stepPlayback(seconds);
    }
    // Emptying queue_ first lets callbacks post new reports without disturbing the loop. This runs
    // while paused too, so reports already queued still go out.
    std::vector<Pending> due = std::exchange(queue_, {});
    for (const Pending& pending : due) {
        InputGate::outcome([&] {
            // Indexed by the enum's value, so the names must keep Report's order: Rewarded is 5
            // and selects "rewarded".
            static constexpr const char* reports[] = {"loaded", "load-failed", "opened", "started", "ended",
                                                      "rewarded", "closed", "clicked", "show-refused"};
            return "ad " + replayName() + (pending.kind == AdKind::Interstitial ? " interstitial " : " video ") +
                   reports[static_cast<int>(pending.report)];
        });
        deliver(pending.kind, pending.report, pending.detail);
    }
}

void AdService::setPaused(bool paused) { state_.paused = paused; }

void AdService::setConsent(bool granted) { state_.consent = granted; }

void AdService::closeShowing() {
    if (const auto pass = InputGate::admit([this] { return "ad " + replayName() + " close"; }); !pass) return;
    if (!showing_) {
        log("close ignored: nothing is showing");
        return;
    }
    finishShowing(false);
}

void AdService::clickShowing() {
    if (const auto pass = InputGate::admit([this] { return "ad " + replayName() + " click"; }); !pass) return;
    if (!showing_) {
        log("click ignored: nothing is showing");
        return;
    }
    // A click only queues its report; the advertisement keeps playing.
    post(showing_->kind, Report::Clicked);
}

// Any log name but "Ad network" yields "mediation", so this text must match the one
// AdNetworkService's constructor passes.
std::string AdService::replayName() const { return logName_ == "Ad network" ? "network" : "mediation"; }

AdServiceState AdService::state() const {
    // Readiness and the showing advertisement live in slots_ and showing_, so they are worked out
    // into this copy at each call.
    AdServiceState s = state_;
    s.interstitial.ready = isReady(AdKind::Interstitial);
    s.video.ready = isReady(AdKind::RewardedVideo);
    if (showing_) {
        s.showing = showing_->kind;
        s.showingSeconds = showing_->elapsedSeconds;
    }
    return s;
}

void AdService::startLoad(AdKind kind, float extraDelaySeconds) {
    if (!initialized()) {
        refuseLoad(kind, "Service not initialised");
        return;
    }
    ++counts(kind).requests;
    Slot& s = slot(kind);
    // A repeated request gets no report of its own; the load under way reports once for all of
    // them.
    if (s.phase != LoadPhase::Idle) return;
    s.phase = LoadPhase::Loading;
    // With loadSeconds 2 and an extra delay of 30 the load takes 32 game seconds; a negative extra
    // delay counts as 0.
    s.remainingSeconds = config_.loadSeconds + std::max(extraDelaySeconds, 0.0f);
}

void AdService::refuseLoad(AdKind kind, const std::string& reason) {
    ++counts(kind).requests;
    log(std::string(kindName(kind)) + " load refused: " + reason);
    post(kind, Report::LoadFailed, reason);
}

void AdService::recordRequest(const std::string& adUnitId, const AdRequest* request) {
    state_.lastAdUnitId = adUnitId;
    if (request) state_.lastRequest = *request;
}

bool AdService::isReady(AdKind kind) const {
    // A loaded advertisement reads as not ready while another is showing, and becomes ready again
    // when that one ends.
    return slot(kind).phase == LoadPhase::Ready && !showing_;
}

void AdService::requestShow(AdKind kind) {
    Slot& s = slot(kind);
    if (s.phase != LoadPhase::Ready) {
        log(std::string("show ") + kindName(kind) + " ignored: none is loaded");
        return;
    }
    if (showing_) {
        log(std::string("show ") + kindName(kind) + " refused: another advertisement is showing");
        post(kind, Report::ShowRefused, "Another advertisement is showing");
        return;
    }
    // The slot is freed when the show starts, not when it closes, so the next advertisement can
    // load during playback.
    s.phase = LoadPhase::Idle;
    showing_ = Playback{kind};
    ++counts(kind).shows;
    post(kind, Report::Opened);
    if (kind == AdKind::RewardedVideo) post(kind, Report::Started);
}

void AdService::log(std::string_view text) const { Log::info(logName_ + ": " + std::string(text)); }

AdKindCounts& AdService::counts(AdKind kind) {
    return kind == AdKind::Interstitial ? state_.interstitial : state_.video;
}

void AdService::post(AdKind kind, Report report, std::string detail) {
    queue_.push_back(Pending{kind, report, std::move(detail)});
}

bool AdService::drawFill(AdKind kind) {
    bool fills = kind == AdKind::Interstitial ? config_.interstitialFills : config_.videoFills;
    if (!config_.fillRate) return fills;
    // One draw per load whether or not the kind fills, so a seed gives the same sequence of
    // outcomes whatever the fill switches say. Dividing the raw 32-bit output keeps the draw
    // the same on every standard library.
    double draw = static_cast<double>(rng_()) / 4294967296.0;
    // The draw is at least 0 and below 1, so a rate of 1 passes every draw and a rate of 0 none.
    return fills && draw < *config_.fillRate;
}

void AdService::stepLoad(AdKind kind, float seconds) {
    Slot& s = slot(kind);
    if (s.phase != LoadPhase::Loading) return;
    s.remainingSeconds -= seconds;
    // Reaching exactly 0 counts as finished, so a load with no delay completes in the next
    // unpaused advance even if that step is 0.
    if (s.remainingSeconds > 0.0f) return;
    if (drawFill(kind)) {
        s.phase = LoadPhase::Ready;
        ++counts(kind).fills;
        post(kind, Report::Loaded);
    } else {
        // The slot is Idle before the failure is delivered, so a callback can start another load
        // straight away.
        s.phase = LoadPhase::Idle;
        post(kind, Report::LoadFailed, "No fill");
    }
}

void AdService::stepPlayback(float seconds) {
    if (!showing_) return;
    showing_->elapsedSeconds += seconds;
    float played = showing_->elapsedSeconds;
    if (showing_->kind == AdKind::Interstitial) {
        if (played >= config_.interstitialSeconds) finishShowing(false);
    } else if (config_.watch == WatchOutcome::CloseEarly) {
        // With closeAfterSeconds 20 and videoSeconds 15 the video closes at 15, still without a
        // reward.
        if (played >= std::min(config_.closeAfterSeconds, config_.videoSeconds)) finishShowing(false);
    } else if (played >= config_.videoSeconds) {
        finishShowing(true);
    }
}

// Needs showing_ to be set, which its callers check. The kind is copied before the reset destroys
// it, and the reports keep the order ended, rewarded, closed.
void AdService::finishShowing(bool watchedToEnd) {
    AdKind kind = showing_->kind;
    showing_.reset();
    if (kind == AdKind::RewardedVideo && watchedToEnd) {
        post(kind, Report::Ended);
        post(kind, Report::Rewarded);
        ++state_.rewards;
    }
    post(kind, Report::Closed);
}

}  // namespace engine

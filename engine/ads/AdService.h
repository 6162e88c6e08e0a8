#pragma once
// The behaviour both local ad services share: loads that fill or not, one advertisement on
// screen at a time, playback in game time and reports held until the frame boundary. The ad
// network and the ad mediation service derive from it and only name the reports their own way.
#include "engine/ads/AdServiceConfig.h"
#include "engine/ads/AdServiceState.h"

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AdService {
public:
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService() = default;

    /// Replaces the behaviour and restarts the fill generator from config.seed. Negative or NaN
    /// durations become 0 and a fill rate outside 0..1 is clamped, each with a log line.
    void configure(const AdServiceConfig& config);
    const AdServiceConfig& config() const { return config_; }

    /// Moves loads and the showing advertisement on by gameDeltaSeconds (not while paused), then
    /// delivers the reports queued so far. Reports queued by those deliveries wait for the next
    /// call. The frame loop calls this once per frame on the main thread.
    void advance(float gameDeltaSeconds);

    /// The application went to the background (true) or came back: while paused no load or
    /// playback advances.
    void setPaused(bool paused);
    /// Records the player's consent to personalised advertising.
    void setConsent(bool granted);

    /// The player presses the close button of the showing advertisement. A video closed before
    /// its end pays nothing. Logs a line when nothing is showing.
    void closeShowing();
    /// The player taps the showing advertisement (the service reports it as a click or as
    /// leaving the application). Logs a line when nothing is showing.
    void clickShowing();
    // The player's close and tap pass engine::InputGate, under the service's name here.
    /// "network" or "mediation".
    std::string replayName() const;

    AdServiceState state() const;

protected:
    /// The service-neutral reports; each service maps them to its own subscriptions.
    enum class Report { Loaded, LoadFailed, Opened, Started, Ended, Rewarded, Closed, Clicked, ShowRefused };

    AdService(std::string logName, const AdServiceConfig& config);

    /// Maps one due report to the subscriptions of the derived service.
    virtual void deliver(AdKind kind, Report report, const std::string& detail) = 0;

    void markInitialized() { state_.initialized = true; }
    bool initialized() const { return state_.initialized; }

    /// Starts loading one advertisement of the kind after an extra delay in game seconds. While
    /// one is already loading or ready it is kept and this only counts the request. Fails with
    /// a report when the service is not initialised.
    void startLoad(AdKind kind, float extraDelaySeconds = 0.0f);
    /// Counts a load the service cannot start and reports its failure with the reason.
    void refuseLoad(AdKind kind, const std::string& reason);
    void recordRequest(const std::string& adUnitId, const AdRequest* request);
    void recordUserId(std::string userId) { state_.userId = std::move(userId); }
    /// Whether a show of the kind would play an advertisement now.
    bool isReady(AdKind kind) const;
    /// Starts playing the ready advertisement of the kind. With none ready it logs and does
    /// nothing; while another one is showing it logs and reports ShowRefused.
    void requestShow(AdKind kind);

    void log(std::string_view text) const;

    template <class Callback, class... Args>
    static void notify(const Callback& callback, Args&&... args) {
        if (callback) callback(std::forward<Args>(args)...);
    }

private:
    enum class LoadPhase { Idle, Loading, Ready };
    struct Slot {
        LoadPhase phase = LoadPhase::Idle;
        float remainingSeconds = 0.0f;
    };
    struct Playback {
        AdKind kind;
        float elapsedSeconds = 0.0f;
    };
    struct Pending {
        AdKind kind;
        Report report;
        std::string detail;
    };

    Slot& slot(AdKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const Slot& slot(AdKind kind) const { return slots_[static_cast<size_t>(kind)]; }
    AdKindCounts& counts(AdKind kind);
    void post(AdKind kind, Report report, std::string detail = {});
    bool drawFill(AdKind kind);
    void stepLoad(AdKind kind, float seconds);
    void stepPlayback(float seconds);
    /// Ends the showing advertisement; a video watched to its end reports its reward first.
    void finishShowing(bool watchedToEnd);

    std::string logName_;
    AdServiceConfig config_;
    std::mt19937 rng_;
    std::array<Slot, 2> slots_;
    std::optional<Playback> showing_;
    std::vector<Pending> queue_;
    AdServiceState state_;
};

}  // namespace engine

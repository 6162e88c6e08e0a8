#pragma once
// The one gate through which everything from outside reaches the game: keys, touches and the
// driving axes, pointer presses on the widgets and the screen size they are laid out on, the
// application's pause, the player's answers on the ad and game-service screens, and the
// automation calls that change state. Each of those entry points asks the gate first:
//
//   if (const auto pass = InputGate::admit([&] { return "key down " + name; }); !pass) return;
//
// - Live (the default): everything passes and nothing is written down.
// - Recording: what passes is handed to the recorder as one line of words ("key down Space").
//   Only the outermost call is written: what an entry point does through other entry points
//   (an automation call pressing a key) follows from it when it is fed again.
// - Replaying: live calls are turned away (the player's own input is ignored); feed() passes
//   recorded events through the channel that reads them, which calls the same entry points.
//
// Outcomes are the other way: what the platform's stand-ins told the game (a rewarded video
// paid, an interstitial closed, a sign-in failed). They follow from the inputs, so a replay
// does not feed them; a recording writes them and a checking replay compares its own.
//
// Entry points are called on the main thread between frames, as the window's event pump and
// the automation driver do.
#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Reads the words of a recorded event one at a time.
class GateWords {
public:
    explicit GateWords(std::string_view text) : rest_(text) {}
    /// The next word; empty at the end.
    std::string_view word();
    /// The rest of the line after one space (a JSON text, a quoted string).
    std::string_view rest();
    bool done() const { return rest_.empty(); }
    /// The next word as a number; false (and the word named in error) when it is none.
    template <class T>
    bool number(T& value, std::string& error) {
        const std::string_view w = word();
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec == std::errc() && end == w.data() + w.size() && !w.empty()) return true;
        error = "'" + std::string(w) + "' is not a number";
        return false;
    }

private:
    std::string_view rest_;
};

class InputGate {
public:
    enum class Mode { Live, Recording, Replaying };
    using Recorder = std::function<void(const std::string& event)>;
    /// Reads the words after the channel's name and calls the entry points; false with the
    /// reason in error when the words make no event.
    using Channel = std::function<bool(GateWords& words, std::string& error)>;

    /// While held, calls through the gate pass and are not written (they come from one outside).
    class Pass {
    public:
        explicit Pass(bool open) : open_(open) {
            if (open_) ++depth_;
        }
        ~Pass() {
            if (open_) --depth_;
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return open_; }

    private:
        bool open_;
    };

    static Mode mode() { return mode_; }
    /// Starts recording: each admitted outermost event goes to the recorder.
    static void startRecording(Recorder recorder);
    /// Turns live input away until live() is called; recorded events come in through feed().
    static void startReplaying();
    /// Back to passing everything (the end of a recording or a replay).
    static void live();

    /// Asks whether an entry point may act; describe() gives the event's words, called only
    /// while recording.
    template <class Describe>
    static Pass admit(Describe&& describe) {
        if (depth_ == 0 && mode_ == Mode::Replaying) return Pass(false);
        if (depth_ == 0 && mode_ == Mode::Recording) recorder_(describe());
        return Pass(true);
    }

    /// Hands each outcome (its words) to observer; nullptr stops.
    static void observeOutcomes(std::function<void(const std::string& outcome)> observer) { observer_ = std::move(observer); }
    /// A stand-in reports an outcome to the game; describe() is called only while observed.
    template <class Describe>
    static void outcome(Describe&& describe) {
        if (observer_) observer_(describe());
    }

    /// Names the channel that reads events starting with its name.
    static void addChannel(const std::string& name, Channel channel);
    /// Feeds one recorded event (its words, the channel's name first) through its channel.
    static bool feed(std::string_view event, std::string& error);

    /// A float or double written so that reading it back gives the same value.
    template <class T>
    static std::string exact(T value) {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, ec == std::errc() ? end : buffer);
    }

private:
    static inline Mode mode_ = Mode::Live;
    static inline int depth_ = 0;
    static inline Recorder recorder_;
    static inline std::map<std::string, Channel, std::less<>> channels_;
    static inline std::function<void(const std::string&)> observer_;
};

}  // namespace engine

/*
 * Switches the gate's mode and feeds recorded events back in. feed takes the first word of a line
 * as a channel name, and the channel reads the remaining words from the same GateWords. An unknown
 * name fails with the reason in error.
 */
#include "engine/core/InputGate.h"

namespace engine {

std::string_view GateWords::word() {
    const auto end = rest_.find(' ');
    const std::string_view w = rest_.substr(0, end);
    // "key down Space" gives "key" and leaves "down Space".
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    return w;
}

std::string_view GateWords::rest() { return std::exchange(rest_, std::string_view{}); }

void InputGate::startRecording(Recorder recorder) {
    recorder_ = std::move(recorder);
    mode_ = Mode::Recording;
}

void InputGate::startReplaying() {
    recorder_ = nullptr;
    mode_ = Mode::Replaying;
}

void InputGate::live() {
    recorder_ = nullptr;
    mode_ = Mode::Live;
}

void InputGate::addChannel(const std::string& name, Channel channel) { channels_[name] = std::move(channel); }

bool InputGate::feed(std::string_view event, std::string& error) {
    GateWords words(event);
    const std::string_view name = words.word();
    const auto it = channels_.find(name);
    if (it == channels_.end() || !it->second) {
        error = "no event '" + std::string(name) + "'";
        return false;
    }
    // Raises depth_ above 0, so admit lets the channel's entry points through even while
    // replaying, and records nothing.
    const Pass pass(true);
    return it->second(words, error);
}

}  // namespace engine

/*
 * Writes each log line to stderr, unless that is turned off, and then to the sinks in the order
 * they were added. The sinks, their ids and the stderr switch are one state shared by the whole
 * process. LogCapture is itself a sink that stores lines from its construction to its destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (s.stderrEnabled) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
    for (const SinkEntry& entry : s.sinks) entry.sink(level, line);
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    s.sinks.push_back({s.nextId, std::move(sink)});
    return s.nextId++;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

LogCapture::LogCapture()
    : sinkId_(Log::addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

// The sink holds this object's address, so it has to go before lines_ does.
LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [text](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace engine

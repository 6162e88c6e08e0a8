#pragma once
// The engine's debug log. Lines go to every sink; by default one sink writes them to stderr.
// Tests and the automation driver attach sinks of their own (see LogCapture).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    /// Adds a sink and returns its id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// Turns the stderr sink on or off (the automation driver keeps stdout and stderr clean).
    static void setStderrEnabled(bool enabled);
};

/// Collects every line logged while it lives; tests read them back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// How many captured lines contain the text.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_;
};

}  // namespace engine

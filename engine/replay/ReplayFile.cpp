/*
 * Writes a recorded run as text lines and reads it back, with a running checksum over the lines
 * and their newlines on both sides. Checkpoints are stored as differences: ReplayWriter::check
 * writes what changed against previous_, and Reader::body copies the last checkpoint and applies
 * those lines to the copy. Line format, field order and hashing must therefore change on both
 * sides together. parse tests the first line, the version and the end line before it reads the
 * lines between them, and it reports the first problem it meets.
 */
#include "engine/replay/ReplayFile.h"

#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/InputGate.h"

namespace engine {
namespace {

constexpr std::string_view magic = "kerbside-replay";
constexpr std::uint64_t fnvStart = 1469598103934665603ull;
constexpr std::uint64_t maxFrames = 1'000'000'000;  // 193 days at 60 frames a second: beyond it a frame number is damage

// h is the hash so far, so hashing a line and then its newline gives the same result as hashing
// both joined. The unsigned multiplication wraps modulo 2^64.
std::uint64_t fnv(std::uint64_t h, std::string_view bytes) {
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    // 64 bits need at most 16 hexadecimal digits, so to_chars cannot run out of room. Leading
    // zeros are not written: 255 gives "ff".
    char buffer[17];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, 16);
    return std::string(buffer, end);
}

// The number must take up the whole word: "12" reads, while "12x", "+12", " 12" and an empty word
// fail. So does a value outside T's range, a minus sign for an unsigned T, or a "0x" prefix in
// base 16.
template <class T>
bool number(std::string_view w, T& value, int base = 10) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value, base);
    return ec == std::errc() && end == w.data() + w.size() && !w.empty();
}

bool number(std::string_view w, float& value) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    return ec == std::errc() && end == w.data() + w.size() && !w.empty();
}

struct Line {
    // A view into the text given to linesOf, valid only as long as that text is.
    std::string_view text;
    std::size_t number;  // 1-based
    std::size_t byte;    // offset of its first byte
};

std::vector<Line> linesOf(std::string_view text, bool& lastEnded) {
    std::vector<Line> lines;
    std::size_t at = 0;
    lastEnded = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back({text.substr(at, stop - at), lines.size() + 1, at});
        lastEnded = end != std::string_view::npos;
        at = stop + 1;
    }
    return lines;
}

std::string where(const Line& line) { return "line " + std::to_string(line.number) + " (byte " + std::to_string(line.byte) + ")"; }

/// Reads the lines of the body into the file; an error names the line.
class Reader {
public:
    explicit Reader(ReplayFile& file) : file_(file) {}

    bool header(const Line& line, GateWords& w, std::string& error) {
        const std::string_view key = w.word();
        ReplayHeader& h = file_.header;
        if (key == "seed") return number(w.rest(), h.seed) || fail(line, "the seed is not a whole number", error);
        if (key == "frame-time") {
            // The range test is negated as a whole so that NaN, which from_chars can read, is
            // refused too.
            if (!number(w.rest(), h.frameTime) || !(h.frameTime > 0.0f && h.frameTime <= 0.25f))
                return fail(line, "the frame time is not a number of seconds from 0 to 0.25", error);
            return true;
        }
        if (key == "scene") return !(h.scene = std::string(w.rest())).empty() || fail(line, "the start scene has no name", error);
        if (key == "prefs") {
            PrefsEntry entry;
            if (!Checkpoint::readStoreEntry(w.rest(), entry)) return fail(line, "a stored entry is not [key, type, value]", error);
            h.store.push_back(std::move(entry));
            return true;
        }
        if (key == "service") {
            const std::string name(w.word());
            const std::string_view config = w.rest();
            if (name.empty() || !nlohmann::json::accept(config)) return fail(line, "a service line is not a name and a JSON object", error);
            h.services[name] = std::string(config);
            return true;
        }
        return fail(line, "unknown header line '" + std::string(key) + "'", error);
    }

    // Frame numbers may repeat but not go down. That keeps events, outcomes and checks in frame
    // order, which ReplayPlayer relies on when it walks each list with one index.
    bool body(const Line& line, GateWords& w, std::string& error) {
        const std::string_view frameWord = w.word();
        std::uint64_t frame = 0;
        if (!number(frameWord, frame) || frame > maxFrames)
            return fail(line, "expected a frame number, found '" + std::string(frameWord) + "'", error);
        if (frame < lastFrame_) return fail(line, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_), error);
        lastFrame_ = frame;
        GateWords look = w;
        const std::string_view kind = look.word();
        // These words, like 'check' and 'outcome', are reserved: an event that began with one of
        // them would be read as another kind of line.
        const bool checkPart = kind == "scene" || kind == "prefs" || kind == "noprefs" || kind == "body" || kind == "nobody";
        if (kind == "check") {
            // A check starts as a copy of the previous state, and the lines after it change that
            // copy. If the check at frame 60 set GameScore to 1300 and the one at 120 does not
            // list it, the state at 120 still has 1300.
            Checkpoint next = file_.checks.empty() ? Checkpoint{} : file_.checks.back();
            next.frame = frame;
            if (!number(look.rest(), next.hash, 16)) return fail(line, "the state hash is not hexadecimal", error);
            file_.checks.push_back(std::move(next));
            return true;
        }
        if (kind == "outcome") {
            file_.outcomes.push_back({frame, std::string(look.rest()), line.number});
            return true;
        }
        if (!checkPart) {
            if (kind.empty()) return fail(line, "frame " + std::to_string(frame) + " has no event", error);
            file_.events.push_back({frame, std::string(w.rest()), line.number});
            return true;
        }
        if (file_.checks.empty() || file_.checks.back().frame != frame)
            return fail(line, "'" + std::string(kind) + "' outside a check of its frame", error);
        Checkpoint& c = file_.checks.back();
        if (kind == "scene") {
            c.scene = std::string(look.rest());
        } else if (kind == "prefs") {
            PrefsEntry entry;
            if (!Checkpoint::readStoreEntry(look.rest(), entry)) return fail(line, "a stored entry is not [key, type, value]", error);
            c.store[entry.key] = std::move(entry.value);
        } else if (kind == "noprefs") {
            // With exceptions off, malformed JSON gives a discarded value, for which is_string is
            // false. A key the state does not hold is an error, since the writer removes only keys
            // that the previous check had.
            const nlohmann::json key = nlohmann::json::parse(look.rest(), nullptr, false);
            if (!key.is_string() || c.store.erase(key.get<std::string>()) == 0) return fail(line, "'noprefs' names no stored key", error);
        } else if (kind == "nobody") {
            if (c.bodies.erase(std::string(look.rest())) == 0) return fail(line, "'nobody' names no body", error);
        } else {
            float v[13];
            for (float& x : v)
                if (!number(look.word(), x)) return fail(line, "a body line needs 13 numbers and a name", error);
            const std::string name(look.rest());
            if (name.empty()) return fail(line, "a body line needs 13 numbers and a name", error);
            // The file has the rotation as x y z w in v[3] to v[6], but this constructor takes w
            // first: "0 0 0 1" becomes glm::quat(1, 0, 0, 0).
            c.bodies[name] = BodyState{{v[0], v[1], v[2]}, glm::quat(v[6], v[3], v[4], v[5]), {v[7], v[8], v[9]}, {v[10], v[11], v[12]}};
        }
        return true;
    }

    std::uint64_t lastFrame() const { return lastFrame_; }

    static bool fail(const Line& line, const std::string& what, std::string& error) {
        error = where(line) + ": " + what;
        return false;
    }

private:
    ReplayFile& file_;
    std::uint64_t lastFrame_ = 0;
};

// The order of the numbers must match the indexes of v in Reader::body, and the name comes last
// because it is read as the rest of the line.
std::string bodyLine(const std::string& name, const BodyState& b) {
    std::string text = "body";
    for (const float x : {b.position.x, b.position.y, b.position.z, b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w, b.velocity.x,
                          b.velocity.y, b.velocity.z, b.angularVelocity.x, b.angularVelocity.y, b.angularVelocity.z})
        text += " " + InputGate::exact(x);
    return text + " " + name;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::parse(std::string_view text, std::string_view gameVersion, std::string& error) {
    bool lastEnded = true;
    const std::vector<Line> lines = linesOf(text, lastEnded);
    // Empty text has no lines and fails the test below, so the code after it can use lines[0] and
    // lines.back().
    GateWords first(lines.empty() ? std::string_view{} : lines[0].text);
    if (first.word() != magic) {
        error = "not a Kerbside replay: line 1 does not start with '" + std::string(magic) + "'";
        return std::nullopt;
    }
    int format = 0;
    if (!number(first.rest(), format) || format < 1) {
        error = "line 1 (byte 0): the format version is not a whole number from 1";
        return std::nullopt;
    }
    if (format > ReplayHeader::formatVersion) {
        error = "replay format version " + std::to_string(format) + " is newer than this game reads (" +
                std::to_string(ReplayHeader::formatVersion) + ")";
        return std::nullopt;
    }
    // The writer always ends with the end line: a file without one was cut short.
    if (!lastEnded || lines.back().text.substr(0, 4) != "end ") {
        const Line& last = lines.back();
        error = "truncated: the file stops at line " + std::to_string(last.number) + " (byte " + std::to_string(text.size()) +
                ") without its 'end' line";
        return std::nullopt;
    }

    ReplayFile file;
    Reader reader(file);
    std::string readError;
    bool inEvents = false, haveGame = false;
    std::uint64_t checksum = fnv(fnvStart, lines[0].text);
    checksum = fnv(checksum, "\n");
    const Line& endLine = lines.back();
    // The loop stops before the end line, or at the first bad line. In the second case the
    // checksum is incomplete, so it is not compared.
    for (std::size_t i = 1; i + 1 < lines.size() && readError.empty(); ++i) {
        const Line& line = lines[i];
        checksum = fnv(fnv(checksum, line.text), "\n");
        GateWords w(line.text);
        if (!inEvents) {
            GateWords look = w;
            const std::string_view key = look.word();
            if (key == "events") {
                inEvents = true;
            } else if (key == "game") {
                file.header.gameVersion = std::string(look.rest());
                haveGame = true;
                // Returning at once gives a recording from another version this message, not a
                // complaint about a later line it may write differently. The writer puts the game
                // line second for the same effect.
                if (file.header.gameVersion != gameVersion) {
                    error = "recorded by Kerbside " + file.header.gameVersion + "; this is Kerbside " + std::string(gameVersion) +
                            ", which replays only its own recordings";
                    return std::nullopt;
                }
            } else {
                reader.header(line, w, readError);
            }
        } else {
            reader.body(line, w, readError);
        }
    }
    GateWords endWords(endLine.text);
    endWords.word();
    std::uint64_t recordedSum = 0;
    const bool endReads =
        number(endWords.word(), file.endFrame) && file.endFrame <= maxFrames && number(endWords.rest(), recordedSum, 16);
    // From here each test runs only while readError is empty, so a bad line is reported by its own
    // number and not as a checksum mismatch.
    if (readError.empty() && !endReads) Reader::fail(endLine, "the end line is not 'end FRAME CHECKSUM'", readError);
    if (readError.empty() && checksum != recordedSum)
        readError = "damaged: the lines before " + where(endLine) + " do not match its checksum";
    if (readError.empty() && (!haveGame || !inEvents || file.header.scene.empty()))
        readError = "damaged: the header lacks its game, scene or events line";
    // Otherwise ReplayPlayer::finished could be true while recorded lines still lay ahead.
    if (readError.empty() && file.endFrame < reader.lastFrame())
        Reader::fail(endLine, "the end frame comes before the last recorded frame", readError);
    if (!readError.empty()) {
        error = readError;
        return std::nullopt;
    }
    return file;
}

std::optional<ReplayFile> ReplayFile::load(const std::filesystem::path& path, std::string_view gameVersion, std::string& error) {
    // Binary mode keeps the bytes as written. Newline translation, as in text mode on Windows,
    // would change what the checksum and the byte offsets are counted over.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto file = parse(text.str(), gameVersion, error);
    if (!file) error = path.string() + ": " + error;
    return file;
}

ReplayWriter::ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header)
    : out_(file, std::ios::binary | std::ios::trunc), checksum_(fnvStart) {
    if (!out_) {
        problem_ = "cannot write the replay " + file.string();
        return;
    }
    line(std::string(magic) + " " + std::to_string(ReplayHeader::formatVersion));
    line("game " + header.gameVersion);
    line("seed " + std::to_string(header.seed));
    line("frame-time " + InputGate::exact(header.frameTime));
    line("scene " + header.scene);
    for (const PrefsEntry& e : header.store) line("prefs " + Checkpoint::storeEntry(e));
    for (const auto& [name, config] : header.services) line("service " + name + " " + config);
    line("events");
}

// The text must hold no newline, since the reader would take it for two lines. A failed write goes
// unnoticed here and shows up in end.
void ReplayWriter::line(const std::string& text) {
    if (ended_) return;
    out_ << text << '\n';
    checksum_ = fnv(fnv(checksum_, text), "\n");
}

void ReplayWriter::event(std::uint64_t frame, const std::string& words) { line(std::to_string(frame) + " " + words); }

void ReplayWriter::outcome(std::uint64_t frame, const std::string& words) { line(std::to_string(frame) + " outcome " + words); }

// previous_ starts as an empty Checkpoint, so the first check writes the whole state. Later, if
// only GameScore goes from 1000 to 1300, the output is the check line and one prefs line.
void ReplayWriter::check(const Checkpoint& now) {
    const std::string frame = std::to_string(now.frame) + " ";
    line(frame + "check " + hex(now.hash));
    if (now.scene != previous_.scene) line(frame + "scene " + now.scene);
    // Compact JSON escapes a newline inside the key, which keeps the record on one line. Invalid
    // UTF-8 is replaced, where the default would throw.
    for (const auto& [key, value] : previous_.store)
        if (!now.store.contains(key)) line(frame + "noprefs " + nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    for (const auto& [key, value] : now.store) {
        const auto was = previous_.store.find(key);
        if (was == previous_.store.end() || !(was->second == value)) line(frame + "prefs " + Checkpoint::storeEntry({key, value}));
    }
    for (const auto& [name, body] : previous_.bodies)
        if (!now.bodies.contains(name)) line(frame + "nobody " + name);
    for (const auto& [name, body] : now.bodies) {
        const auto was = previous_.bodies.find(name);
        if (was == previous_.bodies.end() || !(was->second == body)) line(frame + bodyLine(name, body));
    }
    previous_ = now;
}

void ReplayWriter::end(std::uint64_t lastFrame) {
    if (ended_) return;
    // The sum is taken before the end line is written, so it does not cover itself.
    const std::string text = "end " + std::to_string(lastFrame) + " " + hex(checksum_);
    out_ << text << '\n';
    // Flushing pushes buffered bytes out before the stream is tested. Stream errors stick, so an
    // earlier failed write is caught here as well.
    out_.flush();
    if (!out_) problem_ = "the replay could not be written to the end";
    ended_ = true;
}

}  // namespace engine

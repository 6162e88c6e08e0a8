/*
 * Turns the words of a command line into calls on a PrefsStore and reports the outcome as an exit
 * code. runPrefsCommand() checks the subcommand and the word count first, so the code after it can
 * index args freely. Results go to out and complaints to err. Both changing commands finish with
 * store.sync(), so success is reported after the store has confirmed the save.
 */
#include "engine/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace engine {
namespace {

constexpr int ok = 0;
constexpr int failed = 1;
constexpr int badUsage = 2;

constexpr const char* usage =
    "usage: prefs dump | prefs get KEY | prefs set KEY int|float|string VALUE | prefs erase";

// Each form stays on one line, which dump relies on: JSON escapes the newlines and tabs inside a
// string.
std::string formatValue(const PrefsValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // 32 characters are ample for the shortest form of a float, so the error code of to_chars
        // is not looked at. The result has no terminator, hence the end pointer.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        return std::string(text, end);
    }
    // Bytes that are not valid UTF-8 come out as replacement characters; the default handler would
    // throw.
    return nlohmann::json(std::get<std::string>(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void printEntry(std::ostream& out, const PrefsValue& value) {
    // Relies on PrefsType listing its members in the same order as the alternatives of the
    // variant.
    out << prefsTypeName(static_cast<PrefsType>(value.index())) << '\t' << formatValue(value);
}

// The whole text must be the number: no sign prefix '+', no spaces, no trailing junk.
template <class T>
std::optional<T> parseWhole(const std::string& text, std::string& problem) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Tested first to give the more exact message: 3000000000 is a number but does not fit a
    // 32-bit int.
    if (ec == std::errc::result_out_of_range) {
        problem = "is out of range";
        return std::nullopt;
    }
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with ptr short
    // of the end and is refused here.
    if (ec != std::errc() || ptr != end) {
        problem = "is not a number";
        return std::nullopt;
    }
    return value;
}

int set(const std::vector<std::string>& args, PrefsStore& store, std::ostream& err) {
    const std::string& key = args[1];
    const std::string& type = args[2];
    const std::string& text = args[3];
    std::string problem;
    bool saved = false;
    if (type == "int") {
        const auto value = parseWhole<std::int32_t>(text, problem);
        if (!value) {
            err << "prefs set: \"" << text << "\" " << problem << " for a 32-bit int\n";
            return badUsage;
        }
        saved = store.setInt(key, *value);
    } else if (type == "float") {
        auto value = parseWhole<float>(text, problem);
        // from_chars accepts "inf" and "nan" as floats, so they have to be turned away separately.
        if (value && !std::isfinite(*value)) {
            problem = "is not a finite number";
            value.reset();
        }
        if (!value) {
            err << "prefs set: \"" << text << "\" " << problem << " for a 32-bit float\n";
            return badUsage;
        }
        saved = store.setFloat(key, *value);
    } else if (type == "string") {
        saved = store.setString(key, text);
    } else {
        err << "prefs set: unknown type \"" << type << "\" (int, float or string)\n";
        return badUsage;
    }
    // sync() is skipped when the setter has already failed; store.problem() supplies the reason in
    // both cases.
    if (!saved || !store.sync()) {
        err << "prefs set: the store could not save \"" << key << "\": " << store.problem() << "\n";
        return failed;
    }
    return ok;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, PrefsStore& store, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? std::string() : args[0];
    // The count includes the subcommand itself, which is why the message below subtracts one: get
    // expects 2 words, reported as 1 argument.
    const std::size_t expected = command == "get" ? 2 : command == "set" ? 4 : 1;
    if (command != "dump" && command != "get" && command != "set" && command != "erase") {
        err << (command.empty() ? std::string("prefs: missing subcommand") : "prefs: unknown subcommand \"" + command + "\"")
            << "\n" << usage << "\n";
        return badUsage;
    }
    if (args.size() != expected) {
        err << "prefs " << command << ": expected " << expected - 1 << " argument" << (expected == 2 ? "" : "s")
            << ", got " << args.size() - 1 << "\n" << usage << "\n";
        return badUsage;
    }
    if (command == "dump") {
        for (const PrefsEntry& entry : store.entries()) {
            out << entry.key << '\t';
            printEntry(out, entry.value);
            out << '\n';
        }
        return ok;
    }
    if (command == "get") {
        if (const PrefsValue* value = store.find(args[1])) {
            printEntry(out, *value);
            out << '\n';
            return ok;
        }
        err << "prefs get: \"" << args[1] << "\" is not set\n";
        return failed;
    }
    if (command == "set") return set(args, store, err);
    // Taken before deleteAll(), which empties the store.
    const std::size_t erased = store.size();
    if (!store.deleteAll() || !store.sync()) {
        err << "prefs erase: the store could not be cleared: " << store.problem() << "\n";
        return failed;
    }
    out << "erased " << erased << " keys\n";
    return ok;
}

}  // namespace engine

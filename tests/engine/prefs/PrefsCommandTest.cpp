/*
 * Runs the prefs command in-process against a PrefsStore and checks its exit code, its output and
 * error text, and what the store holds afterwards. Each test passes an argument list through run,
 * which captures both streams in strings. The cases tell three codes apart: 0 for success, 1 when
 * a well-formed command cannot be carried out, and 2 when the arguments themselves are refused.
 */
#include "engine/prefs/PrefsCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct CommandResult {
    int code;
    std::string out;
    std::string err;
};

CommandResult run(PrefsStore& store, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runPrefsCommand(args, store, out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, SetGetDumpAndErase) {
    PrefsStore store;
    EXPECT_EQ(run(store, {"set", "GameScore", "int", "-250"}).code, 0);
    EXPECT_EQ(run(store, {"set", "Sensitivity", "float", "0.1"}).code, 0);
    // Quotes and a newline in the value show that dump escapes them, which keeps each entry on a
    // single line.
    EXPECT_EQ(run(store, {"set", "ControlMode", "string", "Say \"hi\"\n"}).code, 0);
    // An empty string is a value like the others: it is listed by dump and counted among the 4
    // erased keys.
    EXPECT_EQ(run(store, {"set", "Empty", "string", ""}).code, 0);
    EXPECT_EQ(store.getInt("GameScore"), -250);
    EXPECT_EQ(store.getFloat("Sensitivity"), 0.1f);

    const CommandResult get = run(store, {"get", "Sensitivity"});
    EXPECT_EQ(get.code, 0);
    // The float prints as the short 0.1 that was typed, not as the longer decimal expansion of its
    // stored 32-bit value.
    EXPECT_EQ(get.out, "float\t0.1\n");

    const CommandResult dump = run(store, {"dump"});
    EXPECT_EQ(dump.code, 0);
    // Entries come out ordered by key, not in the order they were set: GameScore was written first
    // but is listed third.
    EXPECT_EQ(dump.out,
              "ControlMode\tstring\t\"Say \\\"hi\\\"\\n\"\n"
              "Empty\tstring\t\"\"\n"
              "GameScore\tint\t-250\n"
              "Sensitivity\tfloat\t0.1\n");

    const CommandResult erase = run(store, {"erase"});
    EXPECT_EQ(erase.code, 0);
    EXPECT_EQ(erase.out, "erased 4 keys\n");
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(run(store, {"dump"}).out, "");
}

TEST(PrefsCommand, AStoreThatKeepsNothingFailsWithTheReason) {
    const kerbside::test::TempDir dir;
    // The temporary stream closes at the end of this statement, so a regular file already sits
    // where the store below needs a folder.
    std::ofstream(dir / "blocker") << "a file where the store's folder should be";
    PrefsStore store(dir / "blocker" / "progress.db");
    // Erase has to fail too, although there is nothing to remove: the command reports that the
    // store cannot be used instead of claiming success.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"set", "GameScore", "int", "5"}, {"erase"}}) {
        const CommandResult result = run(store, args);
        EXPECT_EQ(result.code, 1) << args[0];
        EXPECT_THAT(result.err, HasSubstr("cannot use " + (dir / "blocker" / "progress.db").string())) << args[0];
    }
}

TEST(PrefsCommand, GetOfAnAbsentKeyFails) {
    PrefsStore store;
    const CommandResult get = run(store, {"get", "GameScore"});
    // The request is well formed, so an absent key gives 1 and not the 2 used for bad arguments.
    // Output stays empty, so a caller cannot mistake the message for a value.
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_THAT(get.err, HasSubstr("\"GameScore\" is not set"));
}

struct BadCommand {
    std::vector<std::string> args;
    std::string message;
    // GoogleTest finds this through argument-dependent lookup and uses it to describe a failing
    // case. The quotes around each argument make an empty one or a leading space visible.
    friend void PrintTo(const BadCommand& c, std::ostream* os) {
        *os << "prefs";
        for (const std::string& a : c.args) *os << " '" << a << "'";
    }
};

class PrefsCommandErrors : public ::testing::TestWithParam<BadCommand> {};

TEST_P(PrefsCommandErrors, RefusedWithAClearMessageAndNothingChanges) {
    PrefsStore store;
    // The key set here is the one most bad commands try to overwrite. A size of 1 and the value 7
    // afterwards show that nothing was added, replaced or erased.
    store.setInt("GameScore", 7);
    const CommandResult r = run(store, GetParam().args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.getInt("GameScore"), 7);
}

// Each message is matched as a substring, so a case may give only the part that matters. The
// numbers must be consumed whole: trailing letters, a leading space and a fraction for an int are
// all refused. 2147483648 and -2147483649 lie one step outside the int range, and 1e39 is above
// the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsCommandErrors,
    ::testing::Values(
        BadCommand{{}, "missing subcommand"},
        BadCommand{{"show"}, "unknown subcommand \"show\""},
        BadCommand{{"get"}, "expected 1 argument, got 0"},
        BadCommand{{"dump", "extra"}, "expected 0 arguments, got 1"},
        BadCommand{{"set", "GameScore", "int"}, "expected 3 arguments, got 2"},
        BadCommand{{"set", "GameScore", "bool", "1"}, "unknown type \"bool\""},
        BadCommand{{"set", "GameScore", "int", "abc"}, "\"abc\" is not a number for a 32-bit int"},
        BadCommand{{"set", "GameScore", "int", "12abc"}, "\"12abc\" is not a number"},
        BadCommand{{"set", "GameScore", "int", " 12"}, "\" 12\" is not a number"},
        BadCommand{{"set", "GameScore", "int", "1.5"}, "\"1.5\" is not a number"},
        BadCommand{{"set", "GameScore", "int", ""}, "\"\" is not a number"},
        BadCommand{{"set", "GameScore", "int", "2147483648"}, "\"2147483648\" is out of range for a 32-bit int"},
        BadCommand{{"set", "GameScore", "int", "-2147483649"}, "is out of range"},
        BadCommand{{"set", "Sensitivity", "float", "fast"}, "\"fast\" is not a number for a 32-bit float"},
        BadCommand{{"set", "Sensitivity", "float", "0.5x"}, "\"0.5x\" is not a number"},
        BadCommand{{"set", "Sensitivity", "float", "1e39"}, "is out of range"},
        BadCommand{{"set", "Sensitivity", "float", "nan"}, "is not a finite number"},
        BadCommand{{"set", "Sensitivity", "float", "inf"}, "is not a finite number"}));

TEST(PrefsCommand, ExtremeIntsAreAccepted) {
    PrefsStore store;
    EXPECT_EQ(run(store, {"set", "a", "int", "2147483647"}).code, 0);
    EXPECT_EQ(run(store, {"set", "b", "int", "-2147483648"}).code, 0);
    EXPECT_EQ(store.getInt("a"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would give a wider type.
    EXPECT_EQ(store.getInt("b"), -2147483647 - 1);
}

}  // namespace
}  // namespace engine

// Lines written to break the driver: every one gets an error naming what was wrong, the right
// JSON-RPC code, and the session goes on.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameProcess.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

const std::vector<std::string> fixtureArgs = {"--root", KERBSIDE_SOURCE_DIR "/tests/e2e/automation/fixtures", "--seed", "3"};

// For example, nested(2) is "[[]]". The text is balanced, so it is valid JSON and only its depth
// can be at fault.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Params are pasted in as raw text, so a case can hold numbers exactly as written, such as 1e39,
// without a JSON library rounding or refusing them first.
std::string request(const std::string& method, const std::string& params) {
    return R"({"jsonrpc": "2.0", "id": 9, "method": ")" + method + R"(", "params": )" + params + "}";
}

// All cases go to one process in turn, so each also shows that the line before it left the driver
// able to answer.
TEST(HostileInputTest, EveryBadLineIsAnsweredWithItsCodeAndTheSessionGoesOn) {
    GameProcess game(fixtureArgs);
    struct Case {
        std::string line;
        int code;
        std::string message;
    };
    // Several values sit where a careless conversion would go unnoticed: 4294967296 is 2^32 and
    // would wrap to 0 in 32 bits, a valid scene index; 18446744073709551615 is 2^64-1 and would
    // become -1 as a signed number; 1e39 is beyond the largest float, about 3.4e38. 1000001 is one
    // past the frame limit. The NUL case is joined from a std::string because a plain literal
    // would end at that byte.
    const Case cases[] = {
        // The envelope.
        {R"({"jsonrpc": 2, "id": 1, "method": "scene.info"})", -32600, "invalid request"},
        {R"({"jsonrpc": null, "id": 1, "method": "scene.info"})", -32600, "invalid request"},
        {R"({"jsonrpc": [], "id": 1, "method": "scene.info"})", -32600, "invalid request"},
        {R"({"jsonrpc": {}, "id": 1, "method": "scene.info"})", -32600, "invalid request"},
        {R"({"jsonrpc": "2.0", "id": {"a": 1}, "method": "scene.info"})", -32600, "'id' must be a string, a number or null"},
        {R"({"jsonrpc": "2.0", "id": [1], "method": "scene.info"})", -32600, "'id' must be"},
        {R"({"jsonrpc": "2.0", "id": true, "method": "scene.info"})", -32600, "'id' must be"},
        {R"({"jsonrpc": "2.0", "id": )" + nested(10000) + R"(, "method": "scene.info"})", -32600, "nested deeper than 64"},
        {request("scene.info", R"({"a": )" + nested(10000) + "}"), -32600, "nested deeper than 64"},
        {std::string(R"({"jsonrpc": "2.0", "id": 1, "method": "scene.info"})") + '\0' + "tail", -32700, "NUL byte"},
        {"[]", -32600, "an empty batch"},
        // Parameters of the wrong type, for each kind of parameter.
        {request("scene.load", R"({"index": "0"})"), -32602, "'index' must be an integer"},
        {request("scene.load", R"({"index": 1.5})"), -32602, "'index' must be an integer"},
        {request("scene.load", R"({"index": null})"), -32602, "'index' must be an integer"},
        {request("ads.configure", R"({"service": "network", "interstitial": "yes"})"), -32602, "'interstitial' must be true or false"},
        {request("ads.configure", R"({"service": "network", "video": 1})"), -32602, "'video' must be true or false"},
        {request("ads.configure", R"({"service": "network", "videoSeconds": "long"})"), -32602, "'videoSeconds' must be a number"},
        {request("log.read", R"({"since": "start"})"), -32602, "'since' must be an integer"},
        {request("object.search", R"({"activeOnly": 1})"), -32602, "'activeOnly' must be true or false"},
        {request("input.set", R"({"steer": "left"})"), -32602, "'steer' must be a number"},
        {request("input.set", R"({"throttle": 1, "thrust": 1})"), -32602, "no axis named 'thrust'"},
        {request("input.set", R"({"steer": 1e7})"), -32602, "'steer' must be a number from -1e+06 to 1e+06"},
        // Numbers out of range are refused, never wrapped or made infinite.
        {request("prefs.set", R"({"key": "k", "type": "int", "value": 18446744073709551615})"), -32602, "'value' must be an integer"},
        {request("prefs.set", R"({"key": "k", "type": "float", "value": 1e39})"), -32602, "'value' must be a number"},
        {request("time.step", R"({"seconds": 1e19})"), -32602, "'seconds' must be a number from 0"},
        {request("time.step", R"({"frames": 1000001})"), -32602, "'frames' must be an integer from 0 to 1000000"},
        {request("scene.load", R"({"index": 4294967296})"), -32602, "'index' must be an integer"},
    };
    for (const Case& c : cases) {
        const json response = game.sendLine(c.line);
        // Only the start of a line is printed, as the deeply nested ones are over 20000 characters
        // long.
        ASSERT_TRUE(response.contains("error")) << c.line.substr(0, 120) << " -> " << response.dump();
        EXPECT_EQ(response["error"]["code"], c.code) << c.line.substr(0, 120);
        EXPECT_THAT(response["error"]["message"].get<std::string>(), HasSubstr(c.message)) << c.line.substr(0, 120);
    }
    // Both prefs.set cases used the key "k", so null shows that neither left a value behind.
    EXPECT_EQ(game.call("prefs.get", {{"key", "k"}})["value"], nullptr) << "nothing out of range was stored";
    EXPECT_EQ(game.call("scene.info")["scene"], "Street") << "the session goes on";
}

TEST(HostileInputTest, NotificationsAreNeverAnsweredAndBatchesAreServed) {
    GameProcess game(fixtureArgs);
    // These four lines carry no id and nothing is read after them. Had one been answered, its
    // reply would be read first by the call below and fail the id check.
    game.send(R"({"jsonrpc": "2.0", "method": "no.such"})");
    game.send(R"({"jsonrpc": "2.0", "method": "scene.info", "params": 5})");
    game.send(R"({"jsonrpc": "2.0", "method": "time.step", "params": {"frames": "x"}})");
    game.send(R"({"jsonrpc": "2.0", "method": "time.step", "params": {"frames": 2}})");
    // Only the last time.step had valid parameters, so exactly its 2 frames have run.
    EXPECT_EQ(game.call("scene.info")["frame"], 2) << "the next line read is the answer to this request";

    // Four entries go in and three replies come back: the time.step has no id and is left out. The
    // replies keep the order of the requests, and the bare 7, which is not an object, gets the
    // code for an invalid request.
    const json replies = game.sendLine(R"([{"jsonrpc": "2.0", "id": "a", "method": "scene.info"}, )"
                                       R"({"jsonrpc": "2.0", "method": "time.step"}, )"
                                       R"({"jsonrpc": "2.0", "id": "b", "method": "no.such"}, 7])");
    ASSERT_TRUE(replies.is_array());
    ASSERT_EQ(replies.size(), 3u) << replies.dump();
    EXPECT_EQ(replies[0]["id"], "a");
    EXPECT_EQ(replies[0]["result"]["scene"], "Street");
    EXPECT_EQ(replies[1]["error"]["code"], -32601);
    EXPECT_EQ(replies[2]["error"]["code"], -32600);
    // A time.step without parameters runs one frame, so 2 becomes 3.
    EXPECT_EQ(game.call("scene.info")["frame"], 3) << "the batch's notification ran";
}

TEST(HostileInputTest, ASceneFaultQuotingBytesThatAreNotUtf8IsStillAnswered) {
    const kerbside::test::TempDir root;
    // Created first because ofstream does not make missing folders.
    std::filesystem::create_directories(root / "scenes");
    // Good is listed first, so it has build index 0 and is the scene loaded at start-up.
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Good", "Bad"]})";
    std::ofstream(root / "scenes" / "Good.json") << R"({"objects": [{"name": "Keeper"}]})";
    // The bytes 0xFF and 0xFE never occur in UTF-8. An error message that quoted them unchanged
    // could not be written as JSON, so the reply itself is what is at risk here.
    std::ofstream(root / "scenes" / "Bad.json", std::ios::binary) << "{\"objects\": [{\"name\": \"A\xff\xfe\"}]}";
    GameProcess game({"--root", root.path().string()});
    const json response = game.request("scene.load", {{"scene", "Bad"}});
    ASSERT_TRUE(response.contains("error")) << response.dump();
    EXPECT_THAT(response["error"]["message"].get<std::string>(), HasSubstr("Bad.json"));
    // The failed load leaves the scene that was open before it in place.
    EXPECT_EQ(game.call("scene.info")["scene"], "Good");
}

TEST(HostileInputTest, AWriteTheStoreCannotKeepIsAnErrorNotASuccess) {
    const kerbside::test::TempDir dir;
    // A regular file at this path means that no folder can be made there, whatever the user's
    // permissions. The game still starts, and the fault shows only when something is written.
    std::ofstream(dir / "blocker") << "a file where the store's folder should be";
    GameProcess game({"--root", KERBSIDE_SOURCE_DIR "/tests/e2e/automation/fixtures", "--data-dir", (dir / "blocker").string()});
    const json set = game.request("prefs.set", {{"key", "GameScore"}, {"type", "int"}, {"value", 5}});
    ASSERT_TRUE(set.contains("error")) << set.dump();
    EXPECT_EQ(set["error"]["code"], -32000);
    // The message has to name the key that was lost as well as the reason, so both parts are
    // checked.
    EXPECT_THAT(set["error"]["message"].get<std::string>(), HasSubstr("did not keep \"GameScore\""));
    EXPECT_THAT(set["error"]["message"].get<std::string>(), HasSubstr("cannot use"));
    // Clearing the store is a write too and fails with the same code.
    EXPECT_EQ(game.request("prefs.deleteAll")["error"]["code"], -32000);
}

}  // namespace

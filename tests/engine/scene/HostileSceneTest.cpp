// Scene files written to break the loader: each fails with a message naming the place, in
// bounded time and memory, and the running scene goes on.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Gives the range cases an int field and a float field to overflow. describe ties the JSON names
// "count" and "speed" to the members.
struct Counter : Behaviour {
    int count = 0;
    float speed = 0;
    static void describe(ClassInfo<Counter>& c) {
        c.field("count", &Counter::count);
        c.field("speed", &Counter::speed);
    }
};

// Builds depth objects, each the only child of the one before, around a leaf. A depth of 1 gives
// {"name": "n", "children": [{"name": "leaf"}]}. Loops build the text, so a great depth costs no
// stack here.
std::string nestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

struct HostileCase {
    const char* name;
    std::string scene;            // the "objects" array of Bad.json
    std::string fanOutTemplate;   // templates/Fan.json, when the case needs it
    const char* fault;
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileScene : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override { ClassRegistry::instance().add<Counter>("Counter"); }
    void write(const std::string& name, const std::string& text) {
        // Needed for templates/Fan.json, whose folder does not exist yet.
        std::filesystem::create_directories((root.path() / name).parent_path());
        std::ofstream(root.path() / name, std::ios::binary) << text;
    }
    kerbside::test::TempDir root;
};

TEST_P(HostileScene, FailsWithOneMessageNamingThePlaceAndTheSceneGoesOn) {
    const HostileCase& c = GetParam();
    // Both scenes are listed, so that Bad is refused for what its file holds and not for being
    // outside the build.
    write("build.json", R"({"scenes": ["Good", "Bad"]})");
    write("Good.json", R"({"objects": [{"name": "Keeper"}]})");
    write("Bad.json", R"({"objects": [)" + c.scene + "]}");
    if (!c.fanOutTemplate.empty()) write("templates/Fan.json", c.fanOutTemplate);

    World world;
    SceneManager scenes(world, root.path());
    // Loaded first to give the failing load a running scene that must survive it, Keeper included.
    ASSERT_TRUE(scenes.loadNow("Good"));
    EXPECT_FALSE(scenes.loadNow("Bad"));
    EXPECT_EQ(scenes.activeSceneName(), "Good");
    EXPECT_TRUE(world.findByPath("Keeper"));
    const auto& errors = scenes.lastErrors();
    ASSERT_FALSE(errors.empty());
    // A template that includes itself three times grows as 3, 9, 27 instances, so reporting per
    // instance would swamp the list.
    EXPECT_LE(errors.size(), 8u) << "a handful of lines, not one per instance: " << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(c.fault)) << ::testing::PrintToString(errors);
}

// The number cases fail at different stages. 1e400 overflows even a double, so parsing itself
// fails. 18446744073709551615 is the largest unsigned 64-bit value and 1e39 is above the float
// maximum of about 3.4e38, so both parse and are refused at the field. The 5000 nested objects go
// far beyond the limit of 128 named in the message. The last two cases expect a template to be
// refused for where it lies.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScene,
    ::testing::Values(
        HostileCase{"NumberBeyondDouble", R"({"name": "A", "position": [1e400, 0, 0]})", "", "Bad.json: /: malformed JSON"},
        HostileCase{"IntBeyond64Bits",
                    R"({"name": "A", "components": [{"type": "Counter", "fields": {"count": 18446744073709551615}}]})", "",
                    "/objects/0/components/0/fields/count: integer out of range"},
        HostileCase{"FloatBeyondFloat", R"({"name": "A", "components": [{"type": "Counter", "fields": {"speed": 1e39}}]})",
                    "", "/objects/0/components/0/fields/speed: number out of range"},
        HostileCase{"ChildrenThousandsDeep", nestedChildren(5000), "", "nested more than 128 deep"},
        HostileCase{"TemplateThatIncludesItselfThrice", R"({"template": "templates/Fan.json"})",
                    R"({"name": "Fan", "children": [{"template": "templates/Fan.json"}, {"template": "templates/Fan.json"},
                                                     {"template": "templates/Fan.json"}]})",
                    "templates/Fan.json"},
        HostileCase{"TemplateUpTheTree", R"({"template": "../../../../etc/passwd"})", "",
                    "Bad.json: /objects/0/template: template '../../../../etc/passwd' is outside the scene folder"},
        HostileCase{"TemplateAbsolute", R"({"template": "/etc/passwd"})", "",
                    "Bad.json: /objects/0/template: template '/etc/passwd' is outside the scene folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

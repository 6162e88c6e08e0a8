// The class registry: fields, methods and class-wide values by name.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Record.h"

using namespace engine;

namespace {

/// A record held by a component: named members, nested and listed like any value.
struct Offer {
    std::string name;
    int price = 0;
    // Written in JSON as the path of the object, and turned into a reference through the
    // RefContext passed to set.
    Ref<GameObject> shows;
    // The names given here are the keys accepted in JSON. Any other key makes the whole value be
    // refused, as the fault cases further down show.
    static void describe(RecordInfo<Offer>& r) {
        r.field("name", &Offer::name);
        r.field("price", &Offer::price);
        r.field("shows", &Offer::shows);
    }
};

// Holds one field of each value kind the tests convert, a class-wide value, and three methods that
// differ in argument and result.
struct Panel : Behaviour {
    bool shown = false;
    int count = 0;
    float speed = 0;
    std::string caption;
    glm::vec3 offset{0};
    Color tint;
    std::vector<int> prices;
    Ref<GameObject> target;
    Ref<Panel> other;
    std::vector<Offer> offers;
    // Left out of describe, so it cannot be reached by name. It only shows what SetCaption
    // received.
    std::string lastArg;
    // One variable for all panels and all tests in the process, so a test that changes it has to
    // put it back.
    static inline int sharedCounter = 3;

    static void describe(ClassInfo<Panel>& c) {
        c.field("shown", &Panel::shown);
        c.field("count", &Panel::count);
        c.field("speed", &Panel::speed);
        c.field("caption", &Panel::caption);
        c.field("offset", &Panel::offset);
        c.field("tint", &Panel::tint);
        c.field("prices", &Panel::prices);
        c.field("target", &Panel::target);
        c.field("other", &Panel::other);
        c.field("offers", &Panel::offers);
        // Takes the address of a plain variable instead of a member pointer, which is why reading
        // and writing it later needs no panel.
        c.staticField("sharedCounter", &Panel::sharedCounter);
        c.method("Show", &Panel::Show);
        c.method("SetCaption", &Panel::SetCaption);
        c.method("Total", &Panel::Total);
    }
    void Show() { shown = true; }
    void SetCaption(std::string s) { lastArg = std::move(s); }
    // Doubles count so that the result of a call by name differs from the stored field: a count of
    // 4 gives 8.
    int Total() const { return count * 2; }
};

// Translates between path strings and objects of one world for the reference fields. A path that
// leads nowhere gives null and fills in the error, and that text is the reason set reports.
struct Paths final : RefContext {
    World& world;
    explicit Paths(World& w) : world(w) {}
    GameObject* resolve(std::string_view path, std::string& error) const override {
        // Uses findByPath instead of find, so a reference to an inactive object can be resolved
        // too.
        GameObject* o = world.findByPath(path);
        if (!o) error = "no object at path '" + std::string(path) + "'";
        return o;
    }
    std::string pathOf(const GameObject& o) const override { return World::pathOf(o); }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { desc = &ClassRegistry::instance().add<Panel>("Panel"); }
    // The result of findField is used unchecked, so the name must be one that describe registers.
    bool set(const char* field, const Json& value, std::string& error) {
        return desc->findField(field)->set(panel, value, paths, error);
    }
    World world;
    const ClassDesc* desc = nullptr;
    // Members are initialised in the order they are declared. The world has to stand above both
    // panel and paths, since it is used to build them.
    Panel& panel = world.createObject("Canvas").addComponent<Panel>();
    Paths paths{world};
};

TEST_F(RegistryTest, FieldsReadAndWriteEveryValueKind) {
    world.createObject("Plain", &panel.gameObject());
    std::string error;
    // References are given as paths. For "other" the path leads to the object Canvas, and the
    // field then takes the Panel component found on it, here the panel itself.
    const Json values = Json::parse(R"({"shown": true, "count": 5, "speed": 2.5, "caption": "Go", "offset": [1, 2, 3],
        "tint": [1, 0, 0], "prices": [100, 200], "target": "Canvas/Plain", "other": "Canvas"})");
    for (const auto& [name, value] : values.items()) {
        ASSERT_TRUE(set(name.c_str(), value, error)) << name << ": " << error;
    }
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.count, 5);
    EXPECT_EQ(panel.caption, "Go");
    EXPECT_EQ(panel.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(panel.tint, (Color{1, 0, 0, 1})) << "alpha defaults to 1";
    EXPECT_EQ(panel.prices, (std::vector<int>{100, 200}));
    EXPECT_EQ(panel.target->name(), "Plain");
    EXPECT_EQ(panel.other.get(), &panel);
    // Reading back must give the JSON that was written. This is also the check on speed: 2.5 is
    // exact as a float, so it returns unchanged.
    for (const auto& [name, value] : values.items()) {
        if (name == "tint") continue;  // written back with its alpha
        EXPECT_EQ(desc->findField(name)->get(panel, paths), value) << name;
    }
}

TEST_F(RegistryTest, WrongValuesAreRefusedWithAReason) {
    // Exists but carries no Panel, so the last case gets past the path lookup and fails on the
    // component.
    world.createObject("NoPanel");
    struct Case {
        const char* field;
        Json value;
        const char* reason;
    };
    // The numeric cases sit at the edges of conversion. 1e12 is whole but is a floating-point JSON
    // number, so it counts as no integer. 4294967296 is 2 to the 32nd and would be cut to 0 in 32
    // bits. The reason is matched as a part of the message, so the text around it may vary.
    const Case cases[] = {
        {"count", "five", "expected an integer"},
        {"count", 1e12, "expected an integer"},
        {"count", 4294967296LL, "integer out of range"},
        {"count", 18446744073709551615ULL, "integer out of range"},  // not wrapped to -1
        {"offset", Json::array({1e39, 0, 0}), "finite numbers"},     // beyond a float: not infinity
        {"shown", 1, "expected a bool"},
        {"offset", Json::array({1, 2}), "3 numbers"},
        {"prices", Json::array({1, "x"}), "[1]: expected an integer"},
        {"target", "Nowhere", "no object at path 'Nowhere'"},
        {"other", "NoPanel", "no component of the required type"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(set(c.field, c.value, error)) << c.field;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.field << ": " << error;
    }
    EXPECT_EQ(panel.count, 0) << "a refused value leaves the field as it was";
}

TEST_F(RegistryTest, RecordsReadTheirNamedMembersAndRefuseUnknownOnes) {
    world.createObject("Plain", &panel.gameObject());
    std::string error;
    // The second record gives only its name, so its price has to come from the default in Offer.
    ASSERT_TRUE(set("offers", Json::parse(R"([{"name": "A", "price": 5, "shows": "Canvas/Plain"}, {"name": "B"}])"), error))
        << error;
    ASSERT_EQ(panel.offers.size(), 2u);
    EXPECT_EQ(panel.offers[0].price, 5);
    EXPECT_EQ(panel.offers[0].shows->name(), "Plain");
    EXPECT_EQ(panel.offers[1].price, 0) << "a member left out keeps its default";
    EXPECT_EQ(desc->findField("offers")->get(panel, paths)[0],
              Json::parse(R"({"name": "A", "price": 5, "shows": "Canvas/Plain"})"));

    // The message leads to the fault from the outside in: first the index in the list, then the
    // member, then the reason. In the second case the first record is fine, and the list is
    // refused all the same.
    const std::pair<const char*, const char*> faults[] = {
        {R"([{"nmae": "A"}])", "[0]: unknown member 'nmae'"},
        {R"([{"name": "A"}, {"price": "x"}])", "[1]: price: expected an integer"},
        {R"([5])", "[0]: expected an object"},
    };
    for (const auto& [value, reason] : faults) {
        EXPECT_FALSE(set("offers", Json::parse(value), error)) << value;
        EXPECT_NE(error.find(reason), std::string::npos) << value << ": " << error;
    }
    EXPECT_EQ(panel.offers.size(), 2u) << "a refused value leaves the field as it was";
}

TEST_F(RegistryTest, MethodsAreCalledByNameWithTheirArgument) {
    Json result;
    std::string error;
    // A method without a parameter is called with a null argument.
    ASSERT_TRUE(desc->findMethod("Show")->call(panel, nullptr, paths, result, error));
    EXPECT_TRUE(panel.shown);
    ASSERT_TRUE(desc->findMethod("SetCaption")->call(panel, "Hello", paths, result, error));
    EXPECT_EQ(panel.lastArg, "Hello");
    // A number is not turned into text for a string parameter; the call is refused.
    EXPECT_FALSE(desc->findMethod("SetCaption")->call(panel, 3, paths, result, error));
    panel.count = 4;
    ASSERT_TRUE(desc->findMethod("Total")->call(panel, nullptr, paths, result, error));
    EXPECT_EQ(result, 8);
    EXPECT_EQ(desc->findMethod("SetCaption")->arg, ArgKind::String);
    EXPECT_EQ(desc->findMethod("Nope"), nullptr);
    // Looking up by name and by instance gives the very pointer that add returned, so the class
    // has one descriptor and comparing addresses is enough.
    EXPECT_EQ(ClassRegistry::instance().find("Panel"), desc);
    EXPECT_EQ(ClassRegistry::instance().of(panel), desc);
}

TEST_F(RegistryTest, ClassWideValuesResetToTheirFirstValue) {
    // Written directly, past the registry. The get below still sees 99, because the registered
    // field refers to the variable itself and holds no copy.
    Panel::sharedCounter = 99;
    std::string error;
    EXPECT_EQ(desc->findStaticField("sharedCounter")->get(paths), 99);
    ASSERT_TRUE(desc->findStaticField("sharedCounter")->set(12, paths, error));
    EXPECT_EQ(Panel::sharedCounter, 12);
    // Brings back 3, the value the counter had when the class was registered, over both the direct
    // write and the one made by name. It also leaves the shared counter as other tests expect it.
    ClassRegistry::instance().resetStaticFields();
    EXPECT_EQ(Panel::sharedCounter, 3);
}

}  // namespace

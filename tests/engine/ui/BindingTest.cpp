// Bindings are scene data checked when they load, and call their method with a fixed argument
// or the control's own value.
#include <filesystem>

#include "UiFixture.h"
#include "engine/scene/SceneLoader.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks bindings, which tie a control's event to a named method on a component of a target
// object, from their JSON form to the call itself. Single bindings are read through Codec against
// the test world, and whole scenes are loaded from this folder with SceneLoader. Handlers record
// their calls as text in the shared calls list, so the tests compare that list after working a
// control and clear it between steps.
const std::filesystem::path fixtures = KERBSIDE_SOURCE_DIR "/tests/engine/ui/fixtures";

TEST_F(UiTest, ABindingThatCannotBeCalledIsALoadErrorNamingIt) {
    // Exists but carries no Probe, for the case where the object is found and the component is
    // not.
    world.createObject("Bare");
    struct Case {
        Json binding;
        bool onToggle;  // read as a toggle's binding (which passes a bool) instead of a button's
        const char* error;
    };
    // Either half alone would suit a toggle, since SetFlag takes a bool and a toggle passes one.
    // The refusal can therefore come only from giving both.
    const Json both = {{"target", "Receiver"}, {"component", "Probe"}, {"method", "SetFlag"}, {"arg", true}, {"dynamic", true}};
    // Arguments must match the parameter type without conversion: 2.5 is not cut to an int and 1
    // does not pass for a bool. A dynamic binding is checked against the control too, so SetFlag
    // fails on a button, which has no value, and SetCount fails on a toggle, which passes a bool.
    const Case cases[] = {
        {{{"target", "Receiver"}, {"component", "Prob"}, {"method", "Ping"}}, false, "unknown component class 'Prob'"},
        {call("Pong"), false, "component 'Probe' has no method 'Pong'"},
        {{{"target", "Bare"}, {"component", "Probe"}, {"method", "Ping"}}, false, "object 'Bare' has no 'Probe' component"},
        {{{"target", "Nowhere"}, {"component", "Probe"}, {"method", "Ping"}}, false, "Probe.Ping: target: no object at path 'Nowhere'"},
        {call("SetCount", "five"), false, "Probe.SetCount takes an int: \"arg\": expected an integer"},
        {call("SetCount", 2.5), false, "Probe.SetCount takes an int"},
        {call("SetFlag", 1), false, "Probe.SetFlag takes a bool"},
        {call("TakeObject", "Nowhere"), false, "Probe.TakeObject takes an object: \"arg\": no object at path 'Nowhere'"},
        {call("Ping", 1), false, "Probe.Ping takes no argument, but \"arg\" is given"},
        {call("SetCount"), false, "Probe.SetCount takes an int: give \"arg\" or \"dynamic\""},
        {dynamicCall("SetFlag"), false, "Probe.SetFlag: this control has no value to pass"},
        {dynamicCall("SetCount"), true, "Probe.SetCount takes an int, but this control passes a bool"},
        {both, true, "give either \"arg\" or \"dynamic\", not both"},
        {{{"target", "Receiver"}, {"component", "GameObject"}, {"method", "Destroy"}}, false, "GameObject has no bindable method 'Destroy'"},
        {{{"target", "Receiver"}, {"component", "Probe"}, {"method", "Ping"}, {"args", 1}}, false, "unknown binding key 'args'"},
        {Json::array({1}), false, "expected a binding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding.dump());
        std::string error;
        bool loaded;
        // The binding's C++ type tells the reader which value the control passes, so the same JSON
        // can be valid for a toggle and wrong for a button.
        if (c.onToggle) {
            ValueBinding<bool> b;
            loaded = Codec<ValueBinding<bool>>::read(c.binding, b, WorldRefs(world), error);
        } else {
            Binding b;
            loaded = Codec<Binding>::read(c.binding, b, WorldRefs(world), error);
        }
        EXPECT_FALSE(loaded);
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Starts from an empty world because the scene file brings its own objects. The classes must be
// registered before a load, as the scene names them by text, and calls is cleared because it
// outlives a single test.
class SceneBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiClasses();
        ClassRegistry::instance().add<Probe>("Probe");
        calls.clear();
    }
    // Returns null when the scene does not load, with the reasons added to errors.
    Scene* load(const std::string& file, std::vector<std::string>& errors) {
        return SceneLoader(fixtures).build(world, fixtures / file, file, 0, errors);
    }
    // The path must lead to an object that has a T, since the result is dereferenced.
    template <class T>
    T& control(const std::string& path) {
        GameObject* o = world.findByPath(path);
        EXPECT_TRUE(o) << path;
        return *o->getComponent<T>();
    }
    World world;
};

TEST_F(SceneBindingTest, ASceneWithAnUncallableBindingDoesNotLoadAndSaysWhere) {
    std::vector<std::string> errors;
    // Both faults are reported from one load, so the loader goes on after the first. Indices count
    // from 0: the first message points at the second binding in the onClick of the first child of
    // the second object.
    EXPECT_EQ(load("BadControls.json", errors), nullptr);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("BadControls.json: /objects/1/children/0/components/0/fields/onClick: [1]: "
                                              "component 'Probe' has no method 'StartStuntMode'"),
                                    HasSubstr("BadControls.json: /objects/1/children/1/components/0/fields/onValueChanged: "
                                              "[0]: unknown component class 'MainMenu'")));
}

TEST_F(SceneBindingTest, ControlsCallWithTheirFixedArgumentOrTheirOwnValue) {
    std::vector<std::string> errors;
    Scene* scene = load("Controls.json", errors);
    ASSERT_TRUE(scene) << ::testing::PrintToString(errors);
    world.switchToScene(*scene);

    // One click runs the button's six bindings in their listed order, and null is a valid object
    // argument.
    EXPECT_TRUE(control<Button>("Canvas/Fixed").click());
    EXPECT_THAT(calls, ElementsAre("Ping()", "SetFlag(true)", "SetLevel(2.000000)", "SetName(garage)", "TakeObject(Panel)",
                                   "TakeObject(null)"));

    calls.clear();
    // The toggle has two bindings. The second passes the toggle itself and is recorded as on, so
    // the new state is in place before the handlers run.
    control<Toggle>("Canvas/Music").setIsOn(true);
    control<Slider>("Canvas/Sensitivity").setValue(0.25f);
    control<Dropdown>("Canvas/Quality").setValue(2);
    EXPECT_TRUE(control<InputField>("Canvas/PlayerName").endEdit("Ana"));
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "TakeToggle(Music:on)", "SetLevel(0.250000)", "SetCount(2)", "SetName(Ana)"));
    EXPECT_EQ(control<Slider>("Canvas/Sensitivity").value(), 0.25f);
    EXPECT_EQ(control<InputField>("Canvas/PlayerName").text, "Ana");

    calls.clear();
    // The button has a call on the receiver and one that deactivates its own panel. The second
    // click then returns false because an ancestor is inactive, although the button itself was not
    // changed.
    EXPECT_TRUE(control<Button>("Canvas/Panel/Close").click());
    EXPECT_THAT(calls, ElementsAre("SetCount(5)"));
    EXPECT_FALSE(world.findByPath("Canvas/Panel")->activeSelf()) << "the object's own SetActive";
    EXPECT_FALSE(control<Button>("Canvas/Panel/Close").click()) << "the closed panel's button is out of reach";
}

TEST_F(SceneBindingTest, LoadingSetsValuesWithoutRunningHandlers) {
    std::vector<std::string> errors;
    Scene* scene = load("Controls.json", errors);
    ASSERT_TRUE(scene) << ::testing::PrintToString(errors);
    world.switchToScene(*scene);
    // A frame is run so that a handler call put off until the first update would be caught as
    // well.
    world.frame(1.0f / 60);
    EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
    EXPECT_EQ(control<Slider>("Canvas/Sensitivity").value(), 1.5f) << "the range loads before the value";
    EXPECT_EQ(control<Dropdown>("Canvas/Quality").value(), 1);
}

TEST_F(SceneBindingTest, ACopiedControlCallsWithTheCopyAsItsArgument) {
    std::vector<std::string> errors;
    Scene* scene = load("Controls.json", errors);
    ASSERT_TRUE(scene) << ::testing::PrintToString(errors);
    world.switchToScene(*scene);

    // The original toggle passes itself as an argument. The copy must pass the copy, or its
    // handler would read the wrong toggle, while the target outside the copied tree stays the same
    // Receiver.
    GameObject* copy = world.instantiate(*world.findByPath("Canvas/Music"), world.findByPath("Canvas"));
    ASSERT_TRUE(copy);
    const auto& bindings = copy->getComponent<Toggle>()->onValueChanged;
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].argument, Binding::Argument::ControlValue);
    EXPECT_EQ(bindings[1].objectArgument.get(), copy) << "a reference into the copied tree points at the copy";
    EXPECT_EQ(bindings[1].target.get(), world.findByPath("Receiver"));
}

TEST_F(UiTest, ACallToADestroyedTargetIsLoggedAndSkipped) {
    world.createObject("Doomed").addComponent<Probe>();
    Button& button = widget("Start", {0, 0}, {100, 100}).addComponent<Button>();
    Json doomed = call("SetCount", 1);
    doomed["target"] = "Doomed";
    // Bound while Doomed still exists, because reading a binding fails when its target path leads
    // nowhere.
    button.onClick = {bind<Binding>(doomed), bind<Binding>(call("SetCount", 2))};

    world.destroy(*world.findByPath("Doomed"));
    // Destruction takes effect at the end of a frame, so the target is gone only after this one.
    world.frame(1.0f / 60);
    LogCapture log;
    EXPECT_TRUE(button.click());
    EXPECT_THAT(calls, ElementsAre("SetCount(2)")) << "the other bindings still run";
    EXPECT_TRUE(log.contains("Button 'Canvas/Start': the target of Probe.SetCount is gone; call skipped"))
        << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace uitest

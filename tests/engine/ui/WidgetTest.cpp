// Controls act only when a tap could reach them, run their handlers on changes only, and keep
// their values inside their ranges; the canvas lays widgets out for any screen.
#include <functional>
#include <limits>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ToggleGroup.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case breaks one condition on a fresh button, so a refused click can only come from that
// condition. The live button at the end has the same kind of setup with nothing broken, and shows
// that it does click.
TEST_F(UiTest, ClickActsOnlyWhenInteractableEnabledAndActiveInHierarchy) {
    struct Case {
        const char* name;
        std::function<void(Button&)> spoil;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"object inactive", [](Button& b) { b.gameObject().setActive(false); }},
        {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
        {"component disabled", [](Button& b) { b.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own panel because the "parent inactive" case switches the button's
        // parent off. With a shared parent, that would also silence the buttons of later cases.
        GameObject& panel = widget(std::string("Panel ") + c.name, {0, 0}, {500, 500});
        Button& button = widget("Button", {0, 0}, {100, 100}, &panel).addComponent<Button>();
        button.onClick.push_back(bind<Binding>(call("Ping")));
        calls.clear();

        c.spoil(button);
        EXPECT_FALSE(button.click());
        EXPECT_THAT(calls, IsEmpty());
        world.frame(1.0f / 60);
        EXPECT_THAT(calls, IsEmpty()) << "nothing is queued for later either";
    }

    Button& live = widget("Live", {0, 0}, {100, 100}).addComponent<Button>();
    // The second binding carries the 3 stored in its JSON, since click() has no value of its own
    // to pass.
    live.onClick = {bind<Binding>(call("Ping")), bind<Binding>(call("SetCount", 3))};
    EXPECT_TRUE(live.click());
    EXPECT_THAT(calls, ElementsAre("Ping()", "SetCount(3)")) << "bindings run once each, in order";
}

// Press and release work as a pair: each is accepted once, returns false when repeated, and runs
// its own list of bindings.
TEST_F(UiTest, AHeldControlCallsOnceOnPressAndOnceOnRelease) {
    EventTrigger& held = widget("Nitro", {0, 0}, {100, 100}).addComponent<EventTrigger>();
    held.onPointerDown.push_back(bind<Binding>(call("SetFlag", true)));
    held.onPointerUp.push_back(bind<Binding>(call("SetFlag", false)));

    EXPECT_TRUE(held.press());
    EXPECT_FALSE(held.press()) << "a finger already down does not press again";
    EXPECT_TRUE(held.release());
    EXPECT_FALSE(held.release()) << "nothing to release";
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)"));

    calls.clear();
    EXPECT_TRUE(held.tap({0, 0}, {}));
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)")) << "a tap is a press and a release";

    calls.clear();
    EXPECT_TRUE(held.press());
    held.gameObject().setActive(false);
    EXPECT_TRUE(held.release()) << "a press gets its release, even while its control is hidden";
    // The object is made active again first, so the refused press below can only be due to
    // interactable. That press adds no call, which is why the list still ends with the release.
    held.gameObject().setActive(true);
    held.interactable = false;
    EXPECT_FALSE(held.press());
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)"));
}

TEST_F(UiTest, ToggleRunsItsHandlerOnlyWhenItsStateChanges) {
    Toggle& toggle = widget("Sound", {0, 0}, {100, 100}).addComponent<Toggle>();
    // The binding is dynamic, so the recorded argument is the value the toggle passes, not one
    // stored in the JSON.
    toggle.onValueChanged.push_back(bind<ValueBinding<bool>>(dynamicCall("SetFlag")));

    toggle.setIsOn(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)"));
    toggle.setIsOn(true);
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)")) << "the same value again runs nothing";

    // The silent write really changes the state. That makes the last setIsOn(true) a change from
    // off to on again, and so the source of the second recorded call.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)"));

    toggle.interactable = false;
    EXPECT_FALSE(toggle.tap({}, {}));
    EXPECT_FALSE(toggle.isOn()) << "a tap on a non-interactable toggle changes nothing";
    toggle.setIsOn(true);
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(true)")) << "code may still set it";
}

// TakeToggle records the toggle's state at the moment of the call, so the list shows both the
// order of the calls and what a handler sees while it runs.
TEST_F(UiTest, ToggleGroupSwitchesTheOthersOffBeforeTheNewOneReports) {
    auto& group = world.createObject("Modes", &canvas->gameObject()).addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (const char* name : {"Buttons", "Accel", "Steering"}) {
        Toggle& t = widget(name, {0, 0}, {100, 100}).addComponent<Toggle>();
        t.group = &group;
        // The argument is a scene path that WorldRefs resolves, and the handler receives the
        // Toggle on that object. Each toggle passes itself, so every entry names the toggle that
        // changed.
        t.onValueChanged.push_back(bind<ValueBinding<bool>>(call("TakeToggle", World::pathOf(t.gameObject()))));
        toggles.push_back(&t);
    }
    // One toggle must already be on, so that switching on the second causes two changes: Buttons
    // goes off, then Accel goes on.
    toggles[0]->setIsOn(true);
    calls.clear();

    toggles[1]->setIsOn(true);
    EXPECT_THAT(calls, ElementsAre("TakeToggle(Buttons:off)", "TakeToggle(Accel:on)"));
    EXPECT_FALSE(toggles[0]->isOn());

    calls.clear();
    // The tap returns true although the state stays as it was: true means that the control took
    // the tap, not that its value changed.
    EXPECT_TRUE(toggles[1]->tap({}, {}));
    EXPECT_TRUE(toggles[1]->isOn()) << "the group's only toggle that is on cannot be switched off";
    EXPECT_THAT(calls, IsEmpty());

    group.allowSwitchOff = true;
    toggles[1]->setIsOn(false);
    EXPECT_THAT(calls, ElementsAre("TakeToggle(Accel:off)"));
}

// A value is fitted in two ways: it is held between the limits and, for whole numbers, rounded, so
// 2.6 gives 3 and -2.7 gives -3. In 0.5..2.5 the input 2.5 must give 2, because 3 would pass the
// maximum. Limits given in reverse, 10 and 0, still hold the value between 0 and 10.
TEST_F(UiTest, SliderKeepsItsValueInsideTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float min, max;
        bool whole;
        float input, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 7, 1},     {0, 1, false, inf, 1},
        {-5, 5, true, 2.4f, 2},      {-5, 5, true, 2.6f, 3},   {-5, 5, true, -2.7f, -3}, {-5, 5, true, 99, 5},
        {0.5f, 2.5f, true, 2.5f, 2}, {10, 0, false, 12, 10},   {10, 0, false, -1, 0},   {0, 1, false, nan, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " <- " << c.input);
        Slider& s = widget("Slider", {0, 0}, {100, 10}).addComponent<Slider>();
        s.setMinValue(c.min);
        s.setMaxValue(c.max);
        s.setWholeNumbers(c.whole);
        // The range is set before this starting value, so 0.5 is fitted to the case's own limits.
        // The NaN case depends on it: a NaN input is ignored and the earlier 0.5 stays.
        s.setValueWithoutNotify(0.5f);
        s.setValue(c.input);
        EXPECT_EQ(s.value(), c.expected);
    }
}

TEST_F(UiTest, SliderReportsTheFittedValueOnlyOnAChange) {
    Slider& s = widget("Sensitivity", {0, 0}, {100, 10}).addComponent<Slider>();
    s.setMaxValue(2);
    s.onValueChanged.push_back(bind<ValueBinding<float>>(dynamicCall("SetLevel")));
    s.setValue(5);
    s.setValue(3);
    EXPECT_THAT(calls, ElementsAre("SetLevel(2.000000)")) << "3 fits to 2 again: no change, no call";

    s.setMaxValue(1);
    EXPECT_EQ(s.value(), 1.0f) << "a narrower range pulls the value in";
    // Still one call: the value went from 2 to 1 because the range shrank, and that does not run
    // the handler.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.1f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {nan, 0.6f}};
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        Image image;
        // The starting 0.6 differs from the expected result of every other case, so only an
        // ignored input, the NaN, can leave it in place.
        image.setFillAmount(0.6f);
        image.setFillAmount(input);
        EXPECT_EQ(image.fillAmount(), expected);
    }
    Image loaded;
    std::string error;
    ASSERT_TRUE(ClassRegistry::instance().of<Image>()->findField("fillAmount")->set(loaded, Json(4.0), WorldRefs(world), error));
    EXPECT_EQ(loaded.fillAmount(), 1.0f) << "scene data goes through the same clamp";
}

TEST_F(UiTest, AnAlignmentOutsideTheNineIsALoadError) {
    Text text;
    const FieldDesc* field = ClassRegistry::instance().of<Text>()->findField("alignment");
    std::string error;
    ASSERT_TRUE(field->set(text, Json(4), WorldRefs(world), error)) << error;
    EXPECT_EQ(text.alignment, TextAlignment::MiddleCenter);
    EXPECT_FALSE(field->set(text, Json(9), WorldRefs(world), error));
    EXPECT_EQ(error, "alignment 9 is not in 0..8");
    // The rejected 9 leaves the field as it was, still holding the 4 that was stored before.
    EXPECT_EQ(text.alignment, TextAlignment::MiddleCenter);
}

TEST_F(UiTest, DropdownKeepsItsIndexWithinTheOptions) {
    Dropdown& d = widget("Quality", {0, 0}, {100, 10}).addComponent<Dropdown>();
    d.onValueChanged.push_back(bind<ValueBinding<int>>(dynamicCall("SetCount")));
    // Index 3 is fitted to 0, which is already the current index, so there is no change to report.
    d.setValue(3);
    EXPECT_EQ(d.value(), 0) << "no options: index 0";
    EXPECT_THAT(calls, IsEmpty());

    d.setOptions({"Low", "Medium", "High"});
    // The order matters: from 0 the index goes to 1, 2, 0 and 2, each different from the one
    // before, so all four inputs produce a call. Two equal results in a row would produce only
    // one.
    const std::pair<int, int> cases[] = {{1, 1}, {7, 2}, {-4, 0}, {2, 2}};
    for (const auto& [input, expected] : cases) {
        d.setValue(input);
        EXPECT_EQ(d.value(), expected) << input;
    }
    EXPECT_THAT(calls, ElementsAre("SetCount(1)", "SetCount(2)", "SetCount(0)", "SetCount(2)"));

    // The index is 2 when the list shrinks to a single option, so it has to move back to 0 to stay
    // valid.
    d.setOptions({"Only"});
    EXPECT_EQ(d.value(), 0);
    d.interactable = false;
    // Index 0 is valid here, so the refusal comes from interactable alone.
    EXPECT_FALSE(d.choose(0));
}

// The bar's anchors span the full width at the top edge, so its size is 2560 - 100 = 2460 by 200.
// Its pivot, the middle of its top edge, sits at (1280, 1440), giving x 50 to 2510 and y 1240 to
// 1440. The centred child sits around the bar's middle, (1280, 1340), reaching 30 to each side and
// 20 up and down.
TEST_F(UiTest, WidgetRectanglesFollowAnchorsPivotAndScreenSize) {
    GameObject& corner = widget("Corner", {40, 20}, {200, 100});
    GameObject& bar = world.createObject("Bar", &canvas->gameObject());
    auto& stretch = bar.addComponent<RectTransform>();
    stretch.anchorMin = {0, 1};
    stretch.anchorMax = {1, 1};
    stretch.pivot = {0.5f, 1};
    stretch.sizeDelta = {-100, 200};  // full width less 50 each side, 200 high, at the top
    GameObject& centred = world.createObject("Centred", &bar);
    centred.addComponent<RectTransform>().sizeDelta = {60, 40};
    GameObject& plain = world.createObject("Plain", &bar);  // no rectangle of its own: fills its parent

    const glm::vec2 reference{2560, 1440};
    EXPECT_TRUE(sameRect(RectTransform::screenRect(corner, reference), {{40, 20}, {240, 120}}));
    EXPECT_TRUE(sameRect(RectTransform::screenRect(bar, reference), {{50, 1240}, {2510, 1440}}));
    EXPECT_TRUE(sameRect(RectTransform::screenRect(centred, reference), {{1250, 1320}, {1310, 1360}}));
    EXPECT_TRUE(sameRect(RectTransform::screenRect(plain, reference), {{50, 1240}, {2510, 1440}}));

    EXPECT_TRUE(sameRect(RectTransform::screenRect(corner, {1280, 720}), {{20, 10}, {120, 60}})) << "half the reference";
    canvas->setMatchWidthOrHeight(1);  // keep the reference height on a wider screen
    // Matching height gives 1080 / 1440 = 0.75, which makes the canvas 2880 / 0.75 = 3840 units
    // wide. The bar then runs from 50 to 3790 units, or 37.5 to 2842.5 pixels.
    EXPECT_FLOAT_EQ(canvas->scaleFactor({2880, 1080}), 0.75f);
    EXPECT_TRUE(sameRect(RectTransform::screenRect(bar, {2880, 1080}), {{37.5f, 930}, {2842.5f, 1080}}));
    canvas->setMatchWidthOrHeight(0);
    // Matching width uses the other ratio, 2880 / 2560 = 1.125.
    EXPECT_FLOAT_EQ(canvas->scaleFactor({2880, 1080}), 1.125f);

    EXPECT_FALSE(RectTransform::screenRect(world.createObject("Loose"), reference)) << "not under a canvas";
}

}  // namespace
}  // namespace uitest

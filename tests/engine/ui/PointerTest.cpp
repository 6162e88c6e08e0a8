// The pointer-over test and taps find the topmost raycast-target graphic under a screen point.
#include <functional>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends taps, held pointers and shortcuts through EventSystem and checks which control reacts.
// Widgets are laid out in canvas units, while pointers are given in screen pixels at half that
// scale, so a widget at 400 with a width of 200 covers pixels 200 to 300. Most controls get an
// Image so that the pointer can hit them, and their bindings write to the shared calls list. The
// number passed to SetCount tells which button fired.
const glm::vec2 screen{1280, 720};  // half the reference size: canvas units are halved

TEST_F(UiTest, PointerIsOverOnlyActiveRaycastTargetsOnAnEnabledCanvas) {
    GameObject& panel = widget("Panel", {200, 200}, {400, 400});
    Image& image = panel.addComponent<Image>();
    // The panel covers pixels 100 to 300 on both axes, so these are its centre, its corner, and a
    // point one pixel beyond its left edge.
    const glm::vec2 inside{200, 200}, edge{100, 100}, outside{99, 150};

    EXPECT_TRUE(EventSystem::isPointerOver(inside, screen));
    EXPECT_TRUE(EventSystem::isPointerOver(edge, screen)) << "edges count";
    EXPECT_FALSE(EventSystem::isPointerOver(outside, screen));

    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
    };
    const Case cases[] = {
        {"object inactive", [&] { panel.setActive(false); }, [&] { panel.setActive(true); }},
        {"canvas object inactive", [&] { canvas->gameObject().setActive(false); }, [&] { canvas->gameObject().setActive(true); }},
        {"image disabled", [&] { image.setEnabled(false); }, [&] { image.setEnabled(true); }},
        {"canvas disabled", [&] { canvas->setEnabled(false); }, [&] { canvas->setEnabled(true); }},
        {"not a raycast target", [&] { image.raycastTarget = false; }, [&] { image.raycastTarget = true; }},
    };
    // Each condition is undone before the next is tried. The second check proves that the panel is
    // hit again, so no case can pass because of the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_FALSE(EventSystem::isPointerOver(inside, screen));
        c.mend();
        EXPECT_TRUE(EventSystem::isPointerOver(inside, screen));
    }

    GameObject& loose = world.createObject("Loose");  // not under a canvas
    // Large enough to cover the tested point if it counted, so only the lack of a canvas keeps it
    // from being hit.
    loose.addComponent<RectTransform>().sizeDelta = {5000, 5000};
    loose.addComponent<Image>();
    EXPECT_FALSE(EventSystem::isPointerOver(outside, screen));
}

TEST_F(UiTest, ATapReachesTheTopmostWidgetOnly) {
    // The explicit return type matters: without it the lambda would return the button by value
    // instead of a reference to the one on the object.
    auto makeButton = [&](const std::string& name, glm::vec2 at, GameObject* parent, int count) -> Button& {
        GameObject& o = widget(name, at, {400, 400}, parent);
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick.push_back(bind<Binding>(call("SetCount", count)));
        return b;
    };
    Button& back = makeButton("Back", {0, 0}, nullptr, 1);
    Button& front = makeButton("Front", {200, 200}, nullptr, 2);  // later sibling: drawn over Back
    Button& child = makeButton("Child", {300, 300}, &back.gameObject(), 3);  // over its parent, under Front

    // In pixels Back spans 0 to 200, Front 100 to 300 and Child 150 to 350 on both axes. The first
    // point meets only Back and the second all three, as edges count. At a height of 310 the third
    // is past Back and Front, so a child can be hit outside its parent's rectangle.
    EXPECT_TRUE(EventSystem::tap({50, 50}, screen));
    EXPECT_TRUE(EventSystem::tap({150, 150}, screen));  // Back, Front and Child overlap here
    EXPECT_TRUE(EventSystem::tap({160, 310}, screen));  // Child only over Back
    EXPECT_THAT(calls, ElementsAre("SetCount(1)", "SetCount(2)", "SetCount(3)"));

    calls.clear();
    front.interactable = false;
    EXPECT_FALSE(EventSystem::tap({150, 150}, screen));
    EXPECT_THAT(calls, IsEmpty()) << "a non-interactable button swallows the tap";
    front.gameObject().setActive(false);
    EXPECT_TRUE(EventSystem::tap({150, 150}, screen));
    EXPECT_THAT(calls, ElementsAre("SetCount(3)")) << "with Front gone the tap falls to the child";

    calls.clear();
    // The label covers the whole child and is drawn over it but has no handler of its own, so the
    // click has to pass up to the button above it in the tree.
    GameObject& label = widget("Label", {0, 0}, {400, 400}, &child.gameObject());
    label.addComponent<Text>().text = "Go";
    EXPECT_TRUE(EventSystem::tap({200, 200}, screen));
    EXPECT_THAT(calls, ElementsAre("SetCount(3)")) << "a tap on a button's label clicks the button";

    calls.clear();
    // Over covers the point where Back was hit before. With order 1 it takes the tap, and with -1
    // the tap goes to Back again. The list is not cleared in between, so it holds both calls.
    auto& popup = world.createObject("Popup").addComponent<Canvas>();
    popup.sortingOrder = 1;
    makeButton("Over", {0, 0}, &popup.gameObject(), 4);
    EXPECT_TRUE(EventSystem::tap({50, 50}, screen));
    EXPECT_THAT(calls, ElementsAre("SetCount(4)")) << "a canvas with a higher sorting order is on top";
    popup.sortingOrder = -1;
    EXPECT_TRUE(EventSystem::tap({50, 50}, screen));
    EXPECT_THAT(calls, ElementsAre("SetCount(4)", "SetCount(1)"));
}

TEST_F(UiTest, ATapTogglesAToggleAndMovesASlider) {
    GameObject& t = widget("Music", {0, 0}, {100, 100});
    t.addComponent<Image>();
    Toggle& toggle = t.addComponent<Toggle>();
    GameObject& s = widget("Camber", {400, 0}, {1000, 100});
    s.addComponent<Image>();
    Slider& slider = s.addComponent<Slider>();
    slider.setMinValue(-5);
    slider.setMaxValue(5);

    EXPECT_TRUE(EventSystem::tap({20, 20}, screen));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(EventSystem::tap({20, 20}, screen));
    EXPECT_FALSE(toggle.isOn());

    // The slider covers pixels 200 to 700, so 375 of 500 is 0.75 of the way, and -5 + 0.75 x 10 =
    // 2.5.
    EXPECT_TRUE(EventSystem::tap({200 + 375, 20}, screen));  // three quarters along
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FALSE(EventSystem::tap({1000, 650}, screen)) << "nothing there";
}

TEST_F(UiTest, AHeldPointerClicksOnReleaseOverTheSameControlAndDragsSliders) {
    auto makeButton = [&](const std::string& name, glm::vec2 at, int count) -> Button& {
        GameObject& o = widget(name, at, {200, 200});
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick.push_back(bind<Binding>(call("SetCount", count)));
        return b;
    };
    Button& play = makeButton("Play", {0, 0}, 1);
    makeButton("Quit", {400, 0}, 2);
    // Play covers pixels 0 to 100 and Quit 200 to 300, so the last point lies over neither.
    const glm::vec2 onPlay{50, 50}, onQuit{250, 50}, nowhere{600, 600};

    struct Case {
        const char* name;
        glm::vec2 release;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"released over the control pressed", onPlay, {"SetCount(1)"}},
        {"released over another control", onQuit, {}},
        {"released over nothing", nowhere, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The id ties the press, the move and the release together as one pointer. A click needs
        // the release to be over the control that took the press, so sliding from Play to Quit
        // fires neither.
        EXPECT_TRUE(EventSystem::pointerDown(7, onPlay, screen));
        EXPECT_TRUE(play.isPressed());
        EXPECT_TRUE(calls.empty()) << "nothing fires on the way down";
        EventSystem::pointerMove(7, c.release, screen);
        EventSystem::pointerUp(7, c.release, screen);
        EXPECT_FALSE(play.isPressed());
        EXPECT_EQ(calls, c.want);
    }
    EXPECT_FALSE(EventSystem::pointerDown(1, nowhere, screen)) << "over no widget the game takes the pointer";

    GameObject& s = widget("Sensitivity", {0, 400}, {1000, 100});
    s.addComponent<Image>();
    Slider& slider = s.addComponent<Slider>();
    slider.onValueChanged.push_back(bind<ValueBinding<float>>(dynamicCall("SetLevel")));
    calls.clear();
    // The slider covers pixels 0 to 500 across and 200 to 250 down. 250 gives 0.5, and 400 gives
    // 0.8 even though the pointer has left it vertically. The release at the same spot changes no
    // value, so exactly two calls are expected.
    EventSystem::pointerDown(2, {250, 220}, screen);  // half-way along
    EventSystem::pointerMove(2, {400, 500}, screen);  // dragged on, off the slider: it follows
    EventSystem::pointerUp(2, {400, 500}, screen);
    EventSystem::pointerMove(2, {0, 220}, screen);     // released: no more effect
    EXPECT_THAT(calls, ElementsAre("SetLevel(0.500000)", "SetLevel(0.800000)"));
}

TEST_F(UiTest, AnEventTriggerReportsEveryPressWithItsRelease) {
    GameObject& brake = widget("Brake", {0, 0}, {200, 200});
    brake.addComponent<Image>();
    auto& trigger = brake.addComponent<EventTrigger>();
    trigger.onPointerDown.push_back(bind<Binding>(call("SetFlag", true)));
    trigger.onPointerUp.push_back(bind<Binding>(call("SetFlag", false)));

    EventSystem::pointerDown(0, {50, 50}, screen);
    EXPECT_TRUE(trigger.isPressed());
    brake.setActive(false);  // the panel closes under the finger
    EXPECT_FALSE(trigger.isPressed());
    // The release comes while the trigger is hidden and the pointer is far from it. Exactly one
    // SetFlag(false) must still be recorded, or whatever the press switched on would stay on.
    EventSystem::pointerUp(0, {600, 600}, screen);
    brake.setActive(true);
    EXPECT_FALSE(trigger.isPressed()) << "the release was counted while it was hidden";
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)"));

    calls.clear();
    trigger.shortcut = "brake";
    GameObject& pause = widget("Pause", {400, 0}, {100, 100});
    pause.addComponent<Image>();
    Button& pauseButton = pause.addComponent<Button>();
    pauseButton.shortcut = "pause";
    pauseButton.onClick.push_back(bind<Binding>(call("Ping")));
    // A shortcut is pressed by name and id but released by id alone, so the same number must be
    // used for both. The trigger reports at once on the press, while the button below waits for
    // the release.
    EXPECT_TRUE(EventSystem::pressShortcut("brake", 100, screen));
    EXPECT_TRUE(trigger.isPressed());
    EventSystem::releaseShortcut(100, screen);
    EXPECT_TRUE(EventSystem::pressShortcut("pause", 101, screen));
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)")) << "a button fires on the release";
    EventSystem::releaseShortcut(101, screen);
    pause.setActive(false);
    EXPECT_FALSE(EventSystem::pressShortcut("pause", 101, screen)) << "a hidden control takes no shortcut";
    EXPECT_THAT(calls, ElementsAre("SetFlag(true)", "SetFlag(false)", "Ping()"));
}

TEST_F(UiTest, ATapMovesADropdownOnAndFocusesATextField) {
    GameObject& d = widget("Quality", {0, 0}, {200, 100});
    d.addComponent<Image>();
    auto& dropdown = d.addComponent<Dropdown>();
    dropdown.setOptions({"Low", "Medium", "High"});
    GameObject& f = widget("Name", {400, 0}, {200, 100});
    f.addComponent<Image>();
    auto& field = f.addComponent<InputField>();

    // Each tap selects the next of the three options and wraps after the last: 0, 1, 2 and back to
    // 0.
    for (const int want : {1, 2, 0}) {
        EXPECT_TRUE(EventSystem::tap({50, 20}, screen));
        EXPECT_EQ(dropdown.value(), want);
    }
    EXPECT_EQ(EventSystem::focusedField(), nullptr);
    EXPECT_TRUE(EventSystem::tap({250, 20}, screen));
    EXPECT_EQ(EventSystem::focusedField(), &field);
    // The focus is gone without another tap, so a field that stops being interactable cannot keep
    // it.
    field.interactable = false;
    EXPECT_EQ(EventSystem::focusedField(), nullptr);
}

}  // namespace
}  // namespace uitest

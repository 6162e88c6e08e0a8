/*
 * Gives each test its own world, an attached animation system and one object carrying a Meter.
 * Tests start an animation on the object, advance the world with frames() and then read the
 * Meter's lists and counters.
 */
#pragma once
// A world with a value animation system and a small registered component that records the
// calls count-ups make to it.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace tweentest {

using namespace engine;

struct Meter : Component {
    std::vector<float> shown;
    std::vector<float> totals;
    int ends = 0;
    static inline int callsAnywhere = 0;  // survives the meter's destruction

    static void describe(ClassInfo<Meter>& c) {
        c.method("Show", &Meter::Show);
        c.method("ShowTotal", &Meter::ShowTotal);
        c.method("Done", &Meter::Done);
        c.method("Count", &Meter::Count);
    }
    void Show(float v) {
        shown.push_back(v);
        ++callsAnywhere;
    }
    void ShowTotal(float v) { totals.push_back(v); }
    void Done() {
        ++ends;
        ++callsAnywhere;
    }
    void Count(int) {}
};

class TweenTest : public ::testing::Test {
protected:
    // The fixture's members are built before SetUp runs, so the Meter is already on its object
    // when its class is registered. Registration has to come before the first count-up that looks
    // up a method by name.
    void SetUp() override {
        ClassRegistry::instance().add<Meter>("Meter");
        Meter::callsAnywhere = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(frameSeconds);
    }

    static constexpr float frameSeconds = 1 / 60.0f;
    World world;
    // Must stay below world, which it is built on.
    TweenSystem tweens{world};
    GameObject& object = world.createObject("Controller");
    Meter& meter = object.addComponent<Meter>();
};

}  // namespace tweentest

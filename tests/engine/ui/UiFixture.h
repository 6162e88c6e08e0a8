#pragma once
// A world with the widget classes registered, a probe component whose methods record how the
// controls call them, and helpers that build widgets in code.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/vector_relational.hpp>
#include <glm/common.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiClasses.h"

namespace uitest {

using namespace engine;

/// Every call a binding makes, as "Method(argument)".
inline std::vector<std::string> calls;

struct Probe : Behaviour {
    static void describe(ClassInfo<Probe>& c) {
        c.method("Ping", &Probe::Ping);
        c.method("SetFlag", &Probe::SetFlag);
        c.method("SetCount", &Probe::SetCount);
        c.method("SetLevel", &Probe::SetLevel);
        c.method("SetName", &Probe::SetName);
        c.method("TakeObject", &Probe::TakeObject);
        c.method("TakeToggle", &Probe::TakeToggle);
    }
    void Ping() { calls.push_back("Ping()"); }
    void SetFlag(bool v) { calls.push_back(std::string("SetFlag(") + (v ? "true" : "false") + ")"); }
    void SetCount(int v) { calls.push_back("SetCount(" + std::to_string(v) + ")"); }
    void SetLevel(float v) { calls.push_back("SetLevel(" + std::to_string(v) + ")"); }
    void SetName(std::string v) { calls.push_back("SetName(" + v + ")"); }
    void TakeObject(GameObject* o) { calls.push_back("TakeObject(" + (o ? o->name() : std::string("null")) + ")"); }
    void TakeToggle(Toggle* t) {
        calls.push_back("TakeToggle(" + (t ? t->gameObject().name() + (t->isOn() ? ":on" : ":off") : std::string("null")) + ")");
    }
};

/// Paths resolve from the world's scene roots, as in a loaded scene.
class WorldRefs final : public RefContext {
public:
    explicit WorldRefs(World& world) : world_(world) {}
    GameObject* resolve(std::string_view path, std::string& error) const override {
        GameObject* o = world_.findByPath(path);
        if (!o) error = "no object at path '" + std::string(path) + "'";
        return o;
    }
    std::string pathOf(const GameObject& object) const override { return World::pathOf(object); }

private:
    World& world_;
};

/// Rectangles agree to a thousandth of a pixel.
inline ::testing::AssertionResult sameRect(const std::optional<UiRect>& got, const UiRect& want) {
    if (!got) return ::testing::AssertionFailure() << "no rectangle";
    const bool near = glm::all(glm::lessThan(glm::abs(got->min - want.min), glm::vec2(1e-3f))) &&
                      glm::all(glm::lessThan(glm::abs(got->max - want.max), glm::vec2(1e-3f)));
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got->min.x << ", " << got->min.y << ")-(" << got->max.x << ", "
                                         << got->max.y << "), want (" << want.min.x << ", " << want.min.y << ")-("
                                         << want.max.x << ", " << want.max.y << ")";
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiClasses();
        ClassRegistry::instance().add<Probe>("Probe");
        calls.clear();
        world.createObject("Receiver").addComponent<Probe>();
        canvas = &world.createObject("Canvas").addComponent<Canvas>();
    }

    /// An object under parent (default: the canvas) pinned by its bottom-left corner at
    /// position (canvas units) with the given size.
    GameObject& widget(const std::string& name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent ? parent : &canvas->gameObject());
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }

    /// A binding read from JSON as a scene file would give it; fails the test on a load error.
    template <class B>
    B bind(const Json& j) {
        B b;
        std::string error;
        EXPECT_TRUE(Codec<B>::read(j, b, WorldRefs(world), error)) << error;
        return b;
    }
    static Json call(const std::string& method) {
        return {{"target", "Receiver"}, {"component", "Probe"}, {"method", method}};
    }
    static Json call(const std::string& method, const Json& arg) {
        Json j = call(method);
        j["arg"] = arg;
        return j;
    }
    static Json dynamicCall(const std::string& method) {
        Json j = call(method);
        j["dynamic"] = true;
        return j;
    }

    World world;
    Canvas* canvas = nullptr;
};

}  // namespace uitest

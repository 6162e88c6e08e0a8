// Automation methods that use the widgets and the input as a player would.
#include <limits>

#include "app/AutomationDriver.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

using Json = nlohmann::json;
using namespace engine;

constexpr int invalidParams = -32602;
constexpr int gameError = -32000;

Json colorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

void AutomationDriver::addWidgetAndInputMethods() {
    // Every widget on the object adds its values; the type is its control, else its graphic.
    add("widget.get", [this](const Json& p) {
        GameObject& o = objectAt(p);
        Json result = Json::object();
        auto type = [&result](const char* name, bool control) {
            if (control || !result.contains("type")) result["type"] = name;
        };
        if (auto* image = o.getComponent<Image>()) {
            type("Image", false);
            result["fillAmount"] = image->fillAmount();
            result["color"] = colorJson(image->color);
        }
        if (auto* text = o.getComponent<Text>()) {
            type("Text", true);
            result["text"] = text->text;
            result["color"] = colorJson(text->color);
        }
        if (auto* s = o.getComponent<Selectable>()) result["interactable"] = s->interactable;
        if (o.getComponent<Button>()) type("Button", true);
        if (auto* trigger = o.getComponent<EventTrigger>()) {
            type("EventTrigger", true);
            result["held"] = trigger->held();
        }
        if (auto* toggle = o.getComponent<Toggle>()) {
            type("Toggle", true);
            result["isOn"] = toggle->isOn();
        }
        if (auto* slider = o.getComponent<Slider>()) {
            type("Slider", true);
            result["value"] = slider->value();
        }
        if (auto* dropdown = o.getComponent<Dropdown>()) {
            type("Dropdown", true);
            result["value"] = dropdown->value();
            result["options"] = dropdown->options();
        }
        if (auto* field = o.getComponent<InputField>()) {
            type("InputField", true);
            result["text"] = field->text;
        }
        if (!result.contains("type")) throw RpcError{gameError, "'" + stringParam(p, "path") + "' has no widget"};
        return result;
    });

    add("widget.click", [this](const Json& p) {
        GameObject& o = objectAt(p);
        if (auto* button = o.getComponent<Button>()) return Json{{"clicked", button->click()}};
        if (auto* toggle = o.getComponent<Toggle>()) {
            const bool acts = toggle->isInteractable();
            if (acts) toggle->setIsOn(!toggle->isOn());
            return Json{{"clicked", acts}};
        }
        throw RpcError{gameError, "'" + stringParam(p, "path") + "' has no button or toggle"};
    });

    // A held control: the finger goes down on it, and later lifts.
    auto heldControl = [this](const Json& p) -> EventTrigger& {
        if (auto* trigger = objectAt(p).getComponent<EventTrigger>()) return *trigger;
        throw RpcError{gameError, "'" + stringParam(p, "path") + "' has no control to hold"};
    };
    add("widget.press", [heldControl](const Json& p) { return Json{{"pressed", heldControl(p).press()}}; });
    add("widget.release", [heldControl](const Json& p) { return Json{{"released", heldControl(p).release()}}; });

    add("widget.set", [this](const Json& p) {
        GameObject& o = objectAt(p);
        if (!p.contains("value")) throw RpcError{invalidParams, "'value' is missing"};
        const Json& v = p["value"];
        auto need = [](bool ok, const char* what) {
            if (!ok) throw RpcError{invalidParams, std::string("'value' must be ") + what};
        };
        bool acted = false;
        if (auto* toggle = o.getComponent<Toggle>()) {
            need(v.is_boolean(), "a bool for a toggle");
            acted = toggle->isInteractable();
            if (acted) toggle->setIsOn(v.get<bool>());
        } else if (auto* slider = o.getComponent<Slider>()) {
            const float limit = std::numeric_limits<float>::max();
            const auto value = static_cast<float>(numberParam(p, "value", -limit, limit));
            acted = slider->isInteractable();
            if (acted) slider->setValue(value);
        } else if (auto* dropdown = o.getComponent<Dropdown>()) {
            acted = dropdown->choose(static_cast<int>(intParam(p, "value", 0, std::numeric_limits<int>::max())));
        } else if (auto* field = o.getComponent<InputField>()) {
            need(v.is_string(), "a string for an input field");
            acted = field->endEdit(v.get<std::string>());
        } else {
            throw RpcError{gameError, "'" + stringParam(p, "path") + "' has no toggle, slider, dropdown or input field"};
        }
        return Json{{"set", acted}};
    });

    add("input.set", [](const Json& p) {
        static const std::pair<const char*, DriveAxis> axes[] = {{"throttle", DriveAxis::Throttle},
                                                                  {"brake", DriveAxis::Brake},
                                                                  {"steer", DriveAxis::Steer},
                                                                  {"handbrake", DriveAxis::Handbrake},
                                                                  {"nitro", DriveAxis::Nitro}};
        Json held = Json::object();
        for (const auto& [name, axis] : axes) {
            if (!p.contains(name)) continue;
            const Json& v = p[name];
            Input::setAxis(axis, v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : static_cast<float>(numberParam(p, name, -1e6, 1e6)));
            held[name] = Input::axis(axis);
        }
        return held;
    });

    add("input.key", [this](const Json& p) {
        const std::string key = stringParam(p, "key");
        if (!Input::pressKey(key)) throw RpcError{invalidParams, "no key named '" + key + "'"};
        Input::releaseKey(key);
        return Json::object();
    });
}

}  // namespace app

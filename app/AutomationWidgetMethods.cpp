// Automation methods that use the widgets and the input as a player would.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

/// One widget kind as the driver sees it, written with the widget's own class W: what
/// widget.get reads, and what widget.click, widget.set and widget.press / widget.release do.
/// An action a kind does not take stays null.
template <class W>
struct Kind {
    const char* type;                ///< widget.get's "type"; null for a kind that only adds values
    const char* noun;                ///< how an error names it
    bool control;                    ///< a control's type wins over a graphic's on the same object
    void (*read)(W&, Json& result);  ///< adds its values to widget.get's result
    bool (*click)(W&) = nullptr;
    /// Takes params["value"] (present) as a player would; false when the widget did not act.
    bool (*set)(W&, const Json& params) = nullptr;
    bool (*press)(W&) = nullptr;
    bool (*release)(W&) = nullptr;
};

/// A Kind with its class erased, so that every kind fits in one table.
struct WidgetKind {
    template <class W>
    WidgetKind(const Kind<W>& k)  // implicit: the table below lists Kinds
        : type(k.type),
          noun(k.noun),
          control(k.control),
          on([](GameObject& o) -> Component* { return o.getComponent<W>(); }),
          read(erase(k.read)),
          click(erase(k.click)),
          set(erase(k.set)),
          press(erase(k.press)),
          release(erase(k.release)) {}

    const char* type;
    const char* noun;
    bool control;
    Component* (*on)(GameObject&);  ///< the widget of this kind on an object, or null
    std::function<void(Component&, Json&)> read;
    std::function<bool(Component&)> click;
    std::function<bool(Component&, const Json&)> set;
    std::function<bool(Component&)> press;
    std::function<bool(Component&)> release;

private:
    template <class W, class R, class... A>
    static std::function<R(Component&, A...)> erase(R (*f)(W&, A...)) {
        if (!f) return nullptr;
        return [f](Component& c, A... a) { return f(static_cast<W&>(c), a...); };
    }
};

void need(bool ok, const char* what) {
    if (!ok) throw RpcError{invalidParams, std::string("'value' must be ") + what};
}

/// Every widget kind the driver knows. widget.get adds the values of each kind on the object in
/// this order; widget.click, widget.set and widget.press / widget.release act on the first kind
/// on the object that takes the action.
const std::vector<WidgetKind>& widgetKinds() {
    static const std::vector<WidgetKind> kinds{
        Kind<Image>{.type = "Image",
                    .noun = "image",
                    .control = false,
                    .read =
                        [](Image& image, Json& r) {
                            r["fillAmount"] = image.fillAmount();
                            r["color"] = colorJson(image.color);
                        }},
        Kind<Text>{.type = "Text",
                   .noun = "text",
                   .control = true,
                   .read =
                       [](Text& text, Json& r) {
                           r["text"] = text.text;
                           r["color"] = colorJson(text.color);
                       }},
        Kind<Selectable>{.type = nullptr,
                         .noun = "control",
                         .control = false,
                         .read = [](Selectable& s, Json& r) { r["interactable"] = s.interactable; }},
        Kind<Button>{
            .type = "Button", .noun = "button", .control = true, .read = nullptr, .click = [](Button& button) { return button.click(); }},
        Kind<EventTrigger>{.type = "EventTrigger",
                           .noun = "control to hold",
                           .control = true,
                           .read = [](EventTrigger& trigger, Json& r) { r["held"] = trigger.held(); },
                           .press = [](EventTrigger& trigger) { return trigger.press(); },
                           .release = [](EventTrigger& trigger) { return trigger.release(); }},
        Kind<Toggle>{.type = "Toggle",
                     .noun = "toggle",
                     .control = true,
                     .read = [](Toggle& toggle, Json& r) { r["isOn"] = toggle.isOn(); },
                     .click =
                         [](Toggle& toggle) {
                             const bool acts = toggle.isInteractable();
                             if (acts) toggle.setIsOn(!toggle.isOn());
                             return acts;
                         },
                     .set =
                         [](Toggle& toggle, const Json& p) {
                             need(p["value"].is_boolean(), "a bool for a toggle");
                             const bool acts = toggle.isInteractable();
                             if (acts) toggle.setIsOn(p["value"].get<bool>());
                             return acts;
                         }},
        Kind<Slider>{.type = "Slider",
                     .noun = "slider",
                     .control = true,
                     .read = [](Slider& slider, Json& r) { r["value"] = slider.value(); },
                     .set =
                         [](Slider& slider, const Json& p) {
                             const float limit = std::numeric_limits<float>::max();
                             const auto value = static_cast<float>(AutomationDriver::numberParam(p, "value", -limit, limit));
                             const bool acts = slider.isInteractable();
                             if (acts) slider.setValue(value);
                             return acts;
                         }},
        Kind<Dropdown>{.type = "Dropdown",
                       .noun = "dropdown",
                       .control = true,
                       .read =
                           [](Dropdown& dropdown, Json& r) {
                               r["value"] = dropdown.value();
                               r["options"] = dropdown.options();
                           },
                       .set =
                           [](Dropdown& dropdown, const Json& p) {
                               const auto index = AutomationDriver::intParam(p, "value", 0, std::numeric_limits<int>::max());
                               return dropdown.choose(static_cast<int>(index));
                           }},
        Kind<InputField>{.type = "InputField",
                         .noun = "input field",
                         .control = true,
                         .read = [](InputField& field, Json& r) { r["text"] = field.text; },
                         .set =
                             [](InputField& field, const Json& p) {
                                 need(p["value"].is_string(), "a string for an input field");
                                 return field.endEdit(p["value"].get<std::string>());
                             }},
    };
    return kinds;
}

/// The nouns of the kinds that take an action, as an error lists them: "button or toggle".
template <class Action>
std::string nounsOfKindsThat(Action WidgetKind::*action) {
    std::vector<const char*> nouns;
    for (const WidgetKind& kind : widgetKinds())
        if (kind.*action) nouns.push_back(kind.noun);
    std::string list;
    for (std::size_t i = 0; i < nouns.size(); ++i) list += (i == 0 ? "" : i + 1 == nouns.size() ? " or " : ", ") + std::string(nouns[i]);
    return list;
}

/// The first widget on the object whose kind takes the action, and that action; throws naming
/// the kinds that would have taken it when there is none.
template <class Action>
std::pair<Component*, const Action*> actionOn(GameObject& o, Action WidgetKind::*action, const std::string& path) {
    for (const WidgetKind& kind : widgetKinds())
        if (kind.*action)
            if (Component* widget = kind.on(o)) return {widget, &(kind.*action)};
    throw RpcError{gameError, "'" + path + "' has no " + nounsOfKindsThat(action)};
}

}  // namespace

void AutomationDriver::addWidgetAndInputMethods() {
    add("widget.get", [this](const Json& p) {
        GameObject& o = objectAt(p);
        Json result = Json::object();
        for (const WidgetKind& kind : widgetKinds()) {
            Component* widget = kind.on(o);
            if (!widget) continue;
            if (kind.type && (kind.control || !result.contains("type"))) result["type"] = kind.type;
            if (kind.read) kind.read(*widget, result);
        }
        if (!result.contains("type")) throw RpcError{gameError, "'" + stringParam(p, "path") + "' has no widget"};
        return result;
    });

    add("widget.click", [this](const Json& p) {
        const auto [widget, click] = actionOn(objectAt(p), &WidgetKind::click, stringParam(p, "path"));
        return Json{{"clicked", (*click)(*widget)}};
    });

    // A held control: the finger goes down on it, and later lifts.
    add("widget.press", [this](const Json& p) {
        const auto [widget, press] = actionOn(objectAt(p), &WidgetKind::press, stringParam(p, "path"));
        return Json{{"pressed", (*press)(*widget)}};
    });
    add("widget.release", [this](const Json& p) {
        const auto [widget, release] = actionOn(objectAt(p), &WidgetKind::release, stringParam(p, "path"));
        return Json{{"released", (*release)(*widget)}};
    });

    add("widget.set", [this](const Json& p) {
        GameObject& o = objectAt(p);
        if (!p.contains("value")) throw RpcError{invalidParams, "'value' is missing"};
        const auto [widget, set] = actionOn(o, &WidgetKind::set, stringParam(p, "path"));
        return Json{{"set", (*set)(*widget, p)}};
    });

    // Every parameter names an axis; the request is checked whole before any axis changes, so a
    // misspelt axis is an error rather than an input quietly left as it was.
    add("input.set", [](const Json& p) {
        using NamedAxis = std::pair<const char*, DriveAxis>;
        static const NamedAxis axes[] = {{"throttle", DriveAxis::Throttle},   {"brake", DriveAxis::Brake}, {"steer", DriveAxis::Steer},
                                         {"handbrake", DriveAxis::Handbrake}, {"nitro", DriveAxis::Nitro}, {"tilt", DriveAxis::Tilt}};
        std::vector<std::pair<const NamedAxis*, float>> values;
        for (const auto& item : p.items()) {
            const std::string& name = item.key();
            const Json& v = item.value();
            const NamedAxis* axis = std::find_if(std::begin(axes), std::end(axes), [&](const NamedAxis& a) { return name == a.first; });
            if (axis == std::end(axes))
                throw RpcError{invalidParams, "no axis named '" + name + "' (throttle, brake, steer, handbrake, nitro, tilt)"};
            const float value = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : static_cast<float>(numberParam(p, axis->first, -1e6, 1e6));
            values.emplace_back(axis, value);
        }
        Json held = Json::object();
        for (const auto& [axis, value] : values) {
            Input::setAxis(axis->second, value);
            held[axis->first] = Input::axis(axis->second);
        }
        return held;
    });

    add("input.key", [](const Json& p) {
        const std::string key = stringParam(p, "key");
        if (!Input::pressKey(key)) throw RpcError{invalidParams, "no key named '" + key + "'"};
        Input::releaseKey(key);
        return Json::object();
    });
}

}  // namespace app

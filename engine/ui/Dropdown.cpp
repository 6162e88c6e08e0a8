/*
 * Keeps a chosen index within a list of option texts. Each change of index ends in fit, and set
 * decides whether the handlers hear of it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

// Scene fields load in name order, so the options are in place before the index is fitted.
void Dropdown::describe(ClassInfo<Dropdown>& c) {
    Selectable::describeSelectable(c);
    c.property("options", &Dropdown::options, &Dropdown::setOptions);
    c.property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify);
    c.field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::setOptions(const std::vector<std::string>& options) {
    options_ = options;
    // Cutting five options to two moves index 4 to 1, without running onValueChanged.
    value_ = fit(value_);
}

void Dropdown::setValue(int index) { set(index, true); }

void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

bool Dropdown::choose(int index) {
    if (!isInteractable()) return false;
    set(index, true);
    return true;
}

bool Dropdown::tap(glm::vec2, const UiRect&) {
    const int count = static_cast<int>(options_.size());
    // With three options, index 2 goes to 3 % 3 = 0; an empty list must skip the modulo by zero.
    return choose(count == 0 ? 0 : (value_ + 1) % count);
}

int Dropdown::fit(int index) const {
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::set(int index, bool notify) {
    index = fit(index);
    // Compared after fitting, so asking for index 9 when the last option is already chosen runs
    // nothing.
    if (index == value_) return;
    value_ = index;
    if (notify) invokeAll(onValueChanged, Json(value_), source());
}

}  // namespace engine

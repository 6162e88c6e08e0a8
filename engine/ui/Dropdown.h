#pragma once
// A choice of one option out of a list of texts; value is the chosen option's index, kept
// within the list (0 when the list is empty). onValueChanged runs with the new index whenever
// it changes through setValue or choose; loading the scene and replacing the options re-fit
// the index without running it.
#include <string>
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown : public Selectable {
public:
    static void describe(ClassInfo<Dropdown>& c);

    std::vector<ValueBinding<int>> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(const std::vector<std::string>& options);

    int value() const { return value_; }
    /// Fits the index into the options and runs onValueChanged when that changed it.
    void setValue(int index);
    /// The same, without running any handler.
    void setValueWithoutNotify(int index);
    /// Picks an option as the player would from the open list: only when the dropdown is
    /// interactable, enabled and active; returns whether it acted.
    bool choose(int index);
    /// A tap moves on to the next option, from the last back to the first (the window's way of
    /// picking without an open list).
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;

private:
    int fit(int index) const;
    void set(int index, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace engine

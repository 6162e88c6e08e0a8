#pragma once
// A value between minValue and maxValue, picked along the slider from left (min) to right
// (max). The value is always kept inside the range (whichever of the two bounds is lower) and,
// with wholeNumbers, rounded to a whole number inside it. onValueChanged runs with the new value
// whenever it changes through setValue or a tap; loading the scene and changing the range or
// wholeNumbers re-fit the value without running it.
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    static void describe(ClassInfo<Slider>& c);

    std::vector<ValueBinding<float>> onValueChanged;

    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    /// Fits the value into the range (rounded with wholeNumbers) and runs onValueChanged when
    /// that changed it. Not-a-number is refused and logged.
    void setValue(float v);
    /// The same, without running any handler.
    void setValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    /// Sets the value from the tap's horizontal place in the slider's rectangle, when the
    /// slider is interactable; returns whether it acted.
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;
    /// A held pointer drags the value: it jumps to the pointer going down and follows it.
    void pointerDown(glm::vec2 screenPoint, const UiRect& rect) override { tap(screenPoint, rect); }
    void pointerDrag(glm::vec2 screenPoint, const UiRect& rect) override { tap(screenPoint, rect); }
    void pointerUp(glm::vec2, const UiRect&, bool) override {}

private:
    float fit(float v) const;
    void set(float v, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine

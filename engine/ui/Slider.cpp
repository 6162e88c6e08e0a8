/*
 * Keeps a slider's value inside its range and turns pointer positions into values. A change of a
 * bound, of wholeNumbers or of the value goes through fit; set then decides whether the result is
 * a change and whether handlers hear of it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Scene fields load in name order (maxValue, minValue, value, wholeNumbers), so the range is in
// place before the value is fitted into it.
void Slider::describe(ClassInfo<Slider>& c) {
    Selectable::describeSelectable(c);
    c.property("minValue", &Slider::minValue, &Slider::setMinValue);
    c.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
    c.property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
    c.property("value", &Slider::value, &Slider::setValueWithoutNotify);
    c.field("onValueChanged", &Slider::onValueChanged);
}

// A minimum above the maximum is accepted here; fit sorts the two bounds itself.
void Slider::setMinValue(float v) {
    if (std::isnan(v)) return Log::warning(source() + ": minValue is not a number; kept");
    minValue_ = v;
    value_ = fit(value_);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return Log::warning(source() + ": maxValue is not a number; kept");
    maxValue_ = v;
    value_ = fit(value_);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    value_ = fit(value_);
}

void Slider::setValue(float v) { set(v, true); }

void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    // A reversed range works too: minValue 10, maxValue 0 and value 8 give -2 / -10 = 0.2.
    return span == 0.0f ? 0.0f : std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

bool Slider::tap(glm::vec2 screenPoint, const UiRect& rect) {
    if (!isInteractable()) return false;
    const float width = rect.size().x;
    // A rectangle 200 wide that starts at 100 and is tapped at 150 gives 0.25, or 2.5 in a range
    // of 0..10.
    const float fraction = width > 0.0f ? std::clamp((screenPoint.x - rect.min.x) / width, 0.0f, 1.0f) : 0.0f;
    setValue(minValue_ + fraction * (maxValue_ - minValue_));
    return true;
}

float Slider::fit(float v) const {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    v = std::clamp(v, low, high);
    if (!wholeNumbers_) return v;
    // Round to the nearest whole number that lies in the range (when the range holds one).
    const float lowWhole = std::ceil(low), highWhole = std::floor(high);
    // In 0.2..2.8 the whole numbers are 1 and 2, so 2.8 rounds to 3 and is brought back to 2.
    return lowWhole <= highWhole ? std::clamp(std::round(v), lowWhole, highWhole) : std::round(v);
}

void Slider::set(float v, bool notify) {
    if (std::isnan(v)) return Log::warning(source() + ": value is not a number; kept " + std::to_string(value_));
    v = fit(v);
    // Compared after fitting, so dragging on past an end, or within one whole step, runs no
    // handler again.
    if (v == value_) return;
    value_ = v;
    if (notify) invokeAll(onValueChanged, Json(value_), source());
}

}  // namespace engine

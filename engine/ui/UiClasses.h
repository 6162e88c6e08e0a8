#pragma once
// Registration of the widget components.

namespace engine {

/// Adds Canvas, RectTransform, Text, Image, Button, Toggle, ToggleGroup, Slider, Dropdown and
/// InputField to the class registry under the names scene files use. Safe to call more than once.
void registerUiClasses();

}  // namespace engine

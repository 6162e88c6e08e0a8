/*
 * Gives the widget components their names in the class registry. The shared bases Graphic and
 * Selectable are not registered themselves; their fields come in through the describe() of widgets
 * such as Image and Slider.
 */
#include "engine/ui/UiClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void registerUiClasses() {
    ClassRegistry& r = ClassRegistry::instance();
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<EventTrigger>("EventTrigger");
    r.add<ToggleGroup>("ToggleGroup");
    r.add<Toggle>("Toggle");
    r.add<Slider>("Slider");
    r.add<Dropdown>("Dropdown");
    r.add<InputField>("InputField");
}

}  // namespace engine

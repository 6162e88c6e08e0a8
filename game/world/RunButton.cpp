/*
 * Each update polls the key and turns its press into a button click.
 */
#include "game/world/RunButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void RunButton::describe(engine::ClassInfo<RunButton>& c) { c.field("keyPress", &RunButton::keyPress); }

void RunButton::update() {
    if (!engine::Input::getKeyDown(keyPress)) return;
    // Looked up at each press; an object without a button ignores the key.
    if (engine::Button* button = gameObject().getComponent<engine::Button>()) button->click();
}

}  // namespace game

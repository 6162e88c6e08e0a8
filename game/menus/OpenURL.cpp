/*
 * Publishes one operation by name, so that a scene control can pass an address to the application.
 */
#include "game/menus/OpenURL.h"

#include "engine/application/Application.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void OpenURL::describe(engine::ClassInfo<OpenURL>& c) { c.method("OpenTab", &OpenURL::OpenTab); }

void OpenURL::OpenTab(std::string URL) { engine::Application::openUrl(URL); }

}  // namespace game

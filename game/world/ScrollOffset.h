#pragma once
// What the scrolling textures share: the texture they move and how far game time has moved it.
#include <string_view>

#include "engine/core/World.h"

namespace game {

inline constexpr std::string_view mainTexture = "_MainTex";

/// Texture units scrolled at speed units per second since the game started, in game time (so
/// nothing scrolls while the game is paused).
inline float scrolled(const engine::World& world, float speed) { return static_cast<float>(world.time()) * speed; }

}  // namespace game

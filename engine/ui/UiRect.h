#pragma once
// An axis-aligned rectangle in screen pixels or canvas units; the origin is the bottom-left
// corner of the screen and y grows upwards, as touch positions do.
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    /// Edges count as inside; a rectangle of negative size holds no point.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine

#pragma once
// The 3D view of the world's scenes, drawn after each frame (step 6 of the frame order).
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class World;

class SceneRenderer {
public:
    explicit SceneRenderer(World& world);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the world as its cameras see it into the default framebuffer of drawableSize.
    void draw(glm::ivec2 drawableSize);

    /// Draw calls of the last draw (every pass).
    int drawCalls() const { return drawCalls_; }

private:
    World& world_;
    int drawCalls_ = 0;
};

}  // namespace engine

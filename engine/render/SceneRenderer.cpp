#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/World.h"

namespace engine {

SceneRenderer::SceneRenderer(World& world) : world_(world) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(glm::ivec2 drawableSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(0.55f, 0.72f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCalls_ = 0;
}

}  // namespace engine

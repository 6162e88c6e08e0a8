#pragma once
// The 3D view of the world, drawn after each frame (step 6 of the frame order): the main
// camera's view with sun and shadows, sky, fog and particles, antialiased and (at the top
// quality level) colour corrected, with any screen fade over it; then the cameras that draw
// into a part of the window (a minimap) on top. The engine's quality level picks the shadow
// map, the antialiasing and the draw distance (Application::qualityProfile()).
//
// It is a System of the world only to hear of scene changes: the draw list is rebuilt for
// the new scene on the next draw.
#include <array>
#include <memory>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class ColorCorrection;
class GlProgram;
class Light;
class Particles;
class ProceduralTextures;
class ScreenFade;
class World;

class SceneRenderer final : public System {
public:
    explicit SceneRenderer(World& world);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the world into the default framebuffer of drawableSize pixels.
    void draw(glm::ivec2 drawableSize);

    /// Draw calls of the last draw, every pass counted.
    int drawCalls() const { return drawCalls_; }
    /// Texels a side of the shadow map the last draw used (0: no shadows).
    int shadowMapSize() const { return shadowSize_; }
    /// Multisamples of the last draw (0: none).
    int samples() const { return samples_; }
    /// The camera the last draw showed the world through, or nullptr when the scene has none
    /// (the view then follows the player car, or overlooks the scene).
    Camera* mainCamera() const { return mainCamera_.get(); }
    /// Instanced batches in the draw list.
    std::size_t batchCount() const { return drawList_->batches().size(); }

    void beforeSceneChange() override { rebuild_ = true; }

private:
    struct View {
        glm::mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
        glm::vec3 position{0.0f};
    };
    void rebuild();
    void ensureTargets(glm::ivec2 size, int samples);
    void ensureShadowMap(int size);
    View mainView(float aspect, float drawDistance);
    glm::mat4 shadowMatrix(const View& view, const glm::vec3& sunDirection, float radius) const;
    void drawShadows(const glm::mat4& lightViewProj);
    void drawScene(const View& view, float drawDistance, bool shadows, const glm::mat4& lightViewProj);
    void drawBatches(bool transparent, const GlProgram& program);
    void drawOverlayCameras(glm::ivec2 size, float drawDistance);

    World& world_;
    BuiltInMaterials materials_;
    std::unique_ptr<ProceduralTextures> textures_;
    std::unique_ptr<DrawList> drawList_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<GlProgram> surface_, depth_, sky_, sprite_, final_;
    GLuint emptyArray_ = 0;
    bool rebuild_ = true;

    // Render targets: the multisampled scene, its resolved colour, the shadow map.
    glm::ivec2 targetSize_{0, 0};
    int samples_ = -1;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int shadowSize_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;

    // What the scene holds, found at build.
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ScreenFade>> fades_;
    Ref<Camera> mainCamera_;
    glm::vec3 sunDirection_{0.0f, 1.0f, 0.0f};
    glm::vec3 sunColor_{1.0f};
    int drawCalls_ = 0;
};

}  // namespace engine

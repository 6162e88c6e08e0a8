/*
 * Renders a frame of the world: sun shadows into a depth map, then sky, surfaces and particles
 * into an offscreen target, then a full-screen pass onto the window and the smaller cameras on
 * top. draw() drives this and must size the targets and shadow map before using them. mainView()
 * records the chosen camera, which colour correction and the overlay pass read afterwards. The
 * sun's direction and colour are worked out once a frame and shared by the shadow, sky and surface
 * passes. The cameras, lights and fades come from lists that rebuild() gathers.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/ColorCorrection.h"
#include "engine/media/Light.h"
#include "engine/media/ScreenFade.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Particles.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// The look of the open air: a clear afternoon.
const glm::vec3 zenith{0.23f, 0.46f, 0.86f};
// Also the fog colour, so distant surfaces fade into the sky behind them.
const glm::vec3 horizon{0.74f, 0.84f, 0.94f};
const glm::vec3 skyAmbient{0.46f, 0.54f, 0.66f};
const glm::vec3 groundAmbient{0.3f, 0.28f, 0.25f};
// Used while no light is active; components may exceed 1.
const glm::vec3 defaultSunColor{1.05f, 0.98f, 0.88f};

/// Linear filtering, clamped at the edges: render targets sampled as textures.
void clampedLinear() {
    // Works on the texture bound at the time. These textures have a single level, and OpenGL's
    // default minifying filter expects mipmaps, so without this they would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Compares width and height only, with a little tolerance for rounding; the rectangle's offset is
// ignored.
bool fullWindow(const Camera& camera) { return camera.rect.z >= 0.999f && camera.rect.w >= 0.999f; }

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SceneRenderer::SceneRenderer(World& world)
    : world_(world),
      textures_(std::make_unique<ProceduralTextures>()),
      drawList_(std::make_unique<DrawList>(materials_)),
      particles_(std::make_unique<Particles>()),
      surface_(std::make_unique<GlProgram>("surface", shaders::surfaceVertex, shaders::surfaceFragment)),
      depth_(std::make_unique<GlProgram>("shadow depth", shaders::surfaceVertex, shaders::depthFragment)),
      sky_(std::make_unique<GlProgram>("sky", shaders::skyVertex, shaders::skyFragment)),
      sprite_(std::make_unique<GlProgram>("sprite", shaders::spriteVertex, shaders::spriteFragment)),
      final_(std::make_unique<GlProgram>("final", shaders::skyVertex, shaders::finalFragment)) {
    // The sky and final passes have no vertex data, but the core profile still demands a bound
    // vertex array.
    glGenVertexArrays(1, &emptyArray_);
    // Makes a one-texel map, so the surface shader has a depth texture to bind even before shadows
    // are wanted.
    ensureShadowMap(1);
    world_.addSystem(*this);
}

SceneRenderer::~SceneRenderer() {
    world_.removeSystem(*this);
    // A zero size makes ensureTargets() delete its objects and return before creating new ones.
    ensureTargets({0, 0}, -1);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteVertexArrays(1, &emptyArray_);
}

// Visiting order matters: mainView() and draw() take the first camera or light that qualifies, so
// the order in which objects are met here settles ties.
void SceneRenderer::rebuild() {
    rebuild_ = false;
    drawList_->build(world_);
    particles_->build(world_);
    cameras_.clear();
    lights_.clear();
    fades_.clear();
    world_.forEachObject([this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* camera = dynamic_cast<Camera*>(c.get())) cameras_.emplace_back(camera);
            if (auto* light = dynamic_cast<Light*>(c.get())) lights_.emplace_back(light);
            if (auto* fade = dynamic_cast<ScreenFade*>(c.get())) fades_.emplace_back(fade);
        }
        return true;
    });
}

// Recreates the offscreen targets when the window size or sample count changes; on other frames it
// returns at once.
void SceneRenderer::ensureTargets(glm::ivec2 size, int samples) {
    if (size == targetSize_ && samples == samples_) return;
    // OpenGL ignores the name 0 in these calls, so they also work when nothing has been created
    // yet.
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    // Cleared so that the early return below leaves no deleted names behind to be used or deleted
    // again.
    msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    targetSize_ = size;
    samples_ = samples;
    // The empty size is already recorded, so later calls with the same values stop at the first
    // line.
    if (size.x <= 0 || size.y <= 0) return;
    glGenTextures(1, &sceneColor_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    clampedLinear();
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // Multisampled drawing goes to renderbuffers, which cannot be sampled as textures; draw()
    // resolves them into sceneColor_. Colour and depth need the same sample count for a complete
    // framebuffer.
    if (samples > 0) {
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Size 0 means no shadows, yet a one-texel map is kept so the sampler stays valid. shadowSize_
// holds the requested size, and draw() tests it to decide whether to cast shadows.
void SceneRenderer::ensureShadowMap(int size) {
    const int texels = std::max(size, 1);
    // Going from 1 to 0 needs no new texture, as both use one texel; going from 2048 to 0 replaces
    // the large map with a tiny one.
    if (shadowMap_ && texels == std::max(shadowSize_, 1)) {
        shadowSize_ = size;
        return;
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    clampedLinear();
    // Makes a lookup return the result of a depth comparison instead of the depth: lit where the
    // reference is no farther than the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, and some OpenGL versions treat the framebuffer as incomplete
    // unless colour drawing and reading are off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
}

// Picks the camera for the main picture and returns its matrices, falling back to a made-up
// viewpoint when none qualifies.
SceneRenderer::View SceneRenderer::mainView(float aspect, float drawDistance) {
    // The main camera: the first tagged "MainCamera", else the first covering the window.
    Camera* chosen = nullptr;
    // The tag gets a full pass of its own, so a tagged camera wins even if a full-window one comes
    // earlier in the list.
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const Ref<Camera>& ref : cameras_) {
            Camera* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (pass == 0 ? c->gameObject().compareTag(Camera::mainCameraTag) : fullWindow(*c)) {
                chosen = c;
                break;
            }
        }
    // Stored even when null, so that a camera from an earlier frame does not linger for colour
    // correction or the overlays.
    mainCamera_ = Ref<Camera>(chosen);
    View v;
    if (chosen) {
        v.view = chosen->viewMatrix();
        // An aspect set on the camera takes precedence over the window's.
        v.projection = chosen->projectionMatrix(chosen->aspect > 0.0f ? chosen->aspect : aspect, drawDistance);
        v.position = chosen->transform().position();
    } else {
        // No camera: behind the player car, or over the whole scene.
        glm::vec3 eye, target;
        if (const CarController* car = CarController::playerCar()) {
            const Transform& t = car->transform();
            glm::vec3 heading = t.forward();
            // Flattened so that the view does not pitch with the car. If the car points straight
            // up or down almost nothing is left to normalise, and +z stands in.
            heading.y = 0.0f;
            heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
            // For a car at the origin heading along +z, the target is (0, 0.8, 2) and the eye (0,
            // 2.8, -7).
            target = t.position() + glm::vec3(0, 0.8f, 0) + heading * 2.0f;
            eye = t.position() - heading * 7.0f + glm::vec3(0, 2.8f, 0);
        } else {
            // The first three components are the point to look at and w sets the distance: with w
            // = 100 the eye sits 90 above it and 130 back.
            const glm::vec4 b = drawList_->bounds();
            target = glm::vec3(b);
            eye = target + glm::vec3(0.0f, b.w * 0.9f, -b.w * 1.3f);
        }
        v.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
        v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, drawDistance);
        v.position = eye;
    }
    v.viewProj = v.projection * v.view;
    return v;
}

// Builds an orthographic light view over a square of 2 * radius around a point ahead of the
// camera. shadowSize_ must be above 0, since the snapping divides by it; draw() checks this first.
glm::mat4 SceneRenderer::shadowMatrix(const View& view, const glm::vec3& sunDirection, float radius) const {
    // The two minus signs cancel, leaving the third column of the inverse view: the camera's +z
    // axis in world space, which is forward in a left-handed view.
    const glm::vec3 forward = -glm::vec3(glm::inverse(view.view)[2]) * -1.0f;
    // Moves the square ahead so that little of the map is spent behind the camera: a radius of 112
    // puts its centre 67.2 along the view.
    glm::vec3 focus = view.position + forward * (radius * 0.6f);
    // Looking upwards must not lift the covered area off the ground.
    focus.y = std::min(focus.y, view.position.y);
    // An up vector parallel to the light direction would leave lookAtLH without a sideways axis.
    const glm::vec3 up = std::fabs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light stands 300 away from the focus; with the planes at 1 and 700, casters up to 299
    // towards the sun and receivers up to 400 beyond the focus are covered.
    const glm::mat4 lightView = glm::lookAtLH(focus + sunDirection * 300.0f, focus, up);
    glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 700.0f);
    // Snap to whole texels, so that shadow edges stand still while the camera moves.
    const glm::mat4 m = projection * lightView;
    const float half = static_cast<float>(shadowSize_) * 0.5f;
    // The world origin serves as a fixed reference. With a 2048 map, an origin at x = 0.1003 lies
    // at texel 102.7; it is moved to 103, an offset of about 0.0003 in clip space.
    const glm::vec4 origin = m * glm::vec4(0, 0, 0, 1);
    const glm::vec2 texel = glm::vec2(origin) * half;
    const glm::vec2 offset = (glm::round(texel) - texel) / half;
    // An orthographic projection keeps w at 1, so changing its translation shifts the whole map by
    // the same amount.
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;
    return projection * lightView;
}

void SceneRenderer::drawShadows(const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves. It is switched off again below so that the visible passes are not shifted.
    glPolygonOffset(1.5f, 3.0f);
    depth_->use();
    GlProgram::set(depth_->uniform("uViewProj"), lightViewProj);
    for (const DrawList::Batch& b : drawList_->batches()) {
        // Uses the same 0.999 alpha limit as drawBatches(): see-through materials cast no shadow.
        if (b.count == 0 || !b.castsShadows || b.material->color().a < 0.999f) continue;
        glBindVertexArray(b.vertexArray);
        glDrawArraysInstanced(GL_TRIANGLES, 0, b.mesh->vertexCount(), b.count);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Called twice per scene, for solid and then for see-through batches. The caller has already made
// the program current and bound the shadow map to unit 1.
void SceneRenderer::drawBatches(bool transparent, const GlProgram& program) {
    const GLint color = program.uniform("uColor"), texScale = program.uniform("uTexScale"),
                texOffset = program.uniform("uTexOffset"), emission = program.uniform("uEmission"),
                gloss = program.uniform("uGloss"), roofs = program.uniform("uRoofs");
    for (const DrawList::Batch& b : drawList_->batches()) {
        if (b.count == 0) continue;
        const Material& m = *b.material;
        // A rim uses _DiffuseColor only when its material has that property and lacks _Color.
        const Color c = b.colorSource == DrawList::ColorSource::Rim && !m.hasProperty("_Color") && m.hasProperty("_DiffuseColor")
                            ? m.getColor("_DiffuseColor")
                            : m.color();
        // Alpha 1 is skipped in the transparent pass and alpha 0.5 in the solid one, so a batch is
        // drawn in exactly one of the two.
        if ((c.a < 0.999f) != transparent) continue;
        const auto pattern = ProceduralTextures::find(m.getTexture("_MainTex"));
        const float scale = m.getFloat("_TexScale");
        GlProgram::set(color, toVec(c));
        // Repeats per metre: asphalt covers 8 metres, giving 0.125, and a _TexScale of 2 doubles
        // that to 0.25. Zero or negative scales count as 1.
        GlProgram::set(texScale, glm::vec2((scale > 0.0f ? scale : 1.0f) / ProceduralTextures::textureSize(pattern)));
        GlProgram::set(texOffset, m.getTextureOffset("_MainTex"));
        GlProgram::set(emission, m.getFloat("_Emission"));
        GlProgram::set(gloss, m.getFloat("_Glossiness"));
        GlProgram::set(roofs, pattern == ProceduralTextures::Windows ? 1 : 0);
        // drawScene() leaves unit 1 active; binding without this switch would replace the shadow
        // map.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_->texture(pattern));
        glBindVertexArray(b.vertexArray);
        glDrawArraysInstanced(GL_TRIANGLES, 0, b.mesh->vertexCount(), b.count);
        ++drawCalls_;
    }
}

// Expects the caller to have bound the framebuffer, set the viewport and cleared the depth. Colour
// is not cleared by the callers, because the sky is painted first.
void SceneRenderer::drawScene(const View& view, float drawDistance, bool shadows, const glm::mat4& lightViewProj) {
    // Sky behind everything.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_->use();
    GlProgram::set(sky_->uniform("uInverseViewProj"), glm::inverse(view.viewProj));
    GlProgram::set(sky_->uniform("uSunDirection"), sunDirection_);
    GlProgram::set(sky_->uniform("uZenith"), zenith);
    GlProgram::set(sky_->uniform("uHorizon"), horizon);
    GlProgram::set(sky_->uniform("uSunColor"), sunColor_);
    glBindVertexArray(emptyArray_);
    // One triangle without attributes; the vertex shader has to supply its corners.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    surface_->use();
    GlProgram::set(surface_->uniform("uViewProj"), view.viewProj);
    GlProgram::set(surface_->uniform("uLightViewProj"), lightViewProj);
    GlProgram::set(surface_->uniform("uTexture"), 0);
    GlProgram::set(surface_->uniform("uShadowMap"), 1);
    GlProgram::set(surface_->uniform("uShadows"), shadows ? 1 : 0);
    // The maximum avoids dividing by zero when shadows are off.
    GlProgram::set(surface_->uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
    GlProgram::set(surface_->uniform("uSunDirection"), sunDirection_);
    GlProgram::set(surface_->uniform("uSunColor"), sunColor_);
    GlProgram::set(surface_->uniform("uSkyAmbient"), skyAmbient);
    GlProgram::set(surface_->uniform("uGroundAmbient"), groundAmbient);
    GlProgram::set(surface_->uniform("uCameraPosition"), view.position);
    GlProgram::set(surface_->uniform("uFogColor"), horizon);
    // At a draw distance of 900 the fog runs from 270 to 882, so it ends just before the far plane
    // cuts the geometry off.
    GlProgram::set(surface_->uniform("uFogRange"), glm::vec2(drawDistance * 0.3f, drawDistance * 0.98f));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    drawBatches(false, *surface_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against solid ones but do not write depth, so one
    // cannot hide another drawn after it. They are drawn in batch order, without sorting.
    glDepthMask(GL_FALSE);
    drawBatches(true, *surface_);
    // Must be restored: glClear respects the depth mask, and the next depth clear would otherwise
    // do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawCalls_ += particles_->draw(*sprite_, view.viewProj, view.view);
    glBindVertexArray(0);
}

// Draws the smaller cameras straight to the window after the final pass, so colour correction and
// screen fades do not touch them.
void SceneRenderer::drawOverlayCameras(glm::ivec2 size, float drawDistance) {
    for (const Ref<Camera>& ref : cameras_) {
        const Camera* c = ref.get();
        if (!c || c == mainCamera_.get() || !c->isActiveAndEnabled() || fullWindow(*c)) continue;
        // Turns window fractions into whole pixels, rounding down: 0.25 of 1918 gives 479.
        // Rectangles that shrink to nothing are skipped.
        const glm::ivec4 r(glm::vec4(c->rect.x * size.x, c->rect.y * size.y, c->rect.z * size.x, c->rect.w * size.y));
        if (r.z <= 0 || r.w <= 0) continue;
        glViewport(r.x, r.y, r.z, r.w);
        // glClear ignores the viewport; the scissor keeps it to this camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.z, r.w);
        glClear(GL_DEPTH_BUFFER_BIT);
        View v;
        v.view = c->viewMatrix();
        v.projection = c->projectionMatrix(c->aspectFor(glm::vec2(r.z, r.w)), drawDistance);
        v.viewProj = v.projection * v.view;
        v.position = c->transform().position();
        // The shadow map was fitted to the main view, so shadows are off here. For an orthographic
        // camera the huge distance moves the start of the fog to 300,000, which in effect removes
        // it.
        drawScene(v, c->orthographic ? 1e6f : drawDistance, false, glm::mat4(1.0f));
        glDisable(GL_SCISSOR_TEST);
    }
}

void SceneRenderer::draw(glm::ivec2 size) {
    drawCalls_ = 0;
    // Runs before anything reads the lists, so added or removed objects are picked up in the same
    // frame.
    if (rebuild_ || drawList_->stale(world_)) rebuild();
    drawList_->update();
    particles_->simulate(world_.deltaTime());

    const QualityProfile quality = Application::qualityProfile();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver supports, as a larger sample count would make the renderbuffer
    // allocation fail.
    ensureTargets(size, std::min(quality.antialiasing, static_cast<int>(maxSamples)));

    // The sun: the first active light, else an afternoon sun from the south-west.
    sunDirection_ = -(Transform::quatFromEuler({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1));
    sunColor_ = defaultSunColor;
    bool sunShadows = true;
    for (const Ref<Light>& ref : lights_)
        if (const Light* light = ref.get(); light && light->isActiveAndEnabled()) {
            // Lights shine along their forward axis, while sunDirection_ points towards the sun,
            // hence the minus.
            sunDirection_ = -light->transform().forward();
            sunColor_ = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
            sunShadows = light->shadows;
            break;
        }
    ensureShadowMap(sunShadows ? quality.shadowMapSize : 0);

    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const View view = mainView(aspect, quality.drawDistance);
    glm::mat4 lightViewProj(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside in our left-handed world, which shows
    // clockwise on the screen.
    glFrontFace(GL_CW);
    if (shadowSize_ > 0) {
        // The covered radius grows with the draw distance: 900 gives 40 + 72 = 112.
        lightViewProj = shadowMatrix(view, sunDirection_, 40.0f + quality.drawDistance * 0.08f);
        drawShadows(lightViewProj);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaaFbo_ : sceneFbo_);
    glViewport(0, 0, size.x, size.y);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawScene(view, quality.drawDistance, shadowSize_ > 0, lightViewProj);
    // Resolves the samples into the texture that the final pass reads. Source and destination have
    // the same size, so nothing is scaled.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // To the window: colour correction (top quality only, when the camera carries it), then
    // the strongest screen fade.
    const ColorCorrection* correction = nullptr;
    if (Camera* camera = mainCamera_.get(); camera && quality.colorCorrection)
        if (auto* cc = camera->gameObject().getComponent<ColorCorrection>(); cc && cc->enabled()) correction = cc;
    glm::vec4 flash(0.0f);
    for (const Ref<ScreenFade>& ref : fades_)
        if (const ScreenFade* fade = ref.get())
            if (const float s = fade->strength(); s > 0.0f) {
                const Image* image = fade->gameObject().getComponent<Image>();
                const glm::vec4 c = image ? toVec(image->color) : glm::vec4(1.0f);
                // Strength is weighted by the image's alpha: alpha 0.5 at strength 0.8 gives 0.4
                // and beats alpha 1 at 0.3. Fades are not mixed, and one without an image counts
                // as white.
                if (c.w * s > flash.w) flash = glm::vec4(glm::vec3(c), c.w * s);
            }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    final_->use();
    GlProgram::set(final_->uniform("uScene"), 0);
    GlProgram::set(final_->uniform("uColorCorrection"), correction ? 1 : 0);
    // A saturation of 1 is passed when there is no correction.
    GlProgram::set(final_->uniform("uSaturation"), correction ? correction->saturation : 1.0f);
    GlProgram::set(final_->uniform("uFlash"), flash);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glEnable(GL_DEPTH_TEST);
    drawOverlayCameras(size, quality.drawDistance);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine

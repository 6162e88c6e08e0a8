#pragma once
// Particles as camera-facing sprites: the scene's particle systems (computed from each
// system's own time, no state), tyre smoke from sliding wheels and the nitrous flame (a fixed
// pool of puffs living in the world). One draw for covering sprites, one for glowing ones.
#include <array>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace engine {

class CarController;
class GlProgram;
class ParticleSystem;
class World;

class Particles {
public:
    Particles();
    ~Particles();
    Particles(const Particles&) = delete;
    Particles& operator=(const Particles&) = delete;

    /// Finds the particle systems and cars of the loaded scenes.
    void build(World& world);
    /// Ages the smoke and flame puffs by dt and emits new ones where wheels slide.
    void simulate(float dt);
    /// Draws every sprite; returns the draw calls made.
    int draw(const GlProgram& program, const glm::mat4& viewProj, const glm::mat4& view);

    static constexpr int maxSprites = 4096;

private:
    struct Puff {
        glm::vec3 position{0.0f}, velocity{0.0f};
        glm::vec4 color{1.0f};
        float age = 0.0f, life = 0.0f, size = 1.0f, growth = 1.0f;
        bool additive = false;
    };
    struct Sprite {
        glm::vec4 centreSize;
        glm::vec4 color;
    };
    void emit(const glm::vec3& position, const glm::vec3& velocity, const glm::vec4& color, float life, float size,
              float growth, bool additive);
    void addSystemSprites(const ParticleSystem& system, bool additive, int& count);

    std::vector<Ref<ParticleSystem>> systems_;
    std::vector<Ref<CarController>> cars_;
    std::array<Puff, 1024> puffs_{};
    std::size_t nextPuff_ = 0;
    std::array<float, 4> emitDebt_{};  // fractional puffs owed per wheel of the player car
    std::array<Sprite, maxSprites> sprites_{};
    GLuint vertexArray_ = 0, buffer_ = 0;
    std::uint32_t seed_ = 1;
};

}  // namespace engine

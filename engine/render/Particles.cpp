/*
 * Draws two kinds of camera-facing sprites from one instance buffer. Puffs, the tyre smoke and
 * exhaust flames of cars, are stored in a fixed pool and advanced by simulate. Particles of scene
 * systems are not stored at all: draw recomputes them from each system's clock. build has to run
 * first to gather the systems and cars, and draw then fills sprites_ once for each blend mode.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/CarModel.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Hash.h"

namespace engine {

namespace {

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

Particles::Particles() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage for the full sprite array is reserved once; draw only overwrites the front part of
    // it.
    glBufferData(GL_ARRAY_BUFFER, sizeof(sprites_), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), reinterpret_cast<void*>(offsetof(Sprite, centreSize)));
    // A divisor of 1 advances the attribute once per instance, so all four corners of a quad read
    // the same sprite.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), reinterpret_cast<void*>(offsetof(Sprite, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

Particles::~Particles() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void Particles::build(World& world) {
    systems_.clear();
    cars_.clear();
    // A puff counts as dead once its age reaches its life, so a life of zero empties the pool
    // without touching nextPuff_.
    for (Puff& p : puffs_) p.life = 0.0f;
    world.forEachObject([this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) systems_.emplace_back(system);
            if (auto* car = dynamic_cast<CarController*>(c.get())) cars_.emplace_back(car);
        }
        return true;
    });
}

void Particles::emit(const glm::vec3& position, const glm::vec3& velocity, const glm::vec4& color, float life, float size,
                     float growth, bool additive) {
    // The pool is a ring: when it is full, the new puff replaces the one in the next slot even if
    // that is still alive.
    puffs_[nextPuff_] = Puff{position, velocity, color, 0.0f, life, size, growth, additive};
    nextPuff_ = (nextPuff_ + 1) % puffs_.size();
}

void Particles::simulate(float dt) {
    for (Puff& p : puffs_) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.position += p.velocity * dt;
        // Exponential damping slows puffs equally whatever the frame rate: after one second about
        // 22% of the speed is left. Smoke also gains upward speed; additive flames do not.
        p.velocity *= std::exp(-1.5f * dt);
        p.velocity.y += (p.additive ? 0.0f : 0.6f) * dt;
    }
    // The flames below are emitted once per call rather than by elapsed time, so without this
    // return a paused game would keep adding them.
    if (dt <= 0.0f) return;
    for (const Ref<CarController>& ref : cars_) {
        CarController* car = ref.get();
        if (!car || !car->isActiveAndEnabled()) continue;
        const Transform& t = car->transform();
        // Tyre smoke where a wheel slides over the ground, in the car's smoke tint.
        glm::vec4 smoke = toVec(car->wheelsSmokeColor);
        const CarModel* model = car->gameObject().getComponent<CarModel>();
        if (model && model->smokeMaterial && model->smokeMaterial->hasProperty("_TintColor"))
            smoke = toVec(model->smokeMaterial->getColor("_TintColor"));
        smoke.w = 0.5f;
        const auto wheels = car->wheels();
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            WheelHit hit;
            if (!wheels[i] || !wheels[i]->getGroundHit(hit)) continue;
            // Slip below 0.15 sideways or 0.4 forwards makes no smoke. Slips of 0.35 and 0.5 give
            // 0.2 * 2 + 0.1 = 0.5.
            const float slide = std::max(std::fabs(hit.sidewaysSlip) - 0.15f, 0.0f) * 2.0f +
                                std::max(std::fabs(hit.forwardSlip) - 0.4f, 0.0f);
            if (car->speed() < 8.0f || slide <= 0.0f) continue;
            // Fractions of a puff are carried over between steps. A slide of 0.5 means 22.5 puffs
            // a second; with dt 0.02 the debt grows by 0.45, so from zero the first puff comes on
            // the third step. The rate levels off at 40.
            emitDebt_[i] += dt * std::min(40.0f, 25.0f * slide + 10.0f);
            for (; emitDebt_[i] >= 1.0f; emitDebt_[i] -= 1.0f) {
                const float r = unitHash(seed_++) - 0.5f;
                emit(hit.point + glm::vec3(0, 0.25f, 0), hit.sidewaysDir * r * 1.5f + glm::vec3(0, 0.4f, 0), smoke, 1.6f,
                     0.7f, 2.2f, false);
            }
        }
        // The nitrous flame at the exhaust.
        if (car->nitroActive() || car->exhaustFlameActive()) {
            const float back = model ? model->length * 0.5f : 2.1f, low = model ? model->bodyBottom + 0.12f : -0.13f;
            for (const float x : {-0.35f, 0.35f}) {
                const glm::vec3 exhaust = t.transformPoint({x, low, -back - 0.05f});
                // One random number drives both speed and colour, so faster flames are also
                // yellower.
                const float r = unitHash(seed_++);
                emit(exhaust, -t.forward() * (6.0f + 3.0f * r), {1.0f, 0.45f + 0.3f * r, 0.1f, 0.9f}, 0.12f, 0.35f, 0.4f, true);
            }
        }
    }
}

// Particle k is born at k / emissionRate, and its whole path follows from its age, so nothing
// needs simulating. With rate 10, life 2 and time 5, k runs from 30 to 50, and 30 is dropped
// because its age has reached 2.
void Particles::addSystemSprites(const ParticleSystem& ps, bool additive, int& count) {
    if (ps.additive != additive || !ps.isPlaying() || ps.emissionRate <= 0.0f || ps.startLifetime <= 0.0f) return;
    const glm::vec3 origin = ps.transform().position();
    const float t = ps.time(), life = ps.startLifetime;
    const int last = static_cast<int>(t * ps.emissionRate);
    const int first = std::max(0, static_cast<int>((t - life) * ps.emissionRate));
    // Mixing in the object's slot gives systems different patterns, while the same k hashes alike
    // every frame and so keeps its direction.
    const auto salt = static_cast<std::uint32_t>(ps.objectId().slot * 2654435761u);
    // Considers at most the newest 301 particles of a system, and stops when the shared sprite
    // array is full.
    for (int k = std::max(first, last - 300); k <= last && count < maxSprites; ++k) {
        const float age = t - k / ps.emissionRate;
        if (age < 0.0f || age >= life) continue;
        const auto h = salt ^ static_cast<std::uint32_t>(k * 747796405u);
        // spread is what remains of a unit vector after its upward part: up 0.6 leaves 0.8. Since
        // up is at least 0.3, particles always leave upwards in world space, whatever the object's
        // rotation.
        const float a = unitHash(h) * 6.2831853f, up = 0.3f + 0.7f * unitHash(h + 1), spread = std::sqrt(1.0f - up * up);
        const glm::vec3 dir(std::cos(a) * spread, up, std::sin(a) * spread);
        const glm::vec3 p = origin + dir * (ps.shapeRadius + ps.startSpeed * age) - glm::vec3(0, 0.5f * ps.gravity * age * age, 0);
        const float f = age / life;
        glm::vec4 color = toVec(ps.startColor);
        color.w *= 1.0f - f;
        sprites_[count++] = Sprite{glm::vec4(p, ps.startSize * (1.0f + f)), color};
    }
}

int Particles::draw(const GlProgram& program, const glm::mat4& viewProj, const glm::mat4& view) {
    program.use();
    // The camera's right and up in the world: the rows of the view rotation.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    GlProgram::set(program.uniform("uViewProj"), viewProj);
    GlProgram::set(program.uniform("uRight"), right);
    GlProgram::set(program.uniform("uUp"), up);
    glBindVertexArray(vertexArray_);
    // With depth writes on, the transparent quads would hide sprites drawn after them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    int calls = 0;
    // The blend function cannot change within a draw call, so each mode gets its own pass, smoke
    // before additive. Both reuse sprites_ from the start.
    for (const bool additive : {false, true}) {
        int count = 0;
        for (const Ref<ParticleSystem>& ref : systems_)
            if (const ParticleSystem* ps = ref.get(); ps && ps->isActiveAndEnabled()) addSystemSprites(*ps, additive, count);
        for (const Puff& p : puffs_) {
            if (p.age >= p.life || p.additive != additive || count >= maxSprites) continue;
            const float f = p.age / p.life;
            glm::vec4 color = p.color;
            // Fades in as well as out: opacity starts at 30% and the first factor of the ramp is
            // full after 0.07 seconds, which softens the pop of a new puff.
            color.w *= (1.0f - f) * std::min(1.0f, p.age * 10.0f + 0.3f);
            sprites_[count++] = Sprite{glm::vec4(p.position, p.size * (1.0f + p.growth * f)), color};
        }
        if (count == 0) continue;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // Refilling the buffer after the first pass does not disturb it, because GL commands take
        // effect in the order they are issued.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Sprite)), sprites_.data());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        ++calls;
    }
    // Leaves blending off, depth writes on and the usual alpha function set for whatever is drawn
    // next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine

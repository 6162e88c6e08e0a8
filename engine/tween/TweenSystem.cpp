/*
 * Steps count-ups and rotations from frameEnd. countUp and rotateBy fill an Animation and hand it
 * to start, which validates it and appends it to the list. frameEnd walks that list by index, lets
 * stepCountUp or stepRotateBy advance each entry, and erases the finished ones after the walk.
 * Ending an animation only sets its finished flag, so entries keep their places while callbacks
 * run. Receiver lists of ended count-ups go to a spare pool from which later ones draw.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the list exists whenever the first system
// registers itself.
std::vector<TweenSystem*>& systems() {
    static std::vector<TweenSystem*> all;
    return all;
}

/// Method arguments carry no references here.
struct NoRefs final : RefContext {
    GameObject* resolve(std::string_view, std::string& error) const override {
        error = "no references in a count-up";
        return nullptr;
    }
    std::string pathOf(const GameObject& o) const override { return World::pathOf(o); }
};

void hashBytes(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // Xor before multiply makes the result depend on the order of the bytes as well as on
        // their values.
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
}

glm::quat turnsToRotation(const glm::vec3& turns, float fraction) {
    // z = 1 at fraction 0.25 gives 90 degrees about z. The fraction scales the angles rather than
    // a finished quaternion, because a quaternion for a whole turn no longer shows how many turns
    // it took.
    return Transform::quatFromEuler(turns * (360.0f * fraction));
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
    world_.addSystem(*this);
    systems().push_back(this);
}

TweenSystem::~TweenSystem() {
    std::erase(systems(), this);
    world_.removeSystem(*this);
}

TweenSystem* TweenSystem::of(const World& world) {
    for (TweenSystem* s : systems())
        if (&s->world_ == &world) return s;
    return nullptr;
}

void TweenSystem::reportOnce(const std::string& key, const std::string& line) {
    // insert reports true in second only for a new key, so repeats stay silent for the life of the
    // system.
    if (reported_.insert(key).second) Log::error(line);
}

std::vector<TweenSystem::Receiver> TweenSystem::findReceivers(GameObject& target, const std::string& method,
                                                              bool takesFloat) {
    if (method.empty()) return {};
    std::vector<Receiver> found;
    if (!spareLists_.empty()) {
        // The spare list is empty but keeps its capacity, so adding receivers below allocates only
        // when that is exceeded.
        found = std::move(spareLists_.back());
        spareLists_.pop_back();
    }
    bool wrongKind = false;
    for (const auto& c : target.components()) {
        const ClassDesc* desc = ClassRegistry::instance().of(*c);
        const MethodDesc* m = desc ? desc->findMethod(method) : nullptr;
        if (!m) continue;
        const bool fits = takesFloat ? m->arg == ArgKind::Float : m->arg == ArgKind::None;
        if (fits) found.push_back({Ref<Component>(c.get()), m});
        else wrongKind = true;
    }
    if (found.empty()) {
        const char* wanted = takesFloat ? "taking one float" : "without arguments";
        // The key carries the signature, so a name missing both as a float method and as one
        // without arguments is reported once for each.
        reportOnce(method + (takesFloat ? "(float)" : "()"),
                   "value animation on '" + target.name() + "': no component has a method '" + method + "' " + wanted +
                       (wrongKind ? " (one has it with another argument)" : "") + "; the call is skipped");
    }
    return found;
}

bool TweenSystem::countUp(GameObject& target, const CountUp& args) {
    Animation a;
    a.count = args;
    a.onUpdate = findReceivers(target, args.onUpdate, true);
    a.onComplete = findReceivers(target, args.onComplete, false);
    return start(target, args, std::move(a));
}

bool TweenSystem::rotateBy(GameObject& target, const RotateBy& args) {
    Animation a;
    a.isCountUp = false;
    a.rotate = args;
    return start(target, args, std::move(a));
}

template <class Args>
bool TweenSystem::start(GameObject& target, const Args& args, Animation a) {
    std::string error;
    if (!args.validate(error)) {
        Log::error("value animation on '" + target.name() + "': " + error);
        return false;
    }
    a.target = &target;
    a.startFrame = firstStepFrame();
    animations_.push_back(std::move(a));
    return true;
}

// An animation started outside the walk in frame 10 gets start frame 10. One started by a callback
// during that frame's walk gets 11, because the walk does not reach appended entries.
std::uint64_t TweenSystem::firstStepFrame() const { return world_.frameCount() + (stepping_ ? 1 : 0); }

void TweenSystem::stop(const GameObject& target) {
    // Erasing here would shift the indexes frameEnd is using when a callback calls stop.
    for (Animation& a : animations_)
        if (a.target.get() == &target) a.finished = true;
}

int TweenSystem::runningCount() const {
    return static_cast<int>(std::count_if(animations_.begin(), animations_.end(),
                                          [](const Animation& a) { return !a.finished && a.target; }));
}

int TweenSystem::runningCount(const GameObject& target) const {
    return static_cast<int>(std::count_if(animations_.begin(), animations_.end(), [&target](const Animation& a) {
        return !a.finished && a.target.get() == &target;
    }));
}

void TweenSystem::frameEnd(float dt) {
    // Callbacks may start animations (appended, first stepped next frame, so a chain of
    // instant count-ups cannot spin here) or stop them (marked finished): index, and never
    // hold a reference across a call.
    stepping_ = true;
    const std::size_t count = animations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animation& a = animations_[i];
        if (a.finished) continue;
        GameObject* target = a.target.get();
        if (!target || !target->activeInHierarchy()) {
            a.finished = true;
            continue;
        }
        if (a.startFrame != world_.frameCount()) a.elapsed += dt;
        const bool running = a.isCountUp ? stepCountUp(i) : stepRotateBy(i);
        // Indexed afresh because the reference a may dangle once a callback has grown the vector.
        if (!running) animations_[i].finished = true;
    }
    stepping_ = false;
    for (Animation& a : animations_) {
        if (!a.finished) continue;
        recycle(a.onUpdate);
        recycle(a.onComplete);
    }
    std::erase_if(animations_, [](const Animation& a) { return a.finished; });
}

void TweenSystem::recycle(std::vector<Receiver>& list) {
    // Rotations have no receivers, and without this test their lists would fill the pool with
    // entries that own no storage.
    if (list.capacity() == 0) return;
    list.clear();
    spareLists_.push_back(std::move(list));
}

bool TweenSystem::stepCountUp(std::size_t index) {
    // Callbacks may grow the animation list: read what this step needs before any call.
    bool done = false;
    Json arg;
    {
        const CountUp& args = animations_[index].count;
        // For a count from 0 to 100 over 2 seconds with OutCubic, elapsed 1 gives t = 0.5, an
        // eased 0.875 and the value 87.5. A duration of 0 skips the division and is done at once.
        const float t = args.duration > 0.0f ? static_cast<float>(animations_[index].elapsed / args.duration) : 1.0f;
        done = t >= 1.0f;
        // The end value is taken directly, since from + (to - from) can miss it by a rounding
        // error.
        arg = done ? args.to : args.from + (args.to - args.from) * ease(args.ease, t);
    }
    const NoRefs refs;
    Json result;
    std::string error;
    auto callAll = [&](std::vector<Receiver> Animation::*list) {
        for (std::size_t k = 0; k < (animations_[index].*list).size(); ++k) {
            // Copied because the call below may relocate the animation that owns this list.
            const Receiver r = (animations_[index].*list)[k];
            // An earlier callback may have stopped the animation or destroyed or deactivated the
            // target, so this is tested before each call and the remaining receivers are then left
            // out.
            if (animations_[index].finished || !animations_[index].target ||
                !animations_[index].target->activeInHierarchy())
                return false;
            if (Component* c = r.component.get()) r.method->call(*c, arg, refs, result, error);
        }
        return !animations_[index].finished && animations_[index].target &&
               animations_[index].target->activeInHierarchy();
    };
    // False means the animation was ended during its updates, which also suppresses onComplete,
    // even on the last step.
    if (!callAll(&Animation::onUpdate)) return false;
    if (!done) return true;
    callAll(&Animation::onComplete);
    return false;
}

bool TweenSystem::stepRotateBy(std::size_t index) {
    Animation& a = animations_[index];
    const RotateBy& r = a.rotate;
    const double active = a.elapsed - r.delay;
    // Still inside the delay: the animation stays alive and the object is not touched.
    if (active < 0.0) return true;
    float progress = 1.0f;
    bool done = false;
    switch (r.loop) {
        case LoopType::None:
            progress = r.time > 0.0f ? static_cast<float>(std::min(active / r.time, 1.0)) : 1.0f;
            done = progress >= 1.0f;
            break;
        case LoopType::Loop:
            // With time 2, active 5 leaves a remainder of 1 and progress 0.5. validate has refused
            // a looping request with time 0, so the divisor is above 0.
            progress = static_cast<float>(std::fmod(active, static_cast<double>(r.time)) / r.time);
            break;
        case LoopType::PingPong: {
            // With time 2, active 3 gives phase 1.5, which is progress 0.5 on the way back.
            const double phase = std::fmod(active, 2.0 * r.time) / r.time;  // 0..2: out, then back
            progress = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
            break;
        }
    }
    const float fraction = ease(r.ease, progress);
    Transform& t = a.target->transform();
    // Takes back the part applied so far and adds the new total, leaving only the difference: z =
    // 1 going from 0.25 to 0.5 yields 90 degrees. When a loop wraps from 0.9 to 0.1, the same
    // formula turns the object back to the start of its run plus 0.1.
    const glm::quat step = glm::inverse(turnsToRotation(r.turns, a.applied)) * turnsToRotation(r.turns, fraction);
    // Multiplying on the right turns about the object's own axes and builds on whatever rotation
    // others have set since the last step.
    t.setLocalRotation(t.localRotation() * step);
    a.applied = fraction;
    return !done;
}

void TweenSystem::hashState(std::uint64_t& hash) const {
    for (const Animation& a : animations_) {
        // Only plain numbers are hashed, in list order. Strings and receivers hold memory
        // addresses, which differ between otherwise equal runs.
        hashBytes(hash, &a.elapsed, sizeof a.elapsed);
        hashBytes(hash, &a.applied, sizeof a.applied);
    }
}

}  // namespace engine

#pragma once
// Runs the value animations of one world: count-ups and rotate-bys. Each frame, after delayed
// calls and sequences, every animation advances by the frame's scaled time (so all of them
// stand still at time scale 0). An animation belongs to its target object: once the object is
// destroyed or inactive in the hierarchy the animation ends without another call. Any number
// can run on one object at once; each advances on its own.
//
// An animation's first step does not advance it (a count-up's first update is its start
// value) and comes in the frameEnd of the frame it was started in, or of the next frame when
// an animation callback started it; time counts from the frame after. While the time scale is
// 0 a count-up repeats its current value every frame.
//
// Create the system after its world and destroy it before: it adds itself to the world and
// removes itself again.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/tween/TweenArgs.h"

namespace engine {

class World;
struct MethodDesc;

class TweenSystem final : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The value animation system of a world, or nullptr when it has none.
    static TweenSystem* of(const World& world);

    /// Starts a count-up on the target. Its update and end methods are looked up now on every
    /// component of the target whose registered class has a method of that name (the update
    /// method taking a float, the end method taking nothing), and every one found is called:
    /// a count-up talks to its object, not to one component. A name no component has is
    /// logged once per name and skipped. False (logged) when the request is invalid.
    bool countUp(GameObject& target, const CountUp& args);
    /// Starts a rotation of the target about its own axes. Each step turns the object by the
    /// change of the eased rotation since the last step, so rotations of the same object (and
    /// other scripts turning it) add up. False (logged) when the request is invalid.
    bool rotateBy(GameObject& target, const RotateBy& args);
    /// Ends every animation of the target now, without further calls.
    void stop(const GameObject& target);

    /// Animations still running (all, or those of one object).
    int runningCount() const;
    int runningCount(const GameObject& target) const;

    void frameEnd(float dt) override;
    void hashState(std::uint64_t& hash) const override;

private:
    struct Receiver {
        Ref<Component> component;
        const MethodDesc* method;
    };
    struct Animation {
        Ref<GameObject> target;
        std::uint64_t startFrame = 0;
        double elapsed = 0.0;  // game seconds since the start, the delay included
        bool finished = false;
        bool isCountUp = true;
        // count-up
        CountUp count;
        std::vector<Receiver> onUpdate;
        std::vector<Receiver> onComplete;
        // rotate-by
        RotateBy rotate;
        float applied = 0.0f;  // eased fraction of the rotation already applied
    };

    std::vector<Receiver> findReceivers(GameObject& target, const std::string& method, bool takesFloat);
    /// Keeps an ended animation's receiver list for a later one.
    void recycle(std::vector<Receiver>& list);
    /// Advances one animation; returns false once it has ended.
    bool stepCountUp(std::size_t index);
    bool stepRotateBy(std::size_t index);
    void reportOnce(const std::string& key, const std::string& line);
    /// The frame whose frameEnd gives a new animation its first step.
    std::uint64_t firstStepFrame() const;
    /// Validates the arguments (logging a refusal) and starts the animation.
    template <class Args>
    bool start(GameObject& target, const Args& args, Animation a);

    World& world_;
    std::vector<Animation> animations_;
    // Emptied receiver lists of ended animations: a game starts the same count-ups again and
    // again (a pickup's), and these spare it the heap.
    std::vector<std::vector<Receiver>> spareLists_;
    std::set<std::string> reported_;
    bool stepping_ = false;  // inside frameEnd
};

}  // namespace engine

#pragma once
// The world owns every object, runs the frame loop and keeps time.
//
// Frame, in this order:
//   1. time: deltaTime = real frame time (clamped to 0.25 s) x timeScale;
//   2. physics steps of fixedDeltaTime scaled seconds, as many as the accumulated time holds,
//      at most 8: every behaviour's fixedUpdate, then each system's fixedStep;
//   3. start of newly enabled behaviours, then update of every active behaviour;
//   4. due delayed calls, then due sequence steps, then each system's frameEnd;
//   5. deferred destroys, then a pending scene load switches (the last request of a frame wins).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;
class System;
struct MethodDesc;

class World : public CurrentInstance<World> {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frame loop and time --------------------------------------------------------------
    /// Runs one frame of realSeconds of wall-clock time.
    void frame(float realSeconds);
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t frameCount() const { return frameCount_; }
    /// True while the frame loop runs physics steps (fixedUpdate and contacts).
    bool inFixedStep() const { return inFixedStep_; }

    static constexpr float maxFrameSeconds = 0.25f;
    static constexpr int maxStepsPerFrame = 8;

    // Scenes ---------------------------------------------------------------------------
    /// Creates an empty scene that is not yet active: a loader builds its whole tree first,
    /// then switches to it (or discards it when the data was bad).
    Scene& createScene(std::string name, int buildIndex);
    /// Unloads the active scene (its objects are disabled and destroyed, their delayed calls
    /// dropped), makes the scene active and runs awake / onEnable of its active objects in
    /// hierarchy order.
    void switchToScene(Scene& scene);
    /// Disables and destroys every object, surviving ones included, now. Owners of systems call
    /// it before their systems go, so that no component reaches a system already destroyed.
    void destroyAll();
    /// Deletes a scene that was never switched to, running no callbacks.
    void discardScene(Scene& scene);
    Scene& activeScene() { return *activeScene_; }
    const Scene& activeScene() const { return *activeScene_; }
    /// The scene of objects that survive scene loads.
    Scene& persistentScene() { return persistent_; }
    /// Asks for a scene switch at the end of this frame; a later request in the same frame wins.
    void requestSceneSwitch(std::function<void(World&)> loader);
    bool sceneSwitchPending() const { return static_cast<bool>(pendingSwitch_); }

    // Objects --------------------------------------------------------------------------
    /// Creates an active object under parent, or at the root of scene (default: the active one).
    GameObject& createObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
    /// Destroys the object and its subtree at the end of the frame.
    void destroy(GameObject& object);
    /// Destroys a component at the end of the frame.
    void destroy(Component& component);
    /// Copies an object tree with its components and their registered field values; the copy
    /// is placed under parent (or at the root of the active scene) and, unless the original's
    /// own flag is off, activated at once.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Keeps a root object (and its subtree) across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    /// An active object by name, or by a path of names joined with '/'.
    GameObject* find(std::string_view nameOrPath) const;
    /// The object at a path from the scene roots (active or not; surviving objects too).
    GameObject* findByPath(std::string_view path) const;
    /// The path of names from the scene root.
    static std::string pathOf(const GameObject& object);

    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        forEachObject([&found](GameObject& o) {
            if (!found && o.activeInHierarchy())
                if (T* c = o.getComponent<T>()) found = c;
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachObject([&out](GameObject& o) {
            if (o.activeInHierarchy())
                for (const auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Visits every object of the loaded scenes (persistent first) in hierarchy order until fn
    /// returns false.
    void forEachObject(const std::function<bool(GameObject&)>& fn) const;

    // Systems and state ----------------------------------------------------------------
    void addSystem(System& system);
    void removeSystem(System& system);
    /// A hash of the objects' names, flags and poses, the class-wide values and each system's
    /// state: two runs with the same inputs give the same hash.
    std::uint64_t stateHash() const;

    // Used by components (sequences and delayed calls) ----------------------------------
    void scheduleSequence(Component& owner, Sequence::Handle handle);
    void killSequences(const Component& owner);
    void scheduleCall(Component& owner, const MethodDesc& method, float delaySeconds);
    void cancelCalls(const Component& owner, std::string_view method);
    bool hasPendingCall(const Component& owner, std::string_view method) const;
    int runningSequenceCount() const;

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Component;
    friend class Transform;

    struct SequenceSlot {
        Sequence::Handle handle;
        const Component* owner = nullptr;
        bool running = false;
        bool killed = false;
    };
    struct DelayedCall {
        Ref<Component> target;
        const MethodDesc* method;
        double dueTime;
    };

    void addToUpdateList(Behaviour& b);
    void removeFromUpdateList(Behaviour& b);
    void runFixedSteps();
    void runStartsAndUpdates();
    void runDelayedCalls();
    void runSequences();
    void runDestroys();
    /// Deactivates an object to be destroyed, takes it out of the hierarchy and adds its
    /// subtree to the doomed set.
    void detachForDestroy(GameObject& object, std::unordered_set<const GameObject*>& doomed);
    void destroyNow(Component& component);
    void compactUpdateList();
    void removeRoot(GameObject& object);
    template <class Fn>
    void forEachSystem(Fn&& fn);
    void deleteObjects(const std::function<bool(const GameObject&)>& doomed);
    static void forEachInSubtree(GameObject& root, std::vector<GameObject*>& out);

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // the active scene and any being built
    Scene* activeScene_ = nullptr;
    Scene persistent_;

    std::vector<Behaviour*> updateList_;
    bool updateListHasGaps_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<SequenceSlot> sequences_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<Ref<GameObject>> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::function<void(World&)> pendingSwitch_;
    std::vector<System*> systems_;
};

/// Time of the current world, for game code.
struct Time {
    static double time() { return World::current().time(); }
    static float deltaTime() { return World::current().deltaTime(); }
    static float fixedDeltaTime() { return World::current().fixedDeltaTime(); }
    static double unscaledTime() { return World::current().unscaledTime(); }
    static float unscaledDeltaTime() { return World::current().unscaledDeltaTime(); }
    static float timeScale() { return World::current().timeScale(); }
    static void setTimeScale(float scale) { World::current().setTimeScale(scale); }
    static std::uint64_t frameCount() { return World::current().frameCount(); }
};

}  // namespace engine

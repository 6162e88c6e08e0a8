#pragma once
// A part of a game object. The engine calls its lifecycle steps: awake (once, the first time
// its object is active in the hierarchy), onEnable (each activation), onDisable (each
// deactivation), onDestroy, and the contact callbacks. Behaviour adds start / update /
// fixedUpdate. A component owns the sequences it starts: they die when its object is
// deactivated or the component is destroyed.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    /// A disabled component gets no onEnable / update / contact callbacks.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    /// The application went to the background (true) or came back (false); see
    /// World::setApplicationPaused.
    virtual void onApplicationPause(bool /*paused*/) {}

    /// Runs a sequence now up to its first wait; it then continues in the frame loop.
    /// Does nothing when the component is not active and enabled.
    void startSequence(Sequence sequence);
    /// Ends every sequence this component started.
    void stopAllSequences();
    /// Calls the named method of this component (no argument, found through the class
    /// registry) after delay seconds of game time. Deactivation does not cancel it; leaving
    /// the scene does. An unknown name is logged and nothing is scheduled.
    void invoke(std::string_view method, float delaySeconds);
    /// Cancels this component's pending delayed calls of one method.
    void cancelInvoke(std::string_view method);
    /// Whether a delayed call of the method is pending.
    bool isInvoking(std::string_view method) const;

protected:
    friend class GameObject;
    friend class World;

    /// Called by the world when activation reaches this component.
    virtual void activate();
    virtual void deactivate();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;
};

}  // namespace engine

/*
 * Keeps activeInHierarchy_ in step with the object's own flag, its parent and its scene, and
 * passes activation and contacts to the components. setActive works out the effective state;
 * propagateActive carries it through this object's components first and then its children.
 * Callbacks run inside these loops and may change the state being walked.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

// components_ is declared last and so destroyed first, while the world reference that component
// destructors reach through their owner is still there.
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : scene_->activated;
    const bool target = parentActive && active && !destroyPending_;
    // Under an inactive parent, setActive(true) only records the flag: target stays false, equal
    // to activeInHierarchy_.
    if (target != activeInHierarchy_) propagateActive(target);
}

void GameObject::propagateActive(bool active) {
    activeInHierarchy_ = active;
    // A callback may flip the state again; that nested call has already spread the newer value, so
    // this pass stops. The size is read anew because callbacks may add components.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
        Component& c = *components_[i];
        if (active) {
            c.activate();
        } else {
            world_.killSequences(c);
            c.deactivate();
        }
    }
    for (std::size_t i = 0; i < transform_->children_.size() && activeInHierarchy_ == active; ++i) {
        GameObject& child = transform_->children_[i]->gameObject();
        const bool childTarget = active && child.activeSelf_;
        if (child.activeInHierarchy_ != childTarget) child.propagateActive(childTarget);
    }
}

int GameObject::childCount() const { return transform_->childCount(); }

GameObject& GameObject::child(int index) const { return transform_->children()[index]->gameObject(); }

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) c.activate();
}

template <class Fn>
void GameObject::forEachEnabledComponent(Fn&& fn) {
    const Ref<GameObject> self(this);
    for (std::size_t i = 0; i < components_.size() && self; ++i) {
        Component& c = *components_[i];
        if (c.isActiveAndEnabled()) fn(c);
    }
}

void GameObject::sendTriggerEnter(GameObject& other) {
    forEachEnabledComponent([&other](Component& c) { c.onTriggerEnter(other); });
}

void GameObject::sendTriggerExit(GameObject& other) {
    forEachEnabledComponent([&other](Component& c) { c.onTriggerExit(other); });
}

void GameObject::sendCollisionEnter(GameObject& other) {
    forEachEnabledComponent([&other](Component& c) { c.onCollisionEnter(other); });
}

}  // namespace engine

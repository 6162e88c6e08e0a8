#pragma once
// A named, tagged object in a scene: a transform and an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

struct Scene;
class Transform;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// The object's flag and all its parents', in an activated scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation is immediate: onEnable / onDisable of the affected components have run when
    /// this returns (awake first, the first time an object becomes active).
    void setActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World& world() const { return world_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first T on this object or its descendants (inactive ones too when includeInactive).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (int i = 0, n = childCount(); i < n; ++i)
            if (T* t = child(i).template getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (int i = 0, n = childCount(); i < n; ++i) child(i).getComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Contact callbacks: delivered to every enabled component of this object.
    void sendTriggerEnter(GameObject& other);
    void sendTriggerExit(GameObject& other);
    void sendCollisionEnter(GameObject& other);

private:
    friend class World;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    // The objects of the transform's children, for the templates above (Transform.h stays out
    // of this header, so that changing it rebuilds only what uses it).
    int childCount() const;
    GameObject& child(int index) const;
    /// Applies a change of activeInHierarchy to this object and its subtree.
    void propagateActive(bool active);
    template <class Fn>
    void forEachEnabledComponent(Fn&& fn);

    World& world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Shows or hides the object a scene reference names; a reference left empty does nothing.
inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace engine

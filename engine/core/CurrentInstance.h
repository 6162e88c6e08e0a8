#pragma once
// The "current" object of a class: the most recently created live instance. Services the game
// reaches from anywhere (the world, the scene manager, the ad services) derive from it.
// Instances nest: the one made last is destroyed first, and the one before it is current again.
//
//   class SceneManager : public CurrentInstance<SceneManager> { ... };
//   SceneManager::current()
namespace engine {

template <class T>
class CurrentInstance {
public:
    /// The most recently created instance still alive; nullptr when there is none.
    static T* currentOrNull() { return current_ ? static_cast<T*>(current_) : nullptr; }
    /// The current instance; only call it where one must exist.
    static T& current() { return *currentOrNull(); }

protected:
    // The base is registered, not T: T is not constructed yet while this constructor runs.
    CurrentInstance() : previous_(current_) { current_ = this; }
    ~CurrentInstance() {
        if (current_ == this) current_ = previous_;
    }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

private:
    static inline CurrentInstance* current_ = nullptr;
    CurrentInstance* previous_;
};

}  // namespace engine

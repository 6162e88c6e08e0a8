#pragma once
// The "current" object of a class: the most recently created live instance. Services the game
// reaches from anywhere (the world, the scene manager, the ad services) derive from it.
//
//   class SceneManager : public CurrentInstance<SceneManager> { ... };
//   SceneManager::current()
namespace engine {

template <class T>
class CurrentInstance {
public:
    /// The most recently created instance still alive; nullptr when there is none.
    static T* currentOrNull() { return current_; }
    /// The current instance; only call it where one must exist.
    static T& current() { return *current_; }

protected:
    CurrentInstance() : previous_(current_) { current_ = static_cast<T*>(this); }
    ~CurrentInstance() {
        if (current_ == static_cast<T*>(this)) current_ = previous_;
    }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

private:
    static inline T* current_ = nullptr;
    T* previous_;
};

}  // namespace engine

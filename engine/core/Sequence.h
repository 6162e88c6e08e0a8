#pragma once
// Timed sequences: C++20 coroutines that wait in game time.
//
//   Sequence Flash() {
//       panel->setActive(true);
//       co_await seconds(1.0f);     // scaled game time: frozen while the time scale is 0
//       panel->setActive(false);
//       co_await nextFrame();
//   }
//   ... startSequence(Flash());
//
// The component that starts a sequence owns it: deactivating its object ends it, and no step
// after the current wait runs.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
public:
    struct promise_type {
        double wakeTime = 0.0;            // game time at which a seconds() wait ends
        std::uint64_t wakeFrame = 0;      // first frame in which the sequence may continue

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool (see Sequence.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine (to the world's scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (at least until the next frame).
inline WaitSeconds seconds(float duration) { return {duration}; }
/// Waits until the next frame.
inline WaitFrame nextFrame() { return {}; }

}  // namespace engine

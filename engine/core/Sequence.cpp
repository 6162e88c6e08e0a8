#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // A throwing step ends its sequence; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("a sequence ended by an exception");
    }
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    const World& w = World::current();
    h.promise().wakeTime = w.time() + duration;
    h.promise().wakeFrame = w.frameCount() + 1;
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
    const World& w = World::current();
    h.promise().wakeTime = 0.0;
    h.promise().wakeFrame = w.frameCount() + 1;
}

}  // namespace engine

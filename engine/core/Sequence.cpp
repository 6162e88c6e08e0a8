#include "engine/core/Sequence.h"

#include <memory_resource>

#include "engine/core/AddressSanitizer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// A game starts the same few sequences again and again (a pickup's return, a flash): their
/// frames are kept for the next one of the same size instead of going back to the heap. The
/// game runs on one thread; the pool lives as long as the program, so that a world destroyed
/// at exit may still end its sequences.
std::pmr::memory_resource& framePool() {
    static auto* pool = new std::pmr::unsynchronized_pool_resource();
    return *pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return underAddressSanitizer ? ::operator new(size) : framePool().allocate(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (underAddressSanitizer) ::operator delete(frame);
    else framePool().deallocate(frame, size);
}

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

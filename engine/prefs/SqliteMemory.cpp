#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory_resource>

#include "engine/core/AddressSanitizer.h"

namespace engine {

namespace {

// Each block starts with its size, as SQLite asks for the size of a block it holds; the header
// keeps what follows aligned as malloc would.
constexpr std::size_t header = alignof(std::max_align_t);

/// SQLite may run on more than one thread, so the pool locks. It lives as long as the process:
/// SQLite may free what it holds as late as exit.
std::pmr::memory_resource& pool() {
    static auto* blocks = new std::pmr::synchronized_pool_resource();
    return *blocks;
}

void* take(int bytes) {
    if (bytes <= 0) return nullptr;
    const std::size_t size = static_cast<std::size_t>(bytes);
    auto* block = static_cast<std::byte*>(pool().allocate(header + size, header));
    std::memcpy(block, &size, sizeof size);
    return block + header;
}

std::size_t sizeOf(void* memory) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<std::byte*>(memory) - header, sizeof size);
    return size;
}

void giveBack(void* memory) {
    if (!memory) return;
    pool().deallocate(static_cast<std::byte*>(memory) - header, header + sizeOf(memory), header);
}

void* resize(void* memory, int bytes) {
    void* moved = take(bytes);
    if (moved && memory) std::memcpy(moved, memory, std::min(sizeOf(memory), static_cast<std::size_t>(bytes)));
    if (moved) giveBack(memory);
    return moved;
}

int sizeOfBlock(void* memory) { return memory ? static_cast<int>(sizeOf(memory)) : 0; }
int roundUp(int bytes) { return (bytes + 7) & ~7; }
int start(void*) { return SQLITE_OK; }
void stop(void*) {}

}  // namespace

void SqliteMemory::install() {
    if constexpr (underAddressSanitizer) return;
    static const sqlite3_mem_methods methods{take, giveBack, resize, sizeOfBlock, roundUp, start, stop, nullptr};
    // Once: SQLite refuses the call after it has started, and the heap then stays.
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}

}  // namespace engine

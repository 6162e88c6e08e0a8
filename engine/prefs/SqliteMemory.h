#pragma once
// SQLite takes from the heap and gives back the same few small blocks for every statement it
// runs: a store write's cursor and record are five blocks, since the system's SQLite is built
// without its per-connection lookaside memory. Installed before SQLite starts, this memory keeps
// each freed block for the next request of its size, so that a steady game writes its progress
// without touching the heap. Under AddressSanitizer SQLite stays on the heap, where misuse of
// its memory is caught.

namespace engine {

class SqliteMemory {
public:
    /// Hands SQLite this memory, once per process. A process whose SQLite has already started
    /// (another connection came first) keeps the heap: nothing changes but the allocations.
    static void install();
};

}  // namespace engine

#pragma once
// Counts every heap allocation of the process: malloc, calloc, realloc and the aligned
// allocations, whichever library makes them (operator new included).
#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

}  // namespace bench

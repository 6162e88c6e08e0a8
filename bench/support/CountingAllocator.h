#pragma once
// Counts every heap allocation of the process (operator new of any form).
#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

}  // namespace bench

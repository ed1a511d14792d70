#pragma once
// Counts heap allocations in the benchmark binary, to check that steady frames allocate nothing.

#include <cstdint>

namespace platform::bench {

// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace platform::bench

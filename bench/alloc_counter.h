#pragma once
// Counts heap allocations in the benchmark binary, to check that steady frames allocate nothing.

#include <cstddef>
#include <cstdint>

namespace platform::bench {

// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();
// The largest single allocation through operator new since the last reset.
std::size_t LargestAllocation();
void ResetLargestAllocation();

}  // namespace platform::bench

#pragma once
// Counts heap allocations in the benchmark binary, to check that steady frames allocate nothing.

#include <cstddef>
#include <cstdint>

namespace platform::bench {

// Calls of malloc, calloc, realloc and the aligned allocators since the program started, from
// any library or thread (operator new comes through malloc).
std::uint64_t AllocationCount();
// The largest single allocation since the last reset.
std::size_t LargestAllocation();
void ResetLargestAllocation();

}  // namespace platform::bench

#pragma once
// Counts heap allocations in the benchmark binary, to check that steady frames allocate nothing.

#include <cstdint>

namespace platform::bench {

// Calls of malloc, calloc, realloc and the aligned allocators since the program started, from
// any library or thread (operator new comes through malloc).
std::uint64_t AllocationCount();

}  // namespace platform::bench

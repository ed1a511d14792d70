/*
 * Replaces the global operator new and delete with malloc and free, counting allocations and
 * tracking the largest request on the way. Relaxed ordering is enough because the counters guard
 * no other data.
 */
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::size_t> gLargest{0};

void* CountedAllocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = gLargest.load(std::memory_order_relaxed);
    // A failed exchange reloads `largest`, so the loop ends once another thread has stored a
    // bigger size. With 64 stored, a request of 100 replaces it; with 128 stored, nothing changes.
    while (size > largest &&
           !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
    // malloc(0) may return null, which would look like a failure here, so zero bytes become one.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace platform::bench {

std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

std::size_t LargestAllocation() {
    return gLargest.load(std::memory_order_relaxed);
}

void ResetLargestAllocation() {
    gLargest.store(0, std::memory_order_relaxed);
}

}  // namespace platform::bench

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

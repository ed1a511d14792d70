#include "bench/alloc_counter.h"

#include "bench/alloc_sites.h"

#include <malloc.h>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// The benchmark binary replaces the C allocator's entry points with counting ones that hand on
// to glibc's own, so that SDL, its libraries and operator new are all counted alike. They touch
// nothing but one atomic, which is safe before main and on any thread.

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace {

constinit std::atomic<std::uint64_t> gAllocations{0};
constinit std::atomic<std::size_t> gLargest{0};

// `caller` is where the allocating function returns to, for the site recorder.
void Count(std::size_t size, void* caller) {
    platform::bench::AllocationSites::Note(caller);
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = gLargest.load(std::memory_order_relaxed);
    while (size > largest &&
           !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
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

extern "C" {

void* malloc(std::size_t size) noexcept {
    Count(size, __builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(count * size, __builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) noexcept {
    Count(size, __builtin_return_address(0));
    return __libc_realloc(memory, size);
}

void free(void* memory) noexcept {
    __libc_free(memory);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count(size, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count(size, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    Count(size, __builtin_return_address(0));
    void* memory = __libc_memalign(alignment, size);
    if (memory == nullptr) {
        return ENOMEM;
    }
    *out = memory;
    return 0;
}

}  // extern "C"

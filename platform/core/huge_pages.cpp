/*
 * Rounds a buffer inward to whole 2 MiB pages and asks the kernel to back that span with huge
 * pages; without MADV_HUGEPAGE it does nothing.
 */
#include "platform/core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* memory, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePageBytes = 2 * 1024 * 1024;
    if (memory == nullptr || size < kHugePageBytes) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePageBytes - 1);
    // A 2 MiB buffer starting at 1 MiB gives first and last both 2 MiB: no whole page fits.
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    static_cast<void>(memory);
    static_cast<void>(size);
#endif
}

}  // namespace platform

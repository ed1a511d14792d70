#include "platform/core/huge_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Whether the kernel marks the mapping that holds `address` for huge pages ("hg" in its flags).
bool MarkedForHugePages(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = wanted >= begin && wanted < end;
        } else if (inside && line.starts_with("VmFlags:")) {
            return line.find(" hg") != std::string::npos;
        }
    }
    return false;
}

bool SystemGivesHugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

TEST(HugePagesTest, OnlyWholeHugePagesInsideABufferAreMarked) {
    if (!SystemGivesHugePagesOnRequest()) {
        GTEST_SKIP() << "no transparent huge pages here";
    }
    const struct {
        std::size_t offset;  // of the buffer from a huge page boundary
        std::size_t size;
        bool interiorMarked;
    } cases[] = {
        {0, 4 * kHugePage, true},
        {4096, 3 * kHugePage, true},  // the partial pages at the start stay small
        {4096, kHugePage, false},     // holds no whole huge page
        {0, kHugePage - 4096, false},
        {0, 64 * 1024, false},
    };
    for (const auto& c : cases) {
        // Room to place the buffer at `offset` from a boundary, with a mapping of its own.
        const std::size_t room = c.size + 2 * kHugePage;
        void* mapped =
            mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        const auto base = (reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) &
                          ~std::uintptr_t(kHugePage - 1);
        auto* buffer = reinterpret_cast<char*>(base + c.offset);
        platform::AdviseHugePages(buffer, c.size);

        const std::uintptr_t firstWhole = (base + c.offset + kHugePage - 1) & ~(kHugePage - 1);
        EXPECT_EQ(MarkedForHugePages(reinterpret_cast<void*>(firstWhole)), c.interiorMarked)
            << c.offset << " + " << c.size;
        EXPECT_FALSE(MarkedForHugePages(buffer + c.size)) << "past the end: " << c.size;
        if (c.offset != 0) {
            EXPECT_FALSE(MarkedForHugePages(buffer)) << "the partial start: " << c.size;
        }
        munmap(mapped, room);
    }
}

}  // namespace

#pragma once
// Where steady frames allocate: while recording, every heap allocation's call stack is kept
// (grouped by stack, with a count) and sorted into the game's and the libraries' own, so a
// benchmark can report both per frame and write the stacks out for tools/alloc_sites.py.

#include <cstdint>
#include <cstdio>

namespace platform::bench {

// Who made an allocation: the first caller outside the C and C++ runtime libraries is in this
// program (ours), in another library (SDL and what it loads), or there is none (a bare thread).
enum class AllocationOwner : std::uint8_t { Ours, Library, None };

class AllocationSites {
public:
    // Recording starts and stops on any thread; it keeps stacks from every thread.
    static void Start();
    static void Stop();
    // Called by the allocator hooks; `caller` is the allocating function's return address.
    static void Note(void* caller);

    static std::uint64_t ours();
    static std::uint64_t library();
    static std::uint64_t none();
    // Writes one line per distinct stack: count, owner, then each frame as module+offset.
    static void Write(std::FILE* out);
};

}  // namespace platform::bench

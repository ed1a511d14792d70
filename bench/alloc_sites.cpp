/*
 * Captures the call stack of each heap allocation while recording is on, decides who owns it and
 * groups equal stacks with a count. Start fills the module table once and raises the recording
 * flag; from then on Note, called from the allocator hooks, takes a backtrace, trims it, has
 * OwnerOf classify it, bumps that owner's total and hands the stack to Keep. Keep files it in a
 * hash table shared by all threads under a spin lock. Write resolves the stored addresses against
 * the same module table and takes no lock, so call it after Stop, once no thread is still inside
 * Note.
 */
#include "bench/alloc_sites.h"

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstring>

// Runs inside malloc, so it allocates nothing: the stacks go to a fixed table, the modules'
// address ranges are read once before recording starts, and a thread's own allocations made
// while it records (the unwinder's first use) are not recorded again.

namespace platform::bench {

namespace {

constexpr int kDepth = 32;
// Must stay a power of two: Keep wraps its probes with a mask of kSlots - 1.
constexpr std::size_t kSlots = 1u << 13;
constexpr int kMaxModules = 256;

struct Module {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::uintptr_t base = 0;
    const char* name = "";
    bool program = false;
    // The C and C++ runtimes: an allocation is owned by whoever called into them.
    bool runtime = false;
};

struct Site {
    // Zero marks a free slot, which is why HashOf never returns it.
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    int depth = 0;
    AllocationOwner owner = AllocationOwner::None;
    void* frames[kDepth] = {};
};

// These globals are constant-initialised because malloc can run before any constructor has.
constinit Module gModules[kMaxModules];
constinit int gModuleCount = 0;
constinit Site gSites[kSlots];
constinit std::atomic<bool> gRecording{false};
constinit std::atomic_flag gTableLock = ATOMIC_FLAG_INIT;
// Indexed by the numeric value of AllocationOwner, so its size and order follow that enum.
constinit std::atomic<std::uint64_t> gOwned[3] = {};
constinit thread_local bool tInside = false;

bool IsRuntime(const char* name) {
    // The leading slash ties the match to the start of a file name, and the open end accepts
    // version suffixes such as "/libc.so.6".
    static constexpr const char* kRuntimes[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so",
                                                "/ld-linux", "/libm.so"};
    for (const char* runtime : kRuntimes) {
        if (std::strstr(name, runtime) != nullptr) {
            return true;
        }
    }
    return false;
}

int AddModule(dl_phdr_info* info, std::size_t /*size*/, void* /*data*/) {
    for (int i = 0; i < info->dlpi_phnum && gModuleCount < kMaxModules; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        // Return addresses point into code, so only executable segments matter.
        if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) {
            continue;
        }
        Module& module = gModules[gModuleCount++];
        module.base = info->dlpi_addr;
        module.begin = info->dlpi_addr + header.p_vaddr;
        module.end = module.begin + header.p_memsz;
        module.name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        // dl_iterate_phdr reports the main executable without a path, so a missing name marks the
        // program.
        module.program = module.name[0] == '\0';
        module.runtime = IsRuntime(module.name);
    }
    // A nonzero result would end the iteration after this module.
    return 0;
}

const Module* ModuleOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < gModuleCount; ++i) {
        if (at >= gModules[i].begin && at < gModules[i].end) {
            return &gModules[i];
        }
    }
    return nullptr;
}

// Frames run from the innermost outwards. With libstdc++, then the program, the runtime frame is
// skipped and the result is Ours. An address in no known module counts as Library, and None means
// that every frame was runtime code.
AllocationOwner OwnerOf(void* const* frames, int depth) {
    for (int i = 0; i < depth; ++i) {
        const Module* module = ModuleOf(frames[i]);
        if (module != nullptr && module->runtime) {
            continue;
        }
        return module != nullptr && module->program ? AllocationOwner::Ours
                                                    : AllocationOwner::Library;
    }
    return AllocationOwner::None;
}

std::uint64_t HashOf(void* const* frames, int depth) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    }
    return hash == 0 ? 1 : hash;
}

void Keep(void* const* frames, int depth, AllocationOwner owner) {
    const std::uint64_t hash = HashOf(frames, depth);
    while (gTableLock.test_and_set(std::memory_order_acquire)) {
    }
    // Linear probing: a hash whose low bits give 8191 tries slot 8191, then 0. Stacks are matched
    // by hash alone. When the table is full a new stack is dropped here, though Note has already
    // counted it in gOwned.
    for (std::size_t probe = 0; probe < kSlots; ++probe) {
        Site& site = gSites[(hash + probe) & (kSlots - 1)];
        if (site.hash == 0) {
            site.hash = hash;
            site.depth = depth;
            site.owner = owner;
            std::memcpy(site.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
        }
        if (site.hash == hash) {
            ++site.count;
            break;
        }
    }
    gTableLock.clear(std::memory_order_release);
}

}  // namespace

void AllocationSites::Start() {
    if (gModuleCount == 0) {
        dl_iterate_phdr(AddModule, nullptr);
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder now rather than inside a recorded malloc
    }
    gRecording.store(true, std::memory_order_release);
}

void AllocationSites::Stop() {
    gRecording.store(false, std::memory_order_release);
}

void AllocationSites::Note(void* caller) {
    if (!gRecording.load(std::memory_order_relaxed) || tInside) {
        return;
    }
    // backtrace may allocate and so re-enter Note on this thread; the flag makes that inner call
    // return at once.
    tInside = true;
    void* frames[kDepth + 8];
    const int depth = backtrace(frames, kDepth + 8);
    // Drop the hooks' own frames: the stack starts at the allocating function.
    int first = 0;
    while (first < depth && frames[first] != caller) {
        ++first;
    }
    // The caller was not in the trace, so the whole stack is kept, hooks included.
    if (first == depth) {
        first = 0;
    }
    // With 40 frames captured and the caller at index 2, 38 remain and 32 are kept, which is all a
    // Site can hold.
    const int kept = depth - first < kDepth ? depth - first : kDepth;
    const AllocationOwner owner = OwnerOf(frames + first, kept);
    gOwned[static_cast<int>(owner)].fetch_add(1, std::memory_order_relaxed);
    Keep(frames + first, kept, owner);
    tInside = false;
}

std::uint64_t AllocationSites::ours() {
    return gOwned[static_cast<int>(AllocationOwner::Ours)].load(std::memory_order_relaxed);
}

std::uint64_t AllocationSites::library() {
    return gOwned[static_cast<int>(AllocationOwner::Library)].load(std::memory_order_relaxed);
}

std::uint64_t AllocationSites::none() {
    return gOwned[static_cast<int>(AllocationOwner::None)].load(std::memory_order_relaxed);
}

void AllocationSites::Write(std::FILE* out) {
    static constexpr const char* kOwnerNames[] = {"ours", "library", "none"};
    for (const Site& site : gSites) {
        if (site.count == 0) {
            continue;
        }
        std::fprintf(out, "%llu %s", static_cast<unsigned long long>(site.count),
                     kOwnerNames[static_cast<int>(site.owner)]);
        for (int i = 0; i < site.depth; ++i) {
            const Module* module = ModuleOf(site.frames[i]);
            if (module == nullptr) {
                std::fprintf(out, " ?+%p", site.frames[i]);
                continue;
            }
            const char* slash = std::strrchr(module->name, '/');
            const char* name = module->program    ? "program"
                               : slash != nullptr ? slash + 1
                                                  : module->name;
            // The offset is taken from the load base, not the segment start: base 0x5000 and frame
            // 0x6010 print 0x1010, whichever segment holds the frame.
            std::fprintf(out, " %s+0x%llx", name,
                         static_cast<unsigned long long>(
                             reinterpret_cast<std::uintptr_t>(site.frames[i]) - module->base));
        }
        std::fprintf(out, "\n");
    }
}

}  // namespace platform::bench

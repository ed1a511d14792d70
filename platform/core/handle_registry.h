#pragma once
// Slots behind object and component handles: a handle names a slot and the generation of its
// occupant, so a handle to something destroyed resolves to null instead of dangling. Main thread
// only: nothing is locked, as objects and components live and die on the main thread alone.

#include <cstdint>
#include <vector>

namespace platform {

struct Handle {
    std::uint32_t index = 0;  // 0 names nothing
    std::uint32_t generation = 0;

    bool operator==(const Handle&) const = default;
};

class HandleRegistry {
public:
    // One registry for the whole process, so handles stay safe even past their engine. Inline:
    // every handle's resolve asks for it.
    static HandleRegistry& Instance() {
        static HandleRegistry registry;
        return registry;
    }

    Handle Register(void* target);
    // The slot's occupant is gone: its handles resolve to null from now on.
    void Release(Handle handle);
    // How many occupants have gone so far: while it stands still, every handle that resolved
    // still does.
    std::uint64_t releases() const { return releases_; }
    void* Resolve(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.target : nullptr;
    }

private:
    HandleRegistry();

    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 0;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t releases_ = 0;
};

}  // namespace platform

#include "platform/core/handle_registry.h"

namespace platform {

HandleRegistry::HandleRegistry() {
    slots_.reserve(4096);
    free_.reserve(4096);
    slots_.push_back({});  // slot 0 stays empty: the null handle
}

Handle HandleRegistry::Register(void* target) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.target = target;
    return {index, slot.generation};
}

void HandleRegistry::Release(Handle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) {
        return;
    }
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) {
        return;
    }
    slot.target = nullptr;
    ++slot.generation;
    free_.push_back(handle.index);
    ++releases_;
}

}  // namespace platform

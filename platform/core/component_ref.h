#pragma once
// A typed handle to a component that may be destroyed before the holder: Get() gives the
// component while it lives and null from its destruction on.

#include <cstddef>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/handle_registry.h"

namespace platform {

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T& component) : handle_(component.handle()) {}
    ComponentRef(T* component) : handle_(component != nullptr ? component->handle() : Handle{}) {}
    // A handle to a derived class converts to one of its base.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    ComponentRef(const ComponentRef<U>& other) : ComponentRef(other.Get()) {}

    T* Get() const {
        void* target = HandleRegistry::Instance().Resolve(handle_);
        return target != nullptr ? static_cast<T*>(static_cast<Component*>(target)) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const ComponentRef& other) const { return handle_ == other.handle_; }

    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace platform

#pragma once
// A handle to an object that may be destroyed before the holder: Get() gives the object while
// it lives and null from its destruction on.

#include <cstddef>

#include "platform/core/handle_registry.h"

namespace platform {

class Object;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(Object& object);
    ObjectRef(Object* object);

    Object* Get() const {
        return static_cast<Object*>(HandleRegistry::Instance().Resolve(handle_));
    }
    Object* operator->() const { return Get(); }
    Object& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const ObjectRef& other) const { return handle_ == other.handle_; }

    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace platform

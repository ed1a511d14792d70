// The program's operator new and delete: the C library's malloc and free, with huge pages asked
// for under large buffers (pictures, prepared copies) as SDL's get them (AdviseHugePages). Every
// plain, array, sized and nothrow form is here, so that a runtime that brings its own (the
// sanitisers) pairs none of its deletes with this new; the aligned forms stay the library's.

#include <cstdlib>
#include <new>

#include "platform/core/huge_pages.h"

namespace {

void* Allocate(std::size_t size) {
    const std::size_t bytes = size == 0 ? 1 : size;
    for (;;) {
        if (void* memory = std::malloc(bytes)) {
            platform::AdviseHugePages(memory, bytes);
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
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

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

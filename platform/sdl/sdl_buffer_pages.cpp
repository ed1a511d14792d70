#include "platform/sdl/sdl_buffer_pages.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/huge_pages.h"

namespace platform {

namespace {

void* Allocate(std::size_t size) {
    void* memory = std::malloc(size);
    AdviseHugePages(memory, size);
    return memory;
}

void* AllocateZeroed(std::size_t count, std::size_t size) {
    void* memory = std::calloc(count, size);
    // calloc's fresh mappings are zero without being touched, so the advice still comes first.
    if (memory != nullptr) {
        AdviseHugePages(memory, count * size);
    }
    return memory;
}

void* Reallocate(void* memory, std::size_t size) {
    void* moved = std::realloc(memory, size);
    AdviseHugePages(moved, size);
    return moved;
}

void Release(void* memory) {
    std::free(memory);
}

}  // namespace

void UseHugePagesForLargeSdlBuffers() {
    SDL_SetMemoryFunctions(&Allocate, &AllocateZeroed, &Reallocate, &Release);
}

}  // namespace platform

// The program's operator new: the C library's malloc, with huge pages asked for under large
// buffers (pictures, prepared copies) as SDL's get them (AdviseHugePages). Sized, array, nothrow
// and aligned forms reach it or malloc through the standard library; every delete is free.

#include <cstdlib>
#include <new>

#include "platform/core/huge_pages.h"

void* operator new(std::size_t size) {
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

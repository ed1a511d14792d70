#pragma once
// Transparent huge pages under large buffers, where the system gives them on request: a
// full-screen picture is then a few page faults instead of two thousand, which were a large share
// of the time before the first picture.

#include <cstddef>

namespace platform {

// Asks for huge pages under the whole 2 MiB pages inside a fresh buffer of `size` bytes, before
// anything touches it; smaller buffers and the partial pages at either end stay as they are.
void AdviseHugePages(void* memory, std::size_t size);

}  // namespace platform

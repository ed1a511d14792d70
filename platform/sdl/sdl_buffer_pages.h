#pragma once
// SDL's large buffers (surfaces, the software renderer's textures) on transparent huge pages
// (AdviseHugePages).

namespace platform {

// Routes SDL's allocations through the C library's, asking for huge pages under buffers of
// 2 MiB and more. Safe at any time: the memory itself still comes from malloc and goes to free.
void UseHugePagesForLargeSdlBuffers();

}  // namespace platform

#pragma once
// The SDL host as the drawing tests run it: the offscreen video driver, the software renderer
// and no sound, so a whole screen draws the same on any machine.

#include <cstdlib>

#include "platform/sdl/sdl_host.h"

namespace platform::test {

// Before SDL starts: the drivers that need no display and no sound device.
inline void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline SdlHostOptions OffscreenHostOptions(int width, int height) {
    SdlHostOptions options;
    options.width = width;
    options.height = height;
    options.softwareRenderer = true;
    options.audio = false;
    options.artCacheDir.clear();  // every test rasterises, and nothing is written outside it
    return options;
}

}  // namespace platform::test

#pragma once
// The window the drawing benchmarks measure: 1920×1080 through the software renderer, offscreen,
// without vsync pacing or sound, so the figures are the drawing's own.

#include <cstdlib>

#include "platform/sdl/sdl_host.h"

namespace platform::bench {

inline SdlHostOptions FullHdSoftwareWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlHostOptions options;
    options.width = 1920;
    options.height = 1080;
    options.softwareRenderer = true;
    options.vsync = false;
    options.audio = false;
    return options;
}

}  // namespace platform::bench

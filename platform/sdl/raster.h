#pragma once
// Rasterised art as it is kept and handed on: whole pixels, or a plain picture's compact form.

#include <SDL.h>

#include <optional>

#include "platform/sdl/plain_raster.h"

namespace platform {

struct Raster {
    SDL_Surface* surface = nullptr;  // ARGB8888, freed by whoever takes it; nullptr when plain
    std::optional<PlainRaster> plain;

    bool empty() const { return surface == nullptr && !plain; }
};

}  // namespace platform

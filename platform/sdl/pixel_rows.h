#pragma once
// Rows of 32-bit pixels in memory, and unscaled copies between them for drawing straight onto
// the software renderer's own pixels: opaque parts are copied, the rest blended with the renderer's
// own arithmetic, four pixels at a time, so that either way draws the same picture.

#include <SDL.h>

#include <cstddef>

namespace platform {

// Rows of 32-bit pixels: `pixels` is the top-left one, `pitch` bytes from one row to the next.
struct PixelRows {
    Uint8* pixels = nullptr;
    int pitch = 0;

    Uint32* Row(int y) const {
        return reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// The rows of a 32-bit surface's pixels.
inline PixelRows RowsOf(const SDL_Surface& surface) {
    return {static_cast<Uint8*>(surface.pixels), surface.pitch};
}

// `part` of `from` onto `to`, its top-left at `at`; both must hold it whole.
void CopyPixels(const PixelRows& from, const SDL_Rect& part, const PixelRows& to, SDL_Point at);
// The same, `from` (ARGB8888) blended over `to` as the renderer blends it.
void BlendPixels(const PixelRows& from, const SDL_Rect& part, const PixelRows& to, SDL_Point at);
// One ARGB8888 pixel blended over another as the renderer blends it: each channel's share taken
// separately and rounded down, the alpha byte as `over`'s own share plus what is left of
// `under`'s; clear pixels leave `under` as it is and opaque ones replace it whole.
inline Uint32 BlendPixel(Uint32 over, Uint32 under) {
    const Uint32 alpha = over >> 24;
    if (alpha == 0) {
        return under;
    }
    if (alpha == 255) {
        return over;
    }
    const Uint32 rest = 255 - alpha;
    const auto channel = [over, under, rest](int shift, Uint32 share) {
        return ((((over >> shift) & 0xFF) * share) >> 8) +
               ((((under >> shift) & 0xFF) * rest) >> 8);
    };
    return (channel(24, 255) << 24) | (channel(16, alpha) << 16) | (channel(8, alpha) << 8) |
           channel(0, alpha);
}

// One row of `count` ARGB8888 pixels blended over `to`.
void BlendRow(const Uint32* from, Uint32* to, int count);
// `rect` of `to` (RGB888 or ARGB8888, as `format` says) filled with `colour` blended over it, as
// the renderer blends a filled rectangle; false, and nothing drawn, for another layout.
bool BlendFill(const PixelRows& to, Uint32 format, const SDL_Rect& rect, SDL_Color colour);

}  // namespace platform

#pragma once
// Small drawing steps the painters share.

#include <SDL.h>

#include "platform/core/math.h"

namespace platform {

// A colour in 1/255 steps, opacity included.
SDL_Color Quantised(Color color);
// A part of a picture given as fractions from its lower-left corner, in texture pixels.
SDL_Rect SourcePixels(const Rect& fraction, int textureWidth, int textureHeight);
// The whole pixels between the rounded edges of `rect`, so neighbours meet without a gap.
SDL_Rect SnappedEdges(const SDL_FRect& rect);
// A picture of `width`×`height` drawn over `rect`: at its own size when that is within a pixel
// of the rect's (a plain copy, which keeps its size as it moves), else over the snapped edges.
SDL_Rect SnappedPicture(const SDL_FRect& rect, int width, int height);

// The axis-aligned box around `to` turned by `degrees` clockwise about `pivot` (relative to
// `to`).
SDL_Rect TurnedBounds(const SDL_FRect& to, double degrees, SDL_FPoint pivot);

}  // namespace platform

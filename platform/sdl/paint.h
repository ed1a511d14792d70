#pragma once
// Small drawing steps the world and canvas painters share.

#include <SDL.h>

#include "platform/core/math.h"

namespace platform {

// Colour and opacity as the texture's colour and alpha modulation.
void Tint(SDL_Texture* texture, Color color);
// A part of a picture given as fractions from its lower-left corner, in texture pixels.
SDL_Rect SourcePixels(const Rect& fraction, int textureWidth, int textureHeight);

}  // namespace platform

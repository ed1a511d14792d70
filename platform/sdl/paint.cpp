#include "platform/sdl/paint.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

SDL_Rect SourcePixels(const Rect& fraction, int textureWidth, int textureHeight) {
    const auto width = static_cast<float>(textureWidth);
    const auto height = static_cast<float>(textureHeight);
    const int left = static_cast<int>(std::lround(fraction.x * width));
    const int right = static_cast<int>(std::lround((fraction.x + fraction.width) * width));
    // Texture rows run from the top.
    const int top = static_cast<int>(std::lround((1.0f - fraction.y - fraction.height) * height));
    const int bottom = static_cast<int>(std::lround((1.0f - fraction.y) * height));
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

}  // namespace platform

#include "platform/sdl/paint.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

SDL_Color Quantised(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

SDL_Rect SourcePixels(const Rect& fraction, int textureWidth, int textureHeight) {
    const auto width = static_cast<float>(textureWidth);
    const auto height = static_cast<float>(textureHeight);
    const int left = Round(fraction.x * width);
    const int right = Round((fraction.x + fraction.width) * width);
    // Texture rows run from the top.
    const int top = Round((1.0f - fraction.y - fraction.height) * height);
    const int bottom = Round((1.0f - fraction.y) * height);
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

SDL_Rect SnappedEdges(const SDL_FRect& rect) {
    const int left = Round(rect.x);
    const int top = Round(rect.y);
    return {left, top, Round(rect.x + rect.w) - left, Round(rect.y + rect.h) - top};
}

SDL_Rect SnappedPicture(const SDL_FRect& rect, int width, int height) {
    if (std::abs(static_cast<float>(width) - rect.w) <= 1.0f &&
        std::abs(static_cast<float>(height) - rect.h) <= 1.0f) {
        return {Round(rect.x + (rect.w - static_cast<float>(width)) * 0.5f),
                Round(rect.y + (rect.h - static_cast<float>(height)) * 0.5f), width, height};
    }
    return SnappedEdges(rect);
}

}  // namespace platform

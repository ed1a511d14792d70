/*
 * Turns fractional colours and rectangles into the whole channels and pixels SDL draws with.
 * Rectangles are rounded by their edges rather than by their sizes, so shared edges land on the
 * same pixel.
 */
#include "platform/sdl/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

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

// With y up in the fraction and down in the texture, y 0 and height 0.25 of a 100-pixel picture
// become rows 75 to 100. A part that rounds to nothing still gets one pixel.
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

// A rect from 0.4 to 1.6 covers pixels 0 to 2, and a neighbour starting at 1.6 begins at 2.
// Rounding the width 1.2 by itself would give 1 and leave a gap.
SDL_Rect SnappedEdges(const SDL_FRect& rect) {
    const int left = Round(rect.x);
    const int top = Round(rect.y);
    return {left, top, Round(rect.x + rect.w) - left, Round(rect.y + rect.h) - top};
}

SDL_Rect SnappedPicture(const SDL_FRect& rect, int width, int height) {
    if (std::abs(static_cast<float>(width) - rect.w) <= 1.0f &&
        std::abs(static_cast<float>(height) - rect.h) <= 1.0f) {
        // The leftover fraction is split evenly, so the picture stays centred on the rect.
        return {Round(rect.x + (rect.w - static_cast<float>(width)) * 0.5f),
                Round(rect.y + (rect.h - static_cast<float>(height)) * 0.5f), width, height};
    }
    return SnappedEdges(rect);
}

SDL_Rect TurnedBounds(const SDL_FRect& to, double degrees, SDL_FPoint pivot) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double px = to.x + pivot.x;
    const double py = to.y + pivot.y;
    // The box grows from the pivot, so it contains the pivot even when that lies outside the rect.
    double left = px;
    double right = px;
    double top = py;
    double bottom = py;
    for (const auto& [x, y] : {std::pair{to.x, to.y}, std::pair{to.x + to.w, to.y},
                               std::pair{to.x, to.y + to.h}, std::pair{to.x + to.w, to.y + to.h}}) {
        const double dx = x - px;
        const double dy = y - py;
        const double tx = px + dx * c - dy * s;
        const double ty = py + dx * s + dy * c;
        left = std::min(left, tx);
        right = std::max(right, tx);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
    }
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    // Rounding outwards and adding one pixel keeps the edges of the turned picture inside the box.
    return {x0, y0, static_cast<int>(std::ceil(right)) - x0 + 1,
            static_cast<int>(std::ceil(bottom)) - y0 + 1};
}

}  // namespace platform

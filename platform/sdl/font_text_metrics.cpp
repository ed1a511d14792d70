#include "platform/sdl/font_text_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Keeps a collapsed window from asking for fonts of no size.
constexpr float kMinPixelsPerUnit = 0.05f;
// Past this the fonts' glyph caches grow for little gain.
constexpr int kMaxPixels = 512;

}  // namespace

void FontTextMetrics::SetPixelsPerUnit(float pixelsPerUnit) {
    pixelsPerUnit_ = std::max(pixelsPerUnit, kMinPixelsPerUnit);
}

int FontTextMetrics::PixelSize(float size) const {
    // At 1.5 pixels per unit a size of 14 gives 21; a result of 0 is raised to 1.
    return std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit_)), 1, kMaxPixels);
}

int FontTextMetrics::PixelWidth(std::string_view text, bool bold, bool italic, int pixels) const {
    fonts_.Split(text, bold, italic, segments_);
    int total = 0;
    std::string piece;
    for (const FontLibrary::Segment& segment : segments_) {
        TTF_Font* font = fonts_.Font(segment, pixels);
        if (font == nullptr) {
            continue;
        }
        // SDL_ttf wants a terminated string, which a slice of the view is not.
        piece.assign(text.substr(segment.begin, segment.end - segment.begin));
        int width = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &width, nullptr) == 0) {
            total += width;
        }
    }
    return total;
}

float FontTextMetrics::RunWidth(std::string_view text, const TextStyle& style) const {
    const int pixels = PixelSize(style.size);
    return static_cast<float>(PixelWidth(text, style.bold, style.italic, pixels)) / pixelsPerUnit_;
}

std::uint64_t FontTextMetrics::state() const {
    // The scale's bits (the browser's standard library has no bit_cast) beside the fonts'
    // generation: faces that arrived later may measure a text differently.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &pixelsPerUnit_, sizeof bits);
    return bits | (static_cast<std::uint64_t>(fonts_.generation()) << 32);
}

float FontTextMetrics::LineHeight(float size) const {
    const int pixels = PixelSize(size);
    TTF_Font* font = fonts_.PrimaryFont(false, false, pixels);
    // Without a font the em size stands in for the line skip.
    const int skip = font != nullptr ? TTF_FontLineSkip(font) : pixels;
    return static_cast<float>(skip) / pixelsPerUnit_;
}

}  // namespace platform

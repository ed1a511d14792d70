#include "platform/sdl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint_target.h"

namespace platform {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Transparent white, so that glyph edges blended onto it keep their full brightness.
SDL_Surface* BlankSurface(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    }
    return surface;
}

}  // namespace

int TextRasterizer::DrawRun(SDL_Surface* target, const TextRun& run, int pixels, int x, int top,
                            bool rightToLeft) {
    TTF_Font* primary = fonts_.PrimaryFont(run.bold, run.italic, pixels);
    const int baseline = primary != nullptr ? TTF_FontAscent(primary) : pixels;
    fonts_.Split(run.text, run.bold, run.italic, segments_);
    widths_.assign(segments_.size(), 0);
    int total = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const FontLibrary::Segment& segment = segments_[i];
        if (TTF_Font* font = fonts_.Font(segment, pixels)) {
            piece_.assign(run.text, segment.begin, segment.end - segment.begin);
            TTF_SizeUTF8(font, piece_.c_str(), &widths_[i], nullptr);
            total += widths_[i];
        }
    }
    int advanced = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const FontLibrary::Segment& segment = segments_[i];
        TTF_Font* font = fonts_.Font(segment, pixels);
        if (font == nullptr) {
            continue;
        }
        piece_.assign(run.text, segment.begin, segment.end - segment.begin);
        const int left = rightToLeft ? x + total - advanced - widths_[i] : x + advanced;
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece_.c_str(), kWhite)) {
            SDL_Rect at{left, top + baseline - TTF_FontAscent(font), glyphs->w, glyphs->h};
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs, nullptr, target, &at);
            SDL_FreeSurface(glyphs);
        }
        advanced += widths_[i];
    }
    return advanced;
}

TextRasterizer::Result TextRasterizer::Render(PaintTarget& paint, const TextLayout& layout,
                                              const std::vector<Vector2>& lineTops,
                                              float fontSize) {
    const int pixels = metrics_.PixelSize(fontSize);
    const float scale = metrics_.pixelsPerUnit();
    const float lineHeight = layout.lineHeight * scale;
    // Room for an oblique face leaning past its advance.
    const float slack = static_cast<float>(pixels) * 0.25f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool any = false;
    for (std::size_t i = 0; i < layout.lines.size() && i < lineTops.size(); ++i) {
        if (layout.lines[i].runs.empty()) {
            continue;
        }
        const Vector2 at = lineTops[i];
        const float lineRight = at.x + layout.lines[i].width * scale + slack;
        left = any ? std::min(left, at.x) : at.x;
        right = any ? std::max(right, lineRight) : lineRight;
        top = any ? std::min(top, at.y) : at.y;
        bottom = any ? std::max(bottom, at.y + lineHeight) : at.y + lineHeight;
        any = true;
    }
    if (!any) {
        return {};
    }
    left = std::floor(left);
    top = std::floor(top);
    const int width = static_cast<int>(std::ceil(right - left));
    const int height = static_cast<int>(std::ceil(bottom - top));
    SDL_Surface* surface = BlankSurface(width, height);
    if (surface == nullptr) {
        return {};
    }
    for (std::size_t i = 0; i < layout.lines.size() && i < lineTops.size(); ++i) {
        const int lineTop = static_cast<int>(std::lround(lineTops[i].y - top));
        const float lineWidth = layout.lines[i].width;
        for (const PlacedRun& placed : layout.lines[i].runs) {
            // Right-to-left lines read their runs from the right end.
            const float runX = layout.rightToLeft ? lineWidth - placed.x - placed.width : placed.x;
            const int x = static_cast<int>(std::lround(lineTops[i].x - left + runX * scale));
            DrawRun(surface, placed.run, pixels, x, lineTop, layout.rightToLeft);
        }
    }
    Result result;
    result.picture = paint.Upload(surface, false);
    result.offset = {left, top};
    return result;
}

SDL_Surface* TextRasterizer::RenderLine(const std::string& text, bool bold, bool italic,
                                        int pixels) {
    const int width = metrics_.PixelWidth(text, bold, italic, pixels);
    TTF_Font* primary = fonts_.PrimaryFont(bold, italic, pixels);
    if (width <= 0 || primary == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = BlankSurface(width + pixels / 4, TTF_FontLineSkip(primary));
    if (surface != nullptr) {
        const TextRun run{text, bold, italic};
        DrawRun(surface, run, pixels, 0, 0, StartsRightToLeft({run}));
    }
    return surface;
}

}  // namespace platform

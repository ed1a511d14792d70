#include "platform/sdl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/pixel_rows.h"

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
        int left = rightToLeft ? x + total - advanced - widths_[i] : x + advanced;
        // A left-to-right word inside a right-to-left line keeps the space that follows it in
        // reading order at its left, between it and the next word, not at its right.
        if (rightToLeft && !segment.rightToLeft()) {
            const std::size_t kept = piece_.find_last_not_of(' ');
            if (kept != std::string::npos && kept + 1 < piece_.size()) {
                piece_.resize(kept + 1);
                int trimmed = 0;
                TTF_SizeUTF8(font, piece_.c_str(), &trimmed, nullptr);
                left += widths_[i] - trimmed;
            }
        }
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

TextRasterizer::Glyphs TextRasterizer::Render(const TextLayout& layout,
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
    return {surface, {left, top}};
}

TextRasterizer::Result TextRasterizer::Outlined(PaintTarget& paint, const Glyphs& glyphs,
                                                const Outline& outline) {
    if (glyphs.surface == nullptr) {
        return {};
    }
    int pad = 0;
    for (const SDL_Point& offset : outline.offsets) {
        pad = std::max({pad, std::abs(offset.x), std::abs(offset.y)});
    }
    const SDL_Surface& from = *glyphs.surface;
    const int width = from.w + 2 * pad;
    const int height = from.h + 2 * pad;
    // Laid one over another with premultiplied opacity, so that the picture blended over any
    // ground gives what laying each in turn there would.
    std::vector<float> laid(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                            0.0f);
    const auto lay = [&](SDL_Color colour, SDL_Point at) {
        const float r = colour.r / 255.0f;
        const float g = colour.g / 255.0f;
        const float b = colour.b / 255.0f;
        const float a = colour.a / 255.0f;
        for (int y = 0; y < from.h; ++y) {
            const Uint32* row = RowsOf(from).Row(y);
            float* to = &laid[(static_cast<std::size_t>(y + at.y) * width + at.x) * 4];
            for (int x = 0; x < from.w; ++x, to += 4) {
                const Uint32 p = row[x];
                const float alpha = static_cast<float>(p >> 24) / 255.0f * a;
                if (alpha <= 0.0f) {
                    continue;
                }
                const float keep = 1.0f - alpha;
                to[0] = static_cast<float>((p >> 16) & 0xFF) / 255.0f * r * alpha + to[0] * keep;
                to[1] = static_cast<float>((p >> 8) & 0xFF) / 255.0f * g * alpha + to[1] * keep;
                to[2] = static_cast<float>(p & 0xFF) / 255.0f * b * alpha + to[2] * keep;
                to[3] = alpha + to[3] * keep;
            }
        }
    };
    for (const SDL_Point& offset : outline.offsets) {
        lay(outline.ring, {pad + offset.x, pad + offset.y});
    }
    lay(outline.text, {pad, pad});
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return {};
    }
    const auto channel = [](float value) {
        return static_cast<Uint32>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height; ++y) {
        Uint32* row = RowsOf(*surface).Row(y);
        const float* p = &laid[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, p += 4) {
            const float a = p[3];
            const float unmultiply = a > 0.0f ? 1.0f / a : 0.0f;
            row[x] = (channel(a) << 24) | (channel(p[0] * unmultiply) << 16) |
                     (channel(p[1] * unmultiply) << 8) | channel(p[2] * unmultiply);
        }
    }
    Result result;
    result.picture = paint.Upload(surface, false);
    result.offset = {glyphs.offset.x - static_cast<float>(pad),
                     glyphs.offset.y - static_cast<float>(pad)};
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

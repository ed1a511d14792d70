#include "platform/sdl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The glyphs' channels as fractions of 255, read once for all the copies laid from them: each
// pixel's colour with a fourth lane of 1 (so the opacity is laid as the colours are), its opacity
// apart, and where each row's visible pixels begin and end.
class GlyphLevels {
public:
    explicit GlyphLevels(const SDL_Surface& glyphs)
        : width_(glyphs.w),
          height_(glyphs.h),
          colours_(static_cast<std::size_t>(glyphs.w) * static_cast<std::size_t>(glyphs.h) * 4),
          opacities_(static_cast<std::size_t>(glyphs.w) * static_cast<std::size_t>(glyphs.h)),
          spans_(static_cast<std::size_t>(glyphs.h), {0, 0}) {
        for (int y = 0; y < height_; ++y) {
            const Uint32* row = RowsOf(glyphs).Row(y);
            float* colour = &colours_[Index(0, y) * 4];
            float* opacity = &opacities_[Index(0, y)];
            int first = width_;
            int end = 0;
            for (int x = 0; x < width_; ++x, colour += 4) {
                const Uint32 p = row[x];
                colour[0] = static_cast<float>((p >> 16) & 0xFF) / 255.0f;
                colour[1] = static_cast<float>((p >> 8) & 0xFF) / 255.0f;
                colour[2] = static_cast<float>(p & 0xFF) / 255.0f;
                colour[3] = 1.0f;
                opacity[x] = static_cast<float>(p >> 24) / 255.0f;
                if ((p >> 24) != 0) {
                    first = std::min(first, x);
                    end = x + 1;
                }
            }
            spans_[static_cast<std::size_t>(y)] = {first, end};
        }
    }
    int height() const { return height_; }
    const float* Colours(int x, int y) const { return &colours_[Index(x, y) * 4]; }
    const float* Opacities(int x, int y) const { return &opacities_[Index(x, y)]; }
    // The columns [first, end) of row `y` that are not clear.
    std::pair<int, int> Span(int y) const { return spans_[static_cast<std::size_t>(y)]; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<float> colours_;
    std::vector<float> opacities_;
    std::vector<std::pair<int, int>> spans_;
};

// One copy of the glyphs: its colour and where its corner lands.
struct Layer {
    SDL_Color colour;
    SDL_Point at;
};

// Lays row `y` of `layer` over the premultiplied row `laid` (four floats a pixel). A clear
// pixel keeps what is under it exactly, so every pixel of the span goes the same way.
void LayRow(const GlyphLevels& glyphs, const Layer& layer, int y, std::vector<float>& laid) {
    const int glyphRow = y - layer.at.y;
    if (glyphRow < 0 || glyphRow >= glyphs.height() || layer.colour.a == 0) {
        return;
    }
    const float tint[4] = {layer.colour.r / 255.0f, layer.colour.g / 255.0f,
                           layer.colour.b / 255.0f, 1.0f};
    const float a = layer.colour.a / 255.0f;
    const auto [first, end] = glyphs.Span(glyphRow);
    const float* colour = glyphs.Colours(first, glyphRow);
    const float* opacity = glyphs.Opacities(first, glyphRow);
    float* to = &laid[static_cast<std::size_t>(layer.at.x + first) * 4];
    for (int x = first; x < end; ++x, colour += 4, to += 4) {
        const float alpha = opacity[x - first] * a;
        const float keep = 1.0f - alpha;
        for (int lane = 0; lane < 4; ++lane) {
            to[lane] = colour[lane] * tint[lane] * alpha + to[lane] * keep;
        }
    }
}

// 0 to 1 as 0 to 255, rounded half away from zero (as lround, which a call would cost here).
Uint32 Channel(float value) {
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    return static_cast<Uint32>(static_cast<double>(scaled) + 0.5);
}

// The premultiplied row as ARGB pixels.
void StoreRow(const std::vector<float>& laid, Uint32* row, int width) {
    const float* p = laid.data();
    for (int x = 0; x < width; ++x, p += 4) {
        const float a = p[3];
        const float unmultiply = a > 0.0f ? 1.0f / a : 0.0f;
        row[x] = (Channel(a) << 24) | (Channel(p[0] * unmultiply) << 16) |
                 (Channel(p[1] * unmultiply) << 8) | Channel(p[2] * unmultiply);
    }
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
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return {};
    }
    const GlyphLevels levels(from);
    // Each copy in turn: the rings at their offsets, then the glyphs in the middle.
    std::vector<Layer> layers;
    layers.reserve(outline.offsets.size() + 1);
    for (const SDL_Point& offset : outline.offsets) {
        layers.push_back({outline.ring, {pad + offset.x, pad + offset.y}});
    }
    layers.push_back({outline.text, {pad, pad}});
    // Laid one over another with premultiplied opacity, so that the picture blended over any
    // ground gives what laying each in turn there would. Row by row, so the row being laid
    // stays in the cache through all the copies.
    std::vector<float> laid(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(laid.begin(), laid.end(), 0.0f);
        for (const Layer& layer : layers) {
            LayRow(levels, layer, y, laid);
        }
        StoreRow(laid, RowsOf(*surface).Row(y), width);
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

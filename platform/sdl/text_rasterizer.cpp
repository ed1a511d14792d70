#include "platform/sdl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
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

// Each byte's value as a fraction of 255, as the glyphs' channels are laid.
const std::array<float, 256>& Levels() {
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = static_cast<float>(i) / 255.0f;
        }
        return values;
    }();
    return levels;
}

// The glyphs with each row's runs of pixels that are not clear: most of a line of text is the
// gaps between and around its letters, which every copy laid from it would pass over.
class GlyphRuns {
public:
    struct Run {
        int first = 0;
        int end = 0;
    };

    // Finds the runs into `runs` and `rowRuns`, kept by the caller so that their room is reused.
    GlyphRuns(const SDL_Surface& glyphs, std::vector<Run>& runs, std::vector<std::size_t>& rowRuns)
        : glyphs_(glyphs), runs_(runs), rowRuns_(rowRuns) {
        runs_.clear();
        rowRuns_.assign(static_cast<std::size_t>(glyphs.h) + 1, 0);
        for (int y = 0; y < glyphs.h; ++y) {
            const Uint32* row = RowsOf(glyphs).Row(y);
            for (int x = 0; x < glyphs.w; ++x) {
                if ((row[x] >> 24) == 0) {
                    continue;
                }
                const bool extends =
                    runs_.size() > rowRuns_[static_cast<std::size_t>(y)] && runs_.back().end == x;
                if (extends) {
                    runs_.back().end = x + 1;
                } else {
                    runs_.push_back({x, x + 1});
                }
            }
            rowRuns_[static_cast<std::size_t>(y) + 1] = runs_.size();
        }
    }
    int height() const { return glyphs_.h; }
    const Uint32* Row(int y) const { return RowsOf(glyphs_).Row(y); }
    // The runs of row `y`, left to right.
    std::span<const Run> Runs(int y) const {
        const std::size_t first = rowRuns_[static_cast<std::size_t>(y)];
        return {runs_.data() + first, rowRuns_[static_cast<std::size_t>(y) + 1] - first};
    }

private:
    const SDL_Surface& glyphs_;
    std::vector<Run>& runs_;
    std::vector<std::size_t>& rowRuns_;  // where each row's runs begin in runs_, and the end
};

// Four floats worked on at once: a pixel's three colours and its opacity.
using Lanes = float __attribute__((vector_size(16)));

// One copy of the glyphs: its colour and where its corner lands.
struct Layer {
    SDL_Color colour;
    SDL_Point at;
};

// Lays row `y` of `layer` over the premultiplied row `laid` (four floats a pixel); clear pixels,
// which would keep what is under them exactly, are left out.
void LayRow(const GlyphRuns& glyphs, const Layer& layer, int y, std::vector<float>& laid) {
    const int glyphRow = y - layer.at.y;
    if (glyphRow < 0 || glyphRow >= glyphs.height() || layer.colour.a == 0) {
        return;
    }
    const std::array<float, 256>& level = Levels();
    const Lanes tint{layer.colour.r / 255.0f, layer.colour.g / 255.0f, layer.colour.b / 255.0f,
                     1.0f};
    const float a = layer.colour.a / 255.0f;
    const Uint32* row = glyphs.Row(glyphRow);
    for (const GlyphRuns::Run& run : glyphs.Runs(glyphRow)) {
        float* to = &laid[static_cast<std::size_t>(layer.at.x + run.first) * 4];
        for (int x = run.first; x < run.end; ++x, to += 4) {
            const Uint32 p = row[x];
            const float alpha = level[p >> 24] * a;
            const Lanes colour{level[(p >> 16) & 0xFF], level[(p >> 8) & 0xFF], level[p & 0xFF],
                               1.0f};
            Lanes under;
            std::memcpy(&under, to, sizeof under);
            // The fourth lane is 1 · 1 · alpha: the opacity laid as the colours are.
            const Lanes over = colour * tint * alpha + under * (1.0f - alpha);
            std::memcpy(to, &over, sizeof over);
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

// What outlining works in, kept from one text to the next.
struct TextRasterizer::OutlineBuffers {
    std::vector<GlyphRuns::Run> runs;
    std::vector<std::size_t> rowRuns;
    std::vector<Layer> layers;
    std::vector<float> laid;
};

TextRasterizer::TextRasterizer(FontLibrary& fonts, const FontTextMetrics& metrics)
    : fonts_(fonts), metrics_(metrics), outline_(std::make_unique<OutlineBuffers>()) {}

TextRasterizer::~TextRasterizer() = default;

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
                                              const std::vector<Vector2>& lineTops, float fontSize,
                                              std::optional<Rows> only) {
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
    // The rows of the whole picture that are made: all, or those asked for.
    int firstRow = 0;
    int endRow = height;
    if (only) {
        firstRow = std::clamp(static_cast<int>(std::floor(only->top - top)), 0, height);
        endRow = std::clamp(static_cast<int>(std::ceil(only->bottom - top)), firstRow, height);
    }
    if (endRow <= firstRow) {
        return {};
    }
    SDL_Surface* surface = BlankSurface(width, endRow - firstRow);
    if (surface == nullptr) {
        return {};
    }
    // A line's glyphs may stand out of its own rows (a fallback face's taller ascent or
    // descent): lines this near the rows made are drawn too, and clipped to them.
    const int reach = 2 * pixels + static_cast<int>(std::ceil(lineHeight));
    for (std::size_t i = 0; i < layout.lines.size() && i < lineTops.size(); ++i) {
        const int lineTop = static_cast<int>(std::lround(lineTops[i].y - top)) - firstRow;
        if (lineTop + reach <= 0 || lineTop - reach >= surface->h) {
            continue;
        }
        const float lineWidth = layout.lines[i].width;
        for (const PlacedRun& placed : layout.lines[i].runs) {
            // Right-to-left lines read their runs from the right end.
            const float runX = layout.rightToLeft ? lineWidth - placed.x - placed.width : placed.x;
            const int x = static_cast<int>(std::lround(lineTops[i].x - left + runX * scale));
            DrawRun(surface, placed.run, pixels, x, lineTop, layout.rightToLeft);
        }
    }
    return {surface, {left, top}, firstRow};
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
    const GlyphRuns runs(from, outline_->runs, outline_->rowRuns);
    // Each copy in turn: the rings at their offsets, then the glyphs in the middle.
    std::vector<Layer>& layers = outline_->layers;
    layers.clear();
    for (const SDL_Point& offset : outline.offsets) {
        layers.push_back({outline.ring, {pad + offset.x, pad + offset.y}});
    }
    layers.push_back({outline.text, {pad, pad}});
    // Laid one over another with premultiplied opacity, so that the picture blended over any
    // ground gives what laying each in turn there would. Row by row, so the row being laid
    // stays in the cache through all the copies.
    std::vector<float>& laid = outline_->laid;
    laid.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(laid.begin(), laid.end(), 0.0f);
        for (const Layer& layer : layers) {
            LayRow(runs, layer, y, laid);
        }
        StoreRow(laid, RowsOf(*surface).Row(y), width);
    }
    Result result;
    result.picture = paint.Upload(surface, false);
    result.offset = {glyphs.offset.x - static_cast<float>(pad),
                     glyphs.offset.y - static_cast<float>(pad)};
    return result;
}

// Null when the text has no width, there is no primary font or the surface cannot be made. The
// surface is neither kept nor freed here, so it passes to the caller.
SDL_Surface* TextRasterizer::RenderLine(const std::string& text, bool bold, bool italic,
                                        int pixels) {
    const int width = metrics_.PixelWidth(text, bold, italic, pixels);
    TTF_Font* primary = fonts_.PrimaryFont(bold, italic, pixels);
    if (width <= 0 || primary == nullptr) {
        return nullptr;
    }
    // The extra quarter of the size leaves room for leaning glyphs, as in Render: 6 pixels at size
    // 24.
    SDL_Surface* surface = BlankSurface(width + pixels / 4, TTF_FontLineSkip(primary));
    if (surface != nullptr) {
        const TextRun run{text, bold, italic};
        DrawRun(surface, run, pixels, 0, 0, StartsRightToLeft({run}));
    }
    return surface;
}

}  // namespace platform

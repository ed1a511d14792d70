#pragma once
// Turns laid-out lines of styled runs into white glyphs (a picture tinted when drawn), each
// stretch in the font of the fallback chain that has its characters; and glyphs into one
// coloured picture with their outline laid under them, drawn as one copy.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/picture.h"
#include "platform/ui/text_layout.h"

namespace platform {

class FontTextMetrics;
class PaintTarget;

class TextRasterizer {
public:
    // A picture and where its top-left corner lies from the anchor the lines were given from.
    struct Result {
        Picture picture;   // the caller releases it; no texture for no visible text
        Vector2 offset;    // pixels, y down, of the whole text's corner
        int firstRow = 0;  // rows of the whole text above the picture (made in part)
    };

    // The white glyphs on clear, before they become a picture.
    struct Glyphs {
        SDL_Surface* surface = nullptr;  // ARGB8888, the caller frees it; none for no visible text
        Vector2 offset;                  // as Result's
        int firstRow = 0;                // as Result's
    };
    // How outlined text is coloured: the glyphs in `text` over copies of themselves in `ring`
    // moved by each of `offsets` (pixels), laid one over another in turn.
    struct Outline {
        SDL_Color text{255, 255, 255, 255};
        SDL_Color ring{0, 0, 0, 255};
        std::span<const SDL_Point> offsets;
    };

    // Rows of the text in pixels from the anchor, y down, from `top` up to `bottom`.
    struct Rows {
        float top = 0.0f;
        float bottom = 0.0f;
        bool Holds(const Rows& other) const { return top <= other.top && other.bottom <= bottom; }
        bool operator==(const Rows&) const = default;
    };

    TextRasterizer(FontLibrary& fonts, const FontTextMetrics& metrics);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // `lineTops` holds each line's top-left corner in pixels from the anchor, y down. With
    // `only`, just those rows of the whole picture are made (a long text in a scroll view), the
    // same pixels as the whole picture's there.
    Glyphs Render(const TextLayout& layout, const std::vector<Vector2>& lineTops, float fontSize,
                  std::optional<Rows> only = std::nullopt);
    // The glyphs outlined and coloured as one picture, grown by the farthest offset each side;
    // its working rows are kept for the next text.
    Result Outlined(PaintTarget& paint, const Glyphs& glyphs, const Outline& outline);

    // The pixels of UTF-8 `text` in one line (from the right when it starts with a
    // right-to-left letter), for tests and tools; nullptr for empty text.
    SDL_Surface* RenderLine(const std::string& text, bool bold, bool italic, int pixels);

private:
    // Draws one run from `x` on the line whose top is `top`, its stretches from the right in
    // right-to-left text; returns the pixels it advanced.
    int DrawRun(SDL_Surface* target, const TextRun& run, int pixels, int x, int top,
                bool rightToLeft);

    FontLibrary& fonts_;
    const FontTextMetrics& metrics_;
    std::vector<FontLibrary::Segment> segments_;
    std::vector<int> widths_;
    std::string piece_;
    struct OutlineBuffers;
    std::unique_ptr<OutlineBuffers> outline_;
};

}  // namespace platform

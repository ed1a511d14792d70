#pragma once
// Draws the UI: every active canvas in drawing order with its images, labels and particle
// effects, then the current notice over everything. Label pictures are kept until the
// label's text, size, style, alignment or unscaled box changes; colour is applied as a tint
// and scale as a stretch of the picture. An outlined label is one picture with its outline and
// colours in it, made again from its kept glyphs when a colour changes, faded as a whole.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/text_rasterizer.h"
#include "platform/ui/ui_module.h"

namespace platform {

class ArtCache;
class Canvas;
class DrawList;
class Engine;
class FontTextMetrics;
class Image;
class Label;
class PaintTarget;
class ParticleEffect;
class RectTransform;

class CanvasPainter {
public:
    CanvasPainter(PaintTarget& paint, ArtCache& art, FontLibrary& fonts, FontTextMetrics& metrics);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Records the canvases' drawing into `list`.
    void Draw(Engine& engine, DrawList& list);

    // The pixel size `image`'s picture is rasterised at on `canvas`; 0 by 0 when it draws none.
    static SDL_Point ArtPixels(const Canvas& canvas, const Image& image);

    // Label pictures built since the start (a frame that built one differs from the last).
    int labelRenders() const { return labelRenders_; }

private:
    // What a label's picture depends on besides its text.
    struct TextKey {
        int pixels = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        int alignment = 0;
        bool bold = false;
        bool italic = false;
        bool wrap = true;
        bool richText = true;
        float lineSpacing = 1.0f;
        bool outlined = false;
        int fonts = 0;  // the fonts' generation: faces that arrived later draw it again
        bool operator==(const TextKey&) const = default;
    };
    // What an outlined label's picture depends on besides its glyphs.
    struct OutlineKey {
        Uint32 text = 0;  // ARGB
        Uint32 ring = 0;  // ARGB, of each copy under the glyphs
        int radius = 0;   // pixels
        bool operator==(const OutlineKey&) const = default;
    };
    struct TextEntry {
        std::string text;
        TextKey key;
        // Tinted when drawn, or for outlined text coloured already.
        TextRasterizer::Result image;
        // Outlined text keeps its glyphs, to colour them again.
        TextRasterizer::Glyphs glyphs;
        OutlineKey outline;
        // The rows made of a long text that shows only in part; none for the whole text.
        std::optional<TextRasterizer::Rows> rows;
        bool built = false;
        bool outlineBuilt = false;
        std::int64_t lastUsed = 0;
    };

    void DrawCanvas(Engine& engine, const Canvas& canvas);
    void DrawImage(const Canvas& canvas, const Image& image);
    void DrawLabel(const Canvas& canvas, const Label& label);
    void DrawParticles(const Canvas& canvas);
    // The current notice, laid out on the canvas drawn last (`top`, or none).
    void DrawToast(Engine& engine, const Canvas* top);
    void DrawRect(const Canvas& canvas, const Rect& rect, Color color);
    // How a text picture is stretched when drawn: by `factor` about `pivot` (output pixels).
    struct TextScale {
        Vector2 factor{1.0f, 1.0f};
        Vector2 pivot;
    };

    // `anchor`: the output pixel of the text box's top-left corner before the stretch.
    void DrawText(const TextRasterizer::Result& image, Vector2 anchor, Color color,
                  const TextScale& scale);
    // The label's outlined picture at full opacity, made again when its colours (but for its
    // fade) or its width changed.
    const TextRasterizer::Result& Outlined(TextEntry& entry, const Label& label, float canvasScale);
    // The rows of a long label's text to make, from its anchor: those the clip shows and some
    // either side, kept while the shown rows stay inside them; none to make the whole text.
    std::optional<TextRasterizer::Rows> RowsToMake(const TextEntry& entry, Vector2 anchor,
                                                   float boxPixels, const TextScale& scale,
                                                   bool outlined) const;
    // Where the rectangle's pivot lands on the canvas.
    static Vector2 PivotPoint(const RectTransform& rect, Vector2 lossy);
    // The picture of `text` for `key` (its glyphs only for outlined text), rebuilt from the
    // glyphs `build` gives when either differs from the entry's; comparing first, so that a
    // steady label makes no strings.
    template <class Build>
    TextEntry& TextFor(const void* owner, std::string_view text, const TextKey& key, Build build);
    // Gives back the entry's picture and glyphs.
    void Release(TextEntry& entry);
    void ForgetIdleText();

    PaintTarget& paint_;  // makes and frees the text pictures
    ArtCache& art_;
    DrawList* list_ = nullptr;      // while drawing
    std::optional<SDL_Rect> clip_;  // of the item being drawn
    const FontLibrary& fonts_;
    FontTextMetrics& metrics_;
    TextRasterizer rasterizer_;
    std::vector<UiModule::DrawItem> items_;
    std::vector<Vector2> lineTops_;
    std::vector<ParticleEffect*> effects_;
    std::vector<SDL_Point> outlineOffsets_;
    std::unordered_map<const void*, TextEntry> texts_;
    std::int64_t frame_ = 0;
    int labelRenders_ = 0;
};

}  // namespace platform

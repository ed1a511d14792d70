#pragma once
// Text metrics from the real fonts, measured at the pixel size the text is drawn at so that
// lines break where the drawn text really ends.

#include <string_view>
#include <vector>

#include "platform/sdl/font_library.h"
#include "platform/ui/text_metrics.h"

namespace platform {

class FontTextMetrics final : public TextMetrics {
public:
    explicit FontTextMetrics(FontLibrary& fonts) : fonts_(fonts) {}

    // Screen pixels per canvas unit of the canvases being drawn.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    float RunWidth(std::string_view text, const TextStyle& style) const override;
    float LineHeight(float size) const override;
    // The scale and the fonts' generation (faces for typed text may arrive later).
    std::uint64_t state() const override;

    // The em size in whole pixels a text of `size` canvas units is drawn at.
    int PixelSize(float size) const;
    // The width in pixels of `text` at `pixels`, each stretch in the font that has it.
    int PixelWidth(std::string_view text, bool bold, bool italic, int pixels) const;

private:
    FontLibrary& fonts_;
    float pixelsPerUnit_ = 1.0f;
    mutable std::vector<FontLibrary::Segment> segments_;
};

}  // namespace platform

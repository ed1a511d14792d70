#pragma once
// What a downloaded SVG picture may cost before it is rasterised: the rasteriser's time and
// memory grow with the body, its element count, its nesting and its declared size, none of
// which a picture shown as a button needs in any amount. Checked on the text alone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/picture_header.h"

namespace platform {

struct SvgBudget {
    static constexpr std::size_t kMaxBytes = 512 * 1024;
    static constexpr std::size_t kMaxElements = 4000;
    static constexpr int kMaxDepth = 64;
    // Drawn on the main thread once decoded: larger pictures cost a frame to upload and scale.
    static constexpr int kMaxSide = 1024;
    // Elements times declared pixels: each shape may cover the whole canvas, and the rasteriser
    // pays for every pixel it covers (about 5 ns each): this bounds a picture to about a second.
    static constexpr double kMaxElementPixels = 1.6e8;
    // Numbers (path and polygon points, mostly) times declared rows: each edge is walked on
    // every row it spans (about 30 ns a row, with the rows' edge lists to keep sorted).
    static constexpr double kMaxNumberRows = 6e7;

    // Why the SVG picture `bytes`, of the size `header` read, is over the budget; nothing when
    // it is within.
    static std::optional<std::string> Check(std::string_view bytes, const PictureHeader& header);
};

}  // namespace platform

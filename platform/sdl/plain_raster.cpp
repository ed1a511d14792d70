/*
 * Reduces a picture that is one colour, except perhaps in its last column and row, to that colour
 * and a run of edge pixels, and builds it back. Of scans a surface and Unpacked reads stored
 * bytes; both settle the part's size first, then fill edge_ with exactly EdgeCount() pixels, row
 * by row. Packed writes that run as it stands, and Whole walks it with one pointer and no bounds
 * check, so order and length must stay in step across them.
 */
#include "platform/sdl/plain_raster.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/pixel_rows.h"

namespace platform {

namespace {

// What Packed writes before the edge: the colour and the part's size.
constexpr std::size_t kPackedHead = 3 * sizeof(std::uint32_t);

// The word goes in as it lies in memory, so the bytes read back only under the same byte order.
void Put(std::string& bytes, std::uint32_t word) {
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

std::uint32_t Take(std::string_view bytes, std::size_t at) {
    std::uint32_t word = 0;
    // Copied rather than cast, since the bytes need not be aligned for a word; the caller makes
    // sure four bytes remain at `at`.
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

}  // namespace

std::size_t PlainRaster::EdgeCount() const {
    const auto count = [](int n) { return static_cast<std::size_t>(n); };
    // For a 100 by 80 picture with a 99 by 79 part: 79 · 1 + 1 · 100 = 179 pixels. Zero when the
    // part is the whole picture.
    return count(partHeight_) * count(width_ - partWidth_) +
           count(height_ - partHeight_) * count(width_);
}

std::optional<PlainRaster> PlainRaster::Of(const SDL_Surface& surface) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w < 2 || surface.h < 2 ||
        surface.w * surface.h < kMinPixels) {
        return std::nullopt;
    }
    const PixelRows rows = RowsOf(surface);
    const Uint32 colour = rows.Row(0)[0];
    const auto plainRow = [&](int y, int count) {
        const Uint32* row = rows.Row(y);
        return std::all_of(row, row + count, [colour](Uint32 p) { return p == colour; });
    };
    // The part is the whole picture, or all of it but the last column, the last row or both.
    const int lastColumn = surface.w - 1;
    bool columnPlain = true;
    for (int y = 0; y < surface.h - 1; ++y) {
        if (!plainRow(y, lastColumn)) {
            return std::nullopt;
        }
        // One differing pixel puts the whole last column in the edge, though the scan goes on.
        columnPlain = columnPlain && rows.Row(y)[lastColumn] == colour;
    }
    // With the column already in the edge, the corner pixel is not tested, so the part can still
    // reach full height.
    const bool rowPlain = plainRow(surface.h - 1, columnPlain ? surface.w : lastColumn);
    PlainRaster raster(surface.w, surface.h, columnPlain ? surface.w : lastColumn,
                       rowPlain ? surface.h : surface.h - 1, colour);
    raster.edge_.reserve(raster.EdgeCount());
    for (int y = 0; y < surface.h; ++y) {
        const Uint32* row = rows.Row(y);
        const int from = y < raster.partHeight_ ? raster.partWidth_ : 0;
        raster.edge_.insert(raster.edge_.end(), row + from, row + surface.w);
    }
    return raster;
}

std::optional<PlainRaster> PlainRaster::Unpacked(std::string_view bytes, int width, int height) {
    if (bytes.size() < kPackedHead || width < 2 || height < 2 || width * height < kMinPixels) {
        return std::nullopt;
    }
    const std::uint32_t partWidth = Take(bytes, 4);
    const std::uint32_t partHeight = Take(bytes, 8);
    // The part leaves out at most the last column and row.
    const auto fits = [](std::uint32_t part, int side) {
        return part == static_cast<std::uint32_t>(side) ||
               part + 1 == static_cast<std::uint32_t>(side);
    };
    // Keeps the part within the picture, so EdgeCount's subtractions cannot go negative.
    if (!fits(partWidth, width) || !fits(partHeight, height)) {
        return std::nullopt;
    }
    PlainRaster raster(width, height, static_cast<int>(partWidth), static_cast<int>(partHeight),
                       Take(bytes, 0));
    const std::size_t count = raster.EdgeCount();
    // Checked before edge_ is sized, so truncated or overlong bytes are refused.
    if (bytes.size() != kPackedHead + count * sizeof(Uint32)) {
        return std::nullopt;
    }
    raster.edge_.resize(count);
    if (count > 0) {  // a picture plain to its edge has no edge bytes, and no buffer to copy into
        std::memcpy(raster.edge_.data(), bytes.data() + kPackedHead, count * sizeof(Uint32));
    }
    return raster;
}

std::string PlainRaster::Packed() const {
    std::string bytes;
    bytes.reserve(kPackedHead + edge_.size() * sizeof(Uint32));
    // Unpacked reads these at offsets 0, 4 and 8. The picture's own size is not written, so the
    // reader must supply it.
    Put(bytes, colour_);
    Put(bytes, static_cast<std::uint32_t>(partWidth_));
    Put(bytes, static_cast<std::uint32_t>(partHeight_));
    bytes.append(reinterpret_cast<const char*>(edge_.data()), edge_.size() * sizeof(Uint32));
    return bytes;
}

SDL_Surface* PlainRaster::Whole() const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    const PixelRows rows = RowsOf(*surface);
    const Uint32* edge = edge_.data();
    for (int y = 0; y < height_; ++y) {
        Uint32* row = rows.Row(y);
        // Rows below the part have no plain pixels and come wholly from the edge.
        const int plain = y < partHeight_ ? partWidth_ : 0;
        std::fill(row, row + plain, colour_);
        std::copy(edge, edge + (width_ - plain), row + plain);
        edge += width_ - plain;
    }
    return surface;
}

}  // namespace platform

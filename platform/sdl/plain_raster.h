#pragma once
// A rasterised picture all of one colour but for at most its last column and row (a rectangle,
// where the rasteriser leaves that edge clear), kept as the colour and the edge's pixels: a
// picture of millions of pixels in a few kilobytes, whose whole pixels are made only when wanted.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PlainRaster {
public:
    // Smaller pictures are kept whole: their pixels cost less than making them on a draw.
    static constexpr int kMinPixels = 64 * 64;

    // `surface` (ARGB8888) in this form, when it is such a picture of at least kMinPixels.
    static std::optional<PlainRaster> Of(const SDL_Surface& surface);
    // The form written by Packed; nullopt when the bytes do not hold one of that size.
    static std::optional<PlainRaster> Unpacked(std::string_view bytes, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The plain part (the top-left of the picture) and its ARGB colour.
    SDL_Rect part() const { return {0, 0, partWidth_, partHeight_}; }
    Uint32 colour() const { return colour_; }

    // The whole pixels, as an ARGB8888 surface the caller frees; nullptr when none can be made.
    SDL_Surface* Whole() const;
    // The colour, the part's size and the edge's pixels, for keeping on disk.
    std::string Packed() const;

private:
    PlainRaster(int width, int height, int partWidth, int partHeight, Uint32 colour)
        : width_(width),
          height_(height),
          partWidth_(partWidth),
          partHeight_(partHeight),
          colour_(colour) {}
    // How many pixels lie outside the part.
    std::size_t EdgeCount() const;

    int width_;
    int height_;
    int partWidth_;
    int partHeight_;
    Uint32 colour_;
    // Outside the part, row by row: the last column's pixel of each row of the part, then the
    // rows under it whole.
    std::vector<Uint32> edge_;
};

}  // namespace platform

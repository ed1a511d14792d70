// Pixels blended straight into memory come out exactly as the software renderer's own blit
// blends them, for every opacity, in either window layout, whatever the width and place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/pixel_rows.h"

namespace {

using namespace platform;

// Runs the same blend twice over identical pictures, once through SDL and once through BlendPixels
// or BlendFill, and compares the two results pixel by pixel. MakeOver gives the source for the
// blit test, while MakeUnder gives each path its own fresh background. The comparison covers the
// whole surface and not only the blended part, so a write outside the rectangle counts as a
// difference too. Pixels are compared as whole 32-bit values, so the top byte has to match even in
// the layout without opacity.
constexpr int kWidth = 256;  // one column for each opacity
constexpr int kHeight = 6;

// Every opacity across, a different colour down each row; the last row's colours are extremes.
SDL_Surface* MakeOver() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    const PixelRows rows = RowsOf(*surface);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto a = static_cast<Uint32>(x);
            // For x = 10, y = 1 the factor is 110 and the pixel becomes 0x0A6F4C26. The factor
            // reaches 1945 further on, which overflows 24 bits, so the mask below keeps the colour
            // out of the opacity byte.
            const Uint32 rgb = y == kHeight - 1 ? (x % 2 == 0 ? 0xFFFFFFu : 0u)
                                                : static_cast<Uint32>(x * 7 + y * 40) * 0x010305u;
            rows.Row(y)[x] = (a << 24) | (rgb & 0xFFFFFFu);
        }
    }
    return surface;
}

SDL_Surface* MakeUnder(Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
    const PixelRows rows = RowsOf(*surface);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The product may wrap, which is well defined for unsigned values. The top byte gets a
            // pattern as well: x = 1, y = 0 gives 0x0D5B4127, so a path that treats that byte
            // differently shows up.
            rows.Row(y)[x] = static_cast<Uint32>(x * 13 + y * 71) * 0x01070503u;
        }
    }
    return surface;
}

struct Case {
    std::string name;
    Uint32 underFormat;
    SDL_Rect part;  // of the picture, onto the same place below
};

TEST(PixelBlendTest, BlendsAsTheRenderersBlit) {
    // The widths cover runs of four and their leftovers: 11 is two fours and three, 3 has no full
    // four, and 241 + 15 = 256 ends exactly at the edge of the row.
    const std::vector<Case> cases{
        {"WholeOverRgb", SDL_PIXELFORMAT_RGB888, {0, 0, kWidth, kHeight}},
        {"WholeOverArgb", SDL_PIXELFORMAT_ARGB8888, {0, 0, kWidth, kHeight}},
        {"OnePixel", SDL_PIXELFORMAT_RGB888, {130, 2, 1, 1}},
        {"ShorterThanFour", SDL_PIXELFORMAT_RGB888, {5, 1, 3, 4}},
        {"FoursAndARest", SDL_PIXELFORMAT_ARGB8888, {1, 0, 11, kHeight}},
        {"ToTheRightEdge", SDL_PIXELFORMAT_RGB888, {241, 3, 15, 3}},
    };
    SDL_Surface* over = MakeOver();
    SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* byRenderer = MakeUnder(c.underFormat);
        SDL_Surface* byRows = MakeUnder(c.underFormat);
        // SDL writes the clipped rectangle back through its destination argument, so the blit gets
        // copies and c.part stays as it was for BlendPixels.
        SDL_Rect from = c.part;
        SDL_Rect to = c.part;
        ASSERT_EQ(SDL_BlitSurface(over, &from, byRenderer, &to), 0) << SDL_GetError();
        BlendPixels(RowsOf(*over), c.part, RowsOf(*byRows), {c.part.x, c.part.y});
        int differing = 0;
        std::string first;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 want = RowsOf(*byRenderer).Row(y)[x];
                const Uint32 got = RowsOf(*byRows).Row(y)[x];
                // The count rises only on a mismatch, and the text is built for the first one
                // alone.
                if (want != got && ++differing == 1) {
                    first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                            std::to_string(got) + " for " + std::to_string(want);
                }
            }
        }
        EXPECT_EQ(differing, 0) << first;
        SDL_FreeSurface(byRenderer);
        SDL_FreeSurface(byRows);
    }
    SDL_FreeSurface(over);
}

// A rectangle filled with a colour of every opacity comes out as the software renderer's own
// blended fill, in either window layout.
TEST(PixelBlendTest, FillsAsTheRenderersBlendedFill) {
    const SDL_Color colours[] = {
        {255, 255, 255, 0}, {0, 0, 0, 0}, {20, 140, 250, 0}, {255, 0, 77, 0}};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        // Taken by value because the inner loop overwrites the opacity; the zero in the table is
        // just a placeholder.
        for (SDL_Color colour : colours) {
            int differing = 0;
            std::string first;
            // Only partial opacities are compared; 0 and 255 are left out, so this test pins
            // nothing for them.
            for (int a = 1; a < 255; ++a) {
                colour.a = static_cast<Uint8>(a);
                SDL_Surface* byRenderer = MakeUnder(format);
                SDL_Surface* byRows = MakeUnder(format);
                // Covers columns 3 to 253 and rows 1 to 4, leaving a border on all four sides
                // where a fill that runs over would be seen.
                const SDL_Rect rect{3, 1, kWidth - 5, kHeight - 2};
                SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(byRenderer);
                ASSERT_NE(renderer, nullptr) << SDL_GetError();
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(renderer, &rect);
                // SDL may queue drawing commands, so the surface is read only after the flush has
                // carried them out.
                SDL_RenderFlush(renderer);
                ASSERT_TRUE(BlendFill(RowsOf(*byRows), format, rect, colour));
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        const Uint32 want = RowsOf(*byRenderer).Row(y)[x];
                        const Uint32 got = RowsOf(*byRows).Row(y)[x];
                        if (want != got && ++differing == 1) {
                            first = "alpha " + std::to_string(a) + " at " + std::to_string(x) +
                                    "," + std::to_string(y) + ": " + std::to_string(got) + " for " +
                                    std::to_string(want);
                        }
                    }
                }
                // The renderer draws into byRenderer, so it goes before the surface does.
                SDL_DestroyRenderer(renderer);
                SDL_FreeSurface(byRenderer);
                SDL_FreeSurface(byRows);
            }
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format) << " " << first;
        }
    }
    // A layout outside the two above has to be refused with false, which tells the caller that the
    // fill was not done.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(BlendFill(RowsOf(*other), SDL_PIXELFORMAT_ABGR8888, {0, 0, 4, 4}, {1, 2, 3, 100}));
    SDL_FreeSurface(other);
}

}  // namespace

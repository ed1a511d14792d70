// The frame's clear is written wherever something of it shows, and only there: what was drawn
// last frame is cleared away, what an opaque copy replaces whole is left to it, and nothing is
// trusted after a change of colour or canvas or an outside draw.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/clear_tiles.h"
#include "platform/sdl/pixel_rows.h"

namespace {

using namespace platform;

constexpr int kWidth = 100;  // not a whole number of tiles either way
constexpr int kHeight = 40;
constexpr Uint32 kGrey = 0xFF808080u;
constexpr Uint32 kInk = 0xFF102030u;

class ClearTilesTest : public ::testing::Test {
protected:
    ClearTilesTest()
        : canvas_(
              SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~ClearTilesTest() override { SDL_FreeSurface(canvas_); }

    Uint32& At(int x, int y) const { return RowsOf(*canvas_).Row(y)[x]; }
    // A draw: the clear prepared under `rect`, then the rect inked.
    void Draw(const SDL_Rect& rect, const SDL_Rect& covered = SDL_Rect{}) {
        tiles_.Prepare(rect, covered);
        Ink(rect);
    }
    void Ink(const SDL_Rect& rect) const {
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                At(x, y) = kInk;
            }
        }
    }
    // Pixels not as `expected` says, as "x,y" of the first and a count.
    std::string Unlike(const std::function<Uint32(int, int)>& expected) const {
        int count = 0;
        std::string first;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(x, y) != expected(x, y) && count++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels, first at " + first;
    }
    static bool In(const SDL_Rect& rect, int x, int y) {
        return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
    }

    SDL_Surface* canvas_;
    ClearTiles tiles_;
};

TEST_F(ClearTilesTest, WhatWasDrawnLastFrameIsClearedAway) {
    const SDL_Rect thing{37, 5, 20, 30};
    tiles_.Begin(canvas_, kGrey);
    Draw(thing);
    tiles_.Finish();
    EXPECT_EQ(Unlike([&](int x, int y) { return In(thing, x, y) ? kInk : kGrey; }), "");

    tiles_.Begin(canvas_, kGrey);  // the thing has moved on
    const SDL_Rect moved{70, 20, 10, 10};
    Draw(moved);
    tiles_.Finish();
    EXPECT_EQ(Unlike([&](int x, int y) { return In(moved, x, y) ? kInk : kGrey; }), "");
}

// What an opaque copy covers is left to it, in whole tiles and in the parts of tiles it covers
// in part, and the clear is written everywhere else, also where a later copy draws.
TEST_F(ClearTilesTest, OpaqueCopiesKeepAllTheyCover) {
    // Stale pixels everywhere, which the clear must overwrite except under the cover.
    Ink({0, 0, kWidth, kHeight});
    // Over two whole tiles and parts of those around them; then a copy drawn under its edge.
    const SDL_Rect cover{ClearTiles::kTileWidth - 5, 0, 2 * ClearTiles::kTileWidth + 6,
                         ClearTiles::kTileHeight + 3};
    const SDL_Rect below{cover.x, cover.y + cover.h, cover.w, 4};
    tiles_.Begin(canvas_, kGrey);
    tiles_.Prepare(cover, cover);  // the copy itself is left out: only the clear shows
    Draw(below, below);
    tiles_.Finish();
    EXPECT_EQ(
        Unlike([&](int x, int y) { return In(cover, x, y) || In(below, x, y) ? kInk : kGrey; }),
        "");
}

TEST_F(ClearTilesTest, NothingIsTrustedAfterAChange) {
    struct Case {
        std::string name;
        bool forget;  // someone else drew between the frames and said so
        Uint32 clear;
    };
    const std::vector<Case> cases{
        {"AnotherColour", false, 0xFF202020u},
        {"AnOutsideDraw", true, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiles_ = ClearTiles();
        tiles_.Begin(canvas_, kGrey);
        tiles_.Finish();
        Ink({3, 3, 50, 30});
        if (c.forget) {
            tiles_.Forget();
        }
        tiles_.Begin(canvas_, c.clear);
        tiles_.Finish();
        EXPECT_EQ(Unlike([&](int, int) { return c.clear; }), "");
    }
}

TEST_F(ClearTilesTest, AnotherCanvasIsClearedWhole) {
    tiles_.Begin(canvas_, kGrey);
    tiles_.Finish();
    SDL_Surface* other =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth / 2, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(other, nullptr, kInk);
    tiles_.Begin(other, kGrey);
    tiles_.Finish();
    const auto* pixels = static_cast<const Uint32*>(other->pixels);
    int stale = 0;
    for (int i = 0; i < other->w * other->h; ++i) {
        stale += pixels[i] != kGrey ? 1 : 0;
    }
    EXPECT_EQ(stale, 0);
    SDL_FreeSurface(other);
}

}  // namespace

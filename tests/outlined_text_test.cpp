// Outlined text made as one picture looks, over any ground, as its copies laid one by one do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/text_rasterizer.h"
#include "tests/channel_difference.h"
#include "tests/surface_renderer.h"

namespace {

using namespace platform;

// Draws made-up glyphs onto a small surface and compares pixels, so no font file affects the
// result. One test lays sixteen ring copies and then the text, each blended in turn, and expects
// the rasterizer's single picture to match within a tolerance. The other sends several texts
// through one rasterizer and expects exactly what a new one gives. Pictures come from the
// fixture's paint target and are released through it, while the glyph surfaces are freed by the
// tests.
constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr int kGlyphWidth = 40;
constexpr int kGlyphHeight = 30;
// Rings reach 3 pixels out, so the drawing spans x 9 to 55 and y 7 to 43 and nothing is cut off at
// the surface's edge.
constexpr SDL_Point kAt{12, 10};  // where the glyphs' corner lands
// SDL truncates in each of the seventeen layers it blends, faint ones most.
constexpr int kTolerance = 8;

// White strokes on clear with soft edges: a bar, an upright and a faint diagonal.
SDL_Surface* MakeGlyphs() {
    // The caller owns the surface and frees it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kGlyphWidth, kGlyphHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kGlyphHeight; ++y) {
        Uint32* row = RowsOf(*surface).Row(y);
        for (int x = 0; x < kGlyphWidth; ++x) {
            // Each stroke is strongest on its centre line and falls off evenly. Row 10 is 2 from
            // the bar's centre, giving 1 - 2/3, or alpha 85; the diagonal peaks at 0.4, or alpha
            // 102.
            const float bar = 1.0f - std::abs(static_cast<float>(y) - 8.0f) / 3.0f;
            const float upright = 1.0f - std::abs(static_cast<float>(x) - 10.0f) / 2.5f;
            const float diagonal = 0.4f - std::abs(static_cast<float>(x - y) - 6.0f) / 6.0f;
            // Where strokes cross, the strongest wins rather than their sum, and the clamp turns
            // the negative values away from all strokes into clear.
            const float coverage = std::clamp(std::max({bar, upright, diagonal}), 0.0f, 1.0f);
            const auto alpha = static_cast<Uint32>(std::lround(coverage * 255.0f));
            // The colour is white even where alpha is zero, so a texture's colour modulation
            // yields exactly the tint asked for.
            row[x] = (alpha << 24) | 0xFFFFFFu;
        }
    }
    return surface;
}

class OutlinedTextTest : public ::testing::Test {
protected:
    OutlinedTextTest()
        : surface_(kWidth, kHeight),
          renderer_(surface_.renderer()),
          paint_(renderer_, SDL_PIXELFORMAT_RGB888, false) {}

    void Ground(SDL_Color ground) {
        // The ground's own alpha is ignored; the output is always cleared to an opaque colour.
        SDL_SetRenderDrawColor(renderer_, ground.r, ground.g, ground.b, 255);
        SDL_RenderClear(renderer_);
    }
    std::vector<Uint32> Read() const { return surface_.Read(); }
    void Lay(SDL_Texture* texture, SDL_Color colour, SDL_Point at, int width, int height) {
        // Blend mode and modulation stay on a texture between copies, so they are set on every
        // call: the same glyph texture is laid as ring and as text.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture, colour.a);
        const SDL_Rect to{at.x, at.y, width, height};
        SDL_RenderCopy(renderer_, texture, nullptr, &to);
    }

    // The outlined picture alone over black, at the corner.
    std::vector<Uint32> Shown(const TextRasterizer::Result& outlined) {
        Ground({0, 0, 0, 255});
        // White at full alpha leaves the picture's own colours unchanged.
        Lay(outlined.picture.texture, {255, 255, 255, 255}, {0, 0}, outlined.picture.width,
            outlined.picture.height);
        return Read();
    }

    // Declaration order matters: the renderer and paint target are built from surface_, and
    // metrics_ and rasterizer_ from the members before them.
    test::SurfaceRenderer surface_;
    SDL_Renderer* renderer_;
    PaintTarget paint_;
    FontLibrary fonts_;
    FontTextMetrics metrics_{fonts_};
    TextRasterizer rasterizer_{fonts_, metrics_};
};

TEST_F(OutlinedTextTest, OnePictureLooksAsItsCopiesLaidInTurn) {
    ASSERT_NE(renderer_, nullptr);
    std::vector<SDL_Point> offsets;
    // Eight directions at two radii give sixteen offsets. At 45 degrees, radius 3 gives 2.12,
    // rounded to (2, 2), and radius 2 gives 1.41, rounded to (1, 1).
    for (const int radius : {3, 2}) {
        for (int i = 0; i < 8; ++i) {
            const double angle = i * 3.14159265358979 / 4.0;
            offsets.push_back({static_cast<int>(std::lround(std::cos(angle) * radius)),
                               static_cast<int>(std::lround(std::sin(angle) * radius))});
        }
    }
    struct Colours {
        SDL_Color text;
        SDL_Color ring;
    };
    // The ring alphas cover copies that build up where they overlap, copies that hide each other,
    // and ones so faint that rounding weighs most.
    const Colours colours[] = {{{245, 245, 245, 255}, {20, 20, 20, 80}},
                               {{255, 200, 40, 255}, {30, 0, 90, 255}},
                               {{255, 255, 255, 255}, {0, 0, 0, 12}}};
    const SDL_Color grounds[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {90, 140, 200, 255}};
    SDL_Surface* glyphSurface = MakeGlyphs();
    // Upload gets a duplicate because glyphSurface is still needed by Outlined below and is freed
    // at the end.
    Picture glyphs = paint_.Upload(SDL_DuplicateSurface(glyphSurface), false);
    ASSERT_NE(glyphs.texture, nullptr);
    for (const Colours& c : colours) {
        TextRasterizer::Result outlined =
            rasterizer_.Outlined(paint_, {glyphSurface, {0.0f, 0.0f}}, {c.text, c.ring, offsets});
        ASSERT_NE(outlined.picture.texture, nullptr);
        // Grown by the farthest offset each side.
        EXPECT_EQ(outlined.picture.width, kGlyphWidth + 6);
        EXPECT_EQ(outlined.picture.height, kGlyphHeight + 6);
        // The glyphs came in at offset zero, so this is the outline's growth alone: the picture
        // must start 3 pixels to the left of them.
        EXPECT_EQ(outlined.offset.x, -3.0f);
        for (const SDL_Color& ground : grounds) {
            SCOPED_TRACE(::testing::Message() << "ring alpha " << int{c.ring.a} << " ground "
                                              << int{ground.r} << "," << int{ground.g});
            Ground(ground);
            // The rings go down first and the text last, so that the text lies on top of every
            // ring copy.
            for (const SDL_Point& offset : offsets) {
                Lay(glyphs.texture, c.ring, {kAt.x + offset.x, kAt.y + offset.y}, kGlyphWidth,
                    kGlyphHeight);
            }
            Lay(glyphs.texture, c.text, kAt, kGlyphWidth, kGlyphHeight);
            const std::vector<Uint32> inTurn = Read();
            Ground(ground);
            // Text and ring colours are already in the picture, so it is laid untinted, and its
            // offset brings the glyphs back to kAt: x is 12 - 3 = 9.
            Lay(outlined.picture.texture, {255, 255, 255, 255},
                {kAt.x + static_cast<int>(outlined.offset.x),
                 kAt.y + static_cast<int>(outlined.offset.y)},
                outlined.picture.width, outlined.picture.height);
            const std::vector<Uint32> once = Read();
            EXPECT_LE(test::CompareChannels(once, inTurn, kTolerance).largest, kTolerance);
        }
        paint_.Release(outlined.picture);
    }
    paint_.Release(glyphs);
    SDL_FreeSurface(glyphSurface);
}

// One rasterizer outlines text after text in the rows it kept: each picture is exactly what a
// fresh one makes, after a larger text, a smaller one and one with more rings.
TEST_F(OutlinedTextTest, TextsOutlinedOneAfterAnotherAreEachAsIfOutlinedAlone) {
    const std::vector<SDL_Point> wide = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {2, 2}, {-2, -2}};
    const std::vector<SDL_Point> narrow = {{1, 1}};
    SDL_Surface* large = MakeGlyphs();
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, kGlyphWidth / 2, kGlyphHeight / 3, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    // A surface with alpha blends by default, which would darken the soft edges as they are mixed
    // into the empty small surface. Without blending, colour and alpha are copied as they are.
    SDL_SetSurfaceBlendMode(large, SDL_BLENDMODE_NONE);
    // A 20 by 10 piece that takes in parts of both the bar and the upright.
    const SDL_Rect part{4, 6, small->w, small->h};
    SDL_BlitSurface(large, &part, small, nullptr);
    struct Case {
        const char* name;
        SDL_Surface* glyphs;
        const std::vector<SDL_Point>* offsets;
        SDL_Color ring;
    };
    // The order is the point of the test: the size shrinks, grows and shrinks again while the
    // number of rings changes, so anything left over from the text before would show.
    const Case cases[] = {
        {"large, wide rings", large, &wide, {0, 0, 0, 255}},
        {"small, one ring", small, &narrow, {200, 40, 40, 160}},
        {"large, one ring", large, &narrow, {0, 90, 0, 255}},
        {"small, wide rings", small, &wide, {10, 10, 120, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextRasterizer::Outline outline{{250, 250, 250, 255}, c.ring, *c.offsets};
        TextRasterizer::Result kept = rasterizer_.Outlined(paint_, {c.glyphs, {}}, outline);
        // Fonts and metrics are new as well, so the second rasterizer shares only the paint target
        // with the first.
        FontLibrary fonts;
        FontTextMetrics metrics(fonts);
        TextRasterizer fresh(fonts, metrics);
        TextRasterizer::Result alone = fresh.Outlined(paint_, {c.glyphs, {}}, outline);
        ASSERT_NE(kept.picture.texture, nullptr);
        ASSERT_NE(alone.picture.texture, nullptr);
        // Sizes are compared separately because an extra clear margin would not show over the
        // black ground.
        EXPECT_EQ(kept.picture.width, alone.picture.width);
        EXPECT_EQ(kept.picture.height, alone.picture.height);
        // Both pictures are made and drawn the same way, so no tolerance is allowed. Each Shown
        // clears the output first and returns its own copy of the pixels, so the order in which
        // the two are evaluated does not matter.
        EXPECT_EQ(Shown(kept), Shown(alone));
        paint_.Release(kept.picture);
        paint_.Release(alone.picture);
    }
    SDL_FreeSurface(small);
    SDL_FreeSurface(large);
}

}  // namespace

// Pictures copied in parts (clear tiles left out, opaque ones laid without blending) look as
// they do copied whole, whatever the picture, tint, clip or place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/alpha_tiles.h"
#include "platform/sdl/compact_picture.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/plain_raster.h"
#include "tests/channel_difference.h"
#include "tests/surface_renderer.h"

namespace {

using namespace platform;

constexpr int kWidth = 200;
constexpr int kHeight = 140;
constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 84;
// Copies laid over a colour and tints applied to a copy round a few steps apart from SDL's own.
constexpr int kTolerance = 3;

enum class Fill { kClear, kOpaque, kMixed };

// An ARGB8888 picture: a pattern of colours, opaque, clear, or in bands of clear, faint, opaque
// and translucent pixels (edges of tiles falling inside bands).
SDL_Surface* MakePicture(Fill fill) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kPictureHeight; ++y) {
        Uint32* row = RowsOf(*surface).Row(y);
        for (int x = 0; x < kPictureWidth; ++x) {
            Uint32 alpha = 255;
            if (fill == Fill::kClear || (fill == Fill::kMixed && (x < 37 || y < 10))) {
                alpha = fill == Fill::kMixed && x < 37 && y >= 64 ? 3 : 0;  // barely there
            } else if (fill == Fill::kMixed && x >= 70) {
                alpha = static_cast<Uint32>(20 + (x - 70) * 7);  // translucent, 20 to 223
            }
            const auto r = static_cast<Uint32>(x * 2 + 50);
            const auto g = static_cast<Uint32>(y * 3);
            row[x] = (alpha << 24) | (r << 16) | (g << 8) | 0x80u;
        }
    }
    return surface;
}

struct Case {
    std::string name;
    Fill fill = Fill::kMixed;
    Color tint = Color::White();
    SDL_Rect to{50, 30, kPictureWidth, kPictureHeight};
    // A fill drawn first: where it lies under the picture, the picture blends over it.
    std::optional<SDL_Rect> under;
    std::optional<SDL_Rect> clip;
    bool flipX = false;
};

std::vector<Case> Cases() {
    const SDL_Rect left{0, 0, 90, kHeight};  // under the picture's left part only
    const SDL_Rect all{0, 0, kWidth, kHeight};
    return {
        {"ClearOverTheClear", Fill::kClear, Color::White(), {50, 30, 100, 84}, {}, {}, false},
        {"ClearOverAFill", Fill::kClear, Color::White(), {50, 30, 100, 84}, all, {}, false},
        {"OpaqueOverTheClear", Fill::kOpaque, Color::White(), {50, 30, 100, 84}, {}, {}, false},
        {"OpaqueOverAFill", Fill::kOpaque, Color::White(), {50, 30, 100, 84}, left, {}, false},
        {"MixedOverTheClear", Fill::kMixed, Color::White(), {50, 30, 100, 84}, {}, {}, false},
        {"MixedOverAFill", Fill::kMixed, Color::White(), {50, 30, 100, 84}, left, {}, false},
        {"MixedTinted",
         Fill::kMixed,
         {0.5f, 1.0f, 0.25f, 1.0f},
         {50, 30, 100, 84},
         left,
         {},
         false},
        {"MixedTintedOverTheClear",
         Fill::kMixed,
         {0.5f, 1.0f, 0.25f, 1.0f},
         {50, 30, 100, 84},
         {},
         {},
         false},
        {"MixedSeeThrough",
         Fill::kMixed,
         Color::White().WithAlpha(0.6f),
         {50, 30, 100, 84},
         left,
         {},
         false},
        {"MixedPartlyOffTheLeftAndBottom",
         Fill::kMixed,
         Color::White(),
         {-45, 90, 100, 84},
         left,
         {},
         false},
        {"MixedPartlyOffTheRight", Fill::kMixed, Color::White(), {150, 10, 100, 84}, {}, {}, false},
        {"MixedClipped",
         Fill::kMixed,
         Color::White(),
         {50, 30, 100, 84},
         left,
         SDL_Rect{75, 41, 50, 37},
         false},
        {"MixedClippedOverTheClear",
         Fill::kMixed,
         Color::White(),
         {50, 30, 100, 84},
         {},
         SDL_Rect{60, 0, 63, 70},
         false},
        {"MixedMirrored", Fill::kMixed, Color::White(), {50, 30, 100, 84}, left, {}, true},
        {"MixedStretched", Fill::kMixed, Color::White(), {40, 20, 150, 100}, left, {}, false},
    };
}

// Each case in a first frame and in a later one.
std::vector<std::pair<Case, int>> Runs() {
    std::vector<std::pair<Case, int>> runs;
    for (const Case& c : Cases()) {
        runs.emplace_back(c, 1);
        runs.emplace_back(c, 2);
    }
    return runs;
}

// How the paint target draws: its software renderer's way through the renderer or straight onto
// the pixels it draws onto (the desktop's layout, or the page's without WebGL, red and blue the
// other way round), or an accelerated renderer's.
enum class Path { kPreparedCopies, kOntoTheCanvas, kOntoTheWebCanvas, kRendererTints };

Uint32 CanvasFormat(Path path) {
    return path == Path::kOntoTheWebCanvas ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGB888;
}

bool DrawsOntoTheCanvas(Path path) {
    return path == Path::kOntoTheCanvas || path == Path::kOntoTheWebCanvas;
}

class PaintInPartsTest : public ::testing::TestWithParam<Path> {
protected:
    PaintInPartsTest()
        : surface_(kWidth, kHeight, CanvasFormat(GetParam())), renderer_(surface_.renderer()) {}

    std::vector<Uint32> Read() const { return surface_.Read(); }

    // The case through the paint target, in `frames` frames: from the second on the clear is
    // steady and copies may be laid over it.
    std::vector<Uint32> Painted(PaintTarget& paint, const Picture& picture, const Case& c,
                                int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            paint.BeginFrame(kWidth, kHeight, kClear);
            if (c.under) {
                paint.Fill(*c.under, kUnder);
            }
            paint.SetClip(c.clip ? &*c.clip : nullptr);
            paint.Draw(picture, c.tint, {0, 0, picture.width, picture.height}, c.to, c.flipX);
            paint.SetClip(nullptr);
            paint.EndFrame();
        }
        return Read();
    }

    // The case by plain SDL calls: the picture copied whole, tinted by the renderer.
    std::vector<Uint32> Plain(const Picture& picture, const Case& c) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        const SDL_Color clear = Quantised(kClear);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
        if (c.under) {
            const SDL_Color under = Quantised(kUnder);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, under.r, under.g, under.b, 255);
            SDL_RenderFillRect(renderer_, &*c.under);
        }
        SDL_RenderSetClipRect(renderer_, c.clip ? &*c.clip : nullptr);
        const SDL_Color tint = Quantised(c.tint);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(picture.texture, tint.a);
        const SDL_Rect from{0, 0, picture.width, picture.height};
        SDL_RenderCopyEx(renderer_, picture.texture, &from, &c.to, 0.0, nullptr,
                         c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return Read();
    }

    static constexpr Color kClear{0.2f, 0.3f, 0.4f, 1.0f};
    static constexpr Color kUnder{0.9f, 0.1f, 0.6f, 1.0f};

    test::SurfaceRenderer surface_;
    SDL_Renderer* renderer_;
};

// The software renderer's way: copies prepared, laid over the clear and split by opacity, drawn
// by the renderer or onto its pixels; and the accelerated renderers', the renderer's own tinting
// of whole copies.
TEST_P(PaintInPartsTest, DrawsTheSamePixelsAsAWholeCopy) {
    ASSERT_NE(renderer_, nullptr);
    const Path path = GetParam();
    for (const auto& [c, frames] : Runs()) {
        SCOPED_TRACE(c.name + (frames == 1 ? ", first frame" : ""));
        PaintTarget paint(renderer_, CanvasFormat(path), path != Path::kRendererTints,
                          DrawsOntoTheCanvas(path) ? surface_.target() : nullptr);
        Picture picture = paint.Upload(MakePicture(c.fill), false);
        ASSERT_NE(picture.texture, nullptr);
        ASSERT_NE(picture.tiles, nullptr);
        const std::vector<Uint32> painted = Painted(paint, picture, c, frames);
        const std::vector<Uint32> plain = Plain(picture, c);
        const test::ChannelDifference apart = test::CompareChannels(painted, plain, kTolerance);
        EXPECT_EQ(apart.beyond, 0)
            << "first at x " << apart.firstBeyond % kWidth << ", y " << apart.firstBeyond / kWidth;
        paint.Release(picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PaintInPartsTest,
                         ::testing::Values(Path::kPreparedCopies, Path::kOntoTheCanvas,
                                           Path::kOntoTheWebCanvas, Path::kRendererTints),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             switch (info.param) {
                                 case Path::kPreparedCopies:
                                     return "PreparedCopies";
                                 case Path::kOntoTheCanvas:
                                     return "OntoTheCanvas";
                                 case Path::kOntoTheWebCanvas:
                                     return "OntoTheWebCanvas";
                                 case Path::kRendererTints:
                                     break;
                             }
                             return "RendererTints";
                         });

// A picture all of one colour but for its clear last column and row, as the rasteriser leaves a
// plain rectangle; `plain` false marks its top-left pixel apart (where no case shows it), so
// that it is no plain picture and is drawn from prepared copies.
SDL_Surface* MakeEdgedPicture(Uint32 colour, bool plain) {
    constexpr int kSide = 90;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSide + 30, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = RowsOf(*surface).Row(y);
        for (int x = 0; x < surface->w; ++x) {
            const bool edge = x == surface->w - 1 || y == surface->h - 1;
            row[x] = edge ? colour & 0x00FFFFFFu : colour;
        }
    }
    if (!plain) {
        RowsOf(*surface).Row(0)[0] = 0xFF102030u;
    }
    return surface;
}

// Each case on each canvas, in one frame and more.
template <typename PlainCase>
std::vector<std::tuple<PlainCase, Uint32, int>> PlainRuns(const std::vector<PlainCase>& cases) {
    std::vector<std::tuple<PlainCase, Uint32, int>> runs;
    for (const PlainCase& c : cases) {
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
            for (const int frames : {1, 2, 3}) {
                runs.emplace_back(c, format, frames);
            }
        }
    }
    return runs;
}

// Drawn where only its plain part shows, such a picture is a fill: the same pixels as its
// prepared copies give, in a first frame (blended) and later ones (laid over the clear), and
// no copy is made. Where its edge shows, or over other drawing, it is drawn from copies. Kept
// compact (its colour and edge, no texture), it draws the same, and its whole picture is made
// only by a draw that is no fill.
TEST(PlainPictureTest, DrawsWhatItsCopiesDrawWithoutMakingThem) {
    struct PlainCase {
        std::string name;
        Uint32 colour;
        Color tint;
        SDL_Rect to;
        bool flipX = false;
        std::optional<SDL_Rect> under;
        std::optional<SDL_Rect> clip;
        // Whether it is drawn as a fill: in every frame, never, or only in the first, where
        // nothing is laid over the clear.
        enum class Fill { kAlways, kNever, kFirstFrame } fill = Fill::kAlways;
    };
    using enum PlainCase::Fill;
    const SDL_Rect stretched{-40, -30, 260, 190};  // both edges off the far sides
    const SDL_Rect unscaled{-10, -10, 120, 90};
    const SDL_Rect edgeShows{-40, -30, 200, 140};
    const Color half = Color::White().WithAlpha(0.5f);
    const std::optional<SDL_Rect> none;
    const std::vector<PlainCase> cases{
        {"HalfSeeThroughWhite", 0xFFFFFFFFu, half, stretched, false, none, none, kAlways},
        {"RoundedGreyTint", 0xFFFFFFFFu, Color::Grey(0.51f).WithAlpha(0.7f), stretched, false, none,
         none, kAlways},
        {"TintedColour",
         0xFFC08040u,
         {0.5f, 1.0f, 0.25f, 1.0f},
         stretched,
         false,
         none,
         none,
         kAlways},
        {"SeeThroughColour", 0xC8C08040u, Color::White(), stretched, false, none, none, kAlways},
        {"Mirrored", 0xFFFFFFFFu, half, stretched, true, none, none, kAlways},
        {"Clipped", 0xFFFFFFFFu, half, stretched, false, none, SDL_Rect{30, 20, 90, 70}, kAlways},
        {"Unscaled", 0xFFFFFFFFu, half, unscaled, false, none, SDL_Rect{0, 0, 60, 50}, kAlways},
        {"EdgeShows", 0xFFFFFFFFu, half, edgeShows, false, none, none, kNever},
        {"OverAFill", 0xFFFFFFFFu, half, stretched, false, SDL_Rect{0, 0, 90, kHeight}, none,
         kFirstFrame},
    };
    constexpr Color kClear{0.2f, 0.3f, 0.4f, 1.0f};
    // The desktop's canvas, and the page's without WebGL (red and blue the other way round),
    // where the renderer blends.
    for (const auto& [c, format, frames] : PlainRuns(cases)) {
        SCOPED_TRACE(c.name + ", " + std::to_string(frames) + " frames" +
                     (format == SDL_PIXELFORMAT_RGB888 ? "" : ", the page's canvas"));
        std::vector<std::vector<Uint32>> painted;
        std::vector<int> preparations;
        bool madeWhole = false;
        enum class Kept { kPlain, kNotPlain, kCompact };
        for (const Kept kept : {Kept::kPlain, Kept::kNotPlain, Kept::kCompact}) {
            const bool plain = kept != Kept::kNotPlain;
            test::SurfaceRenderer surface(kWidth, kHeight, format);
            ASSERT_NE(surface.renderer(), nullptr);
            PaintTarget paint(surface.renderer(), format, true, surface.target());
            SDL_Surface* pixels = MakeEdgedPicture(c.colour, plain);
            std::optional<PlainRaster> raster = PlainRaster::Of(*pixels);
            ASSERT_EQ(raster.has_value(), plain);
            Picture picture;
            if (kept == Kept::kCompact) {
                SDL_FreeSurface(pixels);
                picture = paint.Upload(PaintTarget::PreparePixels(std::move(*raster)));
                ASSERT_NE(picture.compact, nullptr);
                EXPECT_EQ(picture.texture, nullptr);
            } else {
                picture = paint.Upload(pixels, true);
                ASSERT_NE(picture.texture, nullptr);
            }
            EXPECT_EQ(picture.plainPart.w > 0, plain);
            for (int frame = 0; frame < frames; ++frame) {
                paint.BeginFrame(kWidth, kHeight, kClear);
                if (c.under) {
                    paint.Fill(*c.under, {0.9f, 0.1f, 0.6f, 1.0f});
                }
                paint.SetClip(c.clip ? &*c.clip : nullptr);
                paint.Draw(picture, c.tint, {0, 0, picture.width, picture.height}, c.to, c.flipX);
                paint.SetClip(nullptr);
                paint.EndFrame();
            }
            painted.push_back(surface.Read());
            preparations.push_back(paint.tints()->preparations());
            if (kept == Kept::kCompact) {
                madeWhole = picture.compact->whole.texture != nullptr;
            }
            paint.Release(picture);
        }
        for (const int other : {0, 2}) {
            const test::ChannelDifference apart =
                test::CompareChannels(painted[other], painted[1], 0);
            EXPECT_EQ(apart.beyond, 0)
                << (other == 0 ? "plain" : "compact") << ": first at x "
                << apart.firstBeyond % kWidth << ", y " << apart.firstBeyond / kWidth;
        }
        EXPECT_GT(preparations[1], 0);  // the other picture was drawn from copies
        const bool blendsOnCanvas = format == SDL_PIXELFORMAT_RGB888;
        const bool fill = c.fill == kAlways
                              ? blendsOnCanvas
                              : c.fill == kFirstFrame && frames == 1 && blendsOnCanvas;
        EXPECT_EQ(preparations[0] == 0, fill) << preparations[0];
        EXPECT_EQ(preparations[2] == 0, fill) << preparations[2];
        EXPECT_EQ(madeWhole, !fill);
    }
}

// Under an accelerated renderer a compact plain picture is drawn as the fill its whole picture
// shows, within the renderer's rounding of a tint and its filtering, without making that whole
// picture; a draw where its edge shows makes it and draws it as the whole picture is drawn.
TEST(PlainPictureTest, UnderAnAcceleratedRendererDrawsAsItsWholePicture) {
    struct AcceleratedCase {
        std::string name;
        Uint32 colour;
        Color tint;
        SDL_Rect from;
        SDL_Rect to;
        bool flipX = false;
        std::optional<SDL_Rect> clip;
        bool fill;
    };
    const SDL_Rect all{0, 0, 120, 90};
    const SDL_Rect stretched{-40, -30, 260, 190};  // both edges off the far sides
    const SDL_Rect edgeShows{-40, -30, 200, 140};
    const Color half = Color::White().WithAlpha(0.5f);
    const std::optional<SDL_Rect> none;
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    const std::vector<AcceleratedCase> cases{
        {"Stretched", 0xFFFFFFFFu, Color::White(), all, stretched, false, none, true},
        {"TintedSeeThrough",
         0xFFC08040u,
         {0.5f, 1.0f, 0.25f, 0.7f},
         all,
         stretched,
         false,
         none,
         true},
        {"SeeThroughColour", 0xC8C08040u, Color::White(), all, stretched, false, none, true},
        {"Mirrored", 0xFFC08040u, half, all, stretched, true, none, true},
        // Mirrored, the edge lands on the left, and shows there.
        {"MirroredEdgeShows",
         0xFFC08040u,
         Color::White(),
         all,
         {60, -30, 200, 140},
         true,
         none,
         false},
        {"ClippedToThePlainPart", 0xFFFFFFFFu, half, all, edgeShows, false,
         SDL_Rect{0, 0, 120, 100}, true},
        {"PartOfIt", 0xFFC08040u, Color::White(), {10, 10, 60, 40}, whole, false, none, true},
        {"PartReachingTheEdge",
         0xFFC08040u,
         Color::White(),
         {60, 40, 59, 49},
         whole,
         false,
         none,
         false},
        {"EdgeShows", 0xFFFFFFFFu, half, all, edgeShows, false, none, false},
    };
    constexpr Color kClear{0.2f, 0.3f, 0.4f, 1.0f};
    constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;
    for (const AcceleratedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Uint32>> painted;
        bool madeWhole = false;
        for (const bool compact : {false, true}) {
            test::SurfaceRenderer surface(kWidth, kHeight, kFormat);
            ASSERT_NE(surface.renderer(), nullptr);
            PaintTarget paint(surface.renderer(), kFormat, false, surface.target());
            SDL_Surface* pixels = MakeEdgedPicture(c.colour, true);
            Picture picture;
            if (compact) {
                std::optional<PlainRaster> raster = PlainRaster::Of(*pixels);
                ASSERT_TRUE(raster.has_value());
                SDL_FreeSurface(pixels);
                picture = paint.Upload(PaintTarget::PreparePixels(std::move(*raster)));
                ASSERT_NE(picture.compact, nullptr);
            } else {
                picture = paint.Upload(pixels, true);
                ASSERT_NE(picture.texture, nullptr);
            }
            paint.BeginFrame(kWidth, kHeight, kClear);
            paint.SetClip(c.clip ? &*c.clip : nullptr);
            paint.Draw(picture, c.tint, c.from, c.to, c.flipX);
            paint.SetClip(nullptr);
            paint.EndFrame();
            painted.push_back(surface.Read());
            if (compact) {
                madeWhole = picture.compact->whole.texture != nullptr;
            }
            paint.Release(picture);
        }
        // Drawn whole, an edge that shows is the same picture. A fill rounds the tint and the
        // blend once, where the renderer's copy (SDL's software one here) rounds down at each
        // step: two levels at most.
        const test::ChannelDifference apart =
            test::CompareChannels(painted[0], painted[1], c.fill ? 2 : 0);
        EXPECT_EQ(apart.beyond, 0)
            << "first at x " << apart.firstBeyond % kWidth << ", y " << apart.firstBeyond / kWidth;
        EXPECT_EQ(madeWhole, !c.fill);
    }
}

// A new target draws its accelerated renderer's first kinds of draw at once, before any frame;
// the output it is given stays as a new one is, black, under either renderer.
TEST(PaintTargetTest, ANewTargetLeavesItsOutputBlack) {
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "accelerated");
        test::SurfaceRenderer surface(kWidth, kHeight);
        ASSERT_NE(surface.renderer(), nullptr);
        const std::vector<Uint32> before = surface.Read();
        ASSERT_EQ(before.front() & 0xFFFFFFu, 0u);
        const PaintTarget paint(surface.renderer(), SDL_PIXELFORMAT_RGB888, software,
                                surface.target());
        EXPECT_EQ(surface.Read(), before);
    }
}

// A plain picture's compact form gives back its pixels exactly, on disk and off; a picture with
// anything but its last column and row off the colour has none.
TEST(PlainRasterTest, KeepsThePixelsOfAPlainPictureOnly) {
    struct RasterCase {
        std::string name;
        int width;
        int height;
        // The pixel at (x, y), the colour being 0xFFFFFFFF.
        Uint32 (*pixel)(int x, int y, int width, int height);
        bool plain;
        SDL_Rect part;
    };
    constexpr Uint32 kColour = 0xFFFFFFFFu;
    const std::vector<RasterCase> cases{
        {"ClearEdge",
         90,
         70,
         [](int x, int y, int w, int h) {
             return x == w - 1 || y == h - 1 ? static_cast<Uint32>(x * 3 + y) : kColour;
         },
         true,
         {0, 0, 89, 69}},
        {"LastColumnOnly",
         90,
         70,
         [](int x, int y, int w, int) { return x == w - 1 ? 0x80FFFFFFu + y : kColour; },
         true,
         {0, 0, 89, 70}},
        {"LastRowOnly",
         90,
         70,
         [](int, int y, int, int h) { return y == h - 1 ? 0x10FFFFFFu : kColour; },
         true,
         {0, 0, 90, 69}},
        {"AllOneColour", 70, 70, [](int, int, int, int) { return kColour; }, true, {0, 0, 70, 70}},
        {"SeeThroughColour",
         70,
         70,
         [](int, int, int, int) { return 0x40102030u; },
         true,
         {0, 0, 70, 70}},
        {"APixelInside",
         90,
         70,
         [](int x, int y, int, int) { return x == 40 && y == 30 ? 0xFFFFFFFEu : kColour; },
         false,
         {}},
        {"TheColumnBeforeTheLast",
         90,
         70,
         [](int x, int y, int w, int) { return x == w - 2 && y == 5 ? 0u : kColour; },
         false,
         {}},
        {"TooSmall", 40, 40, [](int, int, int, int) { return kColour; }, false, {}},
    };
    for (const RasterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                RowsOf(*surface).Row(y)[x] = c.pixel(x, y, c.width, c.height);
            }
        }
        const std::optional<PlainRaster> raster = PlainRaster::Of(*surface);
        ASSERT_EQ(raster.has_value(), c.plain);
        if (raster) {
            const SDL_Rect part = raster->part();
            EXPECT_TRUE(SDL_RectEquals(&part, &c.part));
            const std::string packed = raster->Packed();
            EXPECT_LE(packed.size(), static_cast<std::size_t>(12 + 4 * (c.width + c.height)));
            const std::optional<PlainRaster> back =
                PlainRaster::Unpacked(packed, c.width, c.height);
            ASSERT_TRUE(back.has_value());
            SDL_Surface* whole = back->Whole();
            ASSERT_NE(whole, nullptr);
            for (int y = 0; y < c.height; ++y) {
                ASSERT_EQ(std::memcmp(RowsOf(*whole).Row(y), RowsOf(*surface).Row(y),
                                      static_cast<std::size_t>(c.width) * 4),
                          0)
                    << "row " << y;
            }
            SDL_FreeSurface(whole);
            // Bytes of another size, or cut short, hold no picture.
            EXPECT_FALSE(PlainRaster::Unpacked(packed, c.width + 1, c.height).has_value());
            EXPECT_FALSE(
                PlainRaster::Unpacked(packed.substr(0, packed.size() - 1), c.width, c.height)
                    .has_value());
        }
        SDL_FreeSurface(surface);
    }
}

// Drawn first over the whole output, a plain picture (the field's backdrop) becomes part of the
// clear from the second frame on, so that what is drawn over it is laid from copies over the
// clear rather than blended; those copies must leave the pixels the blend leaves. The same
// picture with one pixel apart (where no case shows it) is drawn from copies and blended under.
TEST(PlainPictureTest, WhatIsDrawnOverOneFoldedIntoTheClearLooksAsBlendedOverIt) {
    struct OverCase {
        std::string name;
        Color tint;
        SDL_Rect to;
        bool flipX = false;
    };
    const SDL_Rect backdropAt{-40, -30, 260, 190};  // both edges off the far sides
    const Color backdropTint = Color::White().WithAlpha(0.83f);
    const std::vector<OverCase> cases{
        {"SeeThrough", Color::White().WithAlpha(0.22f), {50, 30, 100, 84}},
        {"Tinted", {0.5f, 1.0f, 0.25f, 1.0f}, {50, 30, 100, 84}},
        {"Plain", Color::White(), {50, 30, 100, 84}},
        {"Stretched", Color::White().WithAlpha(0.6f), {20, 10, 160, 120}},
        {"Mirrored", Color::Grey(0.4f), {50, 30, 100, 84}, true},
        {"PartlyOff", Color::White().WithAlpha(0.16f), {150, 70, 100, 84}},
    };
    constexpr Color kClear{0.2f, 0.3f, 0.4f, 1.0f};
    for (const auto& [c, format, frames] : PlainRuns(cases)) {
        SCOPED_TRACE(c.name + ", " + std::to_string(frames) + " frames" +
                     (format == SDL_PIXELFORMAT_RGB888 ? "" : ", the page's canvas"));
        std::vector<std::vector<Uint32>> painted;
        for (const bool plain : {true, false}) {
            test::SurfaceRenderer surface(kWidth, kHeight, format);
            ASSERT_NE(surface.renderer(), nullptr);
            PaintTarget paint(surface.renderer(), format, true, surface.target());
            Picture backdrop = paint.Upload(MakeEdgedPicture(0xFFFFFFFFu, plain), true);
            Picture picture = paint.Upload(MakePicture(Fill::kMixed), false);
            ASSERT_NE(backdrop.texture, nullptr);
            ASSERT_NE(picture.texture, nullptr);
            for (int frame = 0; frame < frames; ++frame) {
                paint.BeginFrame(kWidth, kHeight, kClear);
                paint.Draw(backdrop, backdropTint, {0, 0, backdrop.width, backdrop.height},
                           backdropAt);
                paint.Draw(picture, c.tint, {0, 0, picture.width, picture.height}, c.to, c.flipX);
                paint.EndFrame();
            }
            painted.push_back(surface.Read());
            paint.Release(picture);
            paint.Release(backdrop);
        }
        const test::ChannelDifference apart = test::CompareChannels(painted[0], painted[1], 0);
        EXPECT_EQ(apart.beyond, 0)
            << "first at x " << apart.firstBeyond % kWidth << ", y " << apart.firstBeyond / kWidth;
    }
}

// The parts of a region cover each of its pixels that is not clear exactly once, and nothing
// outside it or the picture; those marked opaque are opaque throughout.
TEST(AlphaTilesTest, PartsCoverWhatIsNotClearOnceAndOpaqueFirst) {
    SDL_Surface* surface = MakePicture(Fill::kMixed);
    AlphaTiles tiles;
    tiles.Analyse(*surface);
    const auto alphaAt = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        return row[x] >> 24;
    };
    const std::vector<SDL_Rect> regions{{0, 0, kPictureWidth, kPictureHeight},
                                        {13, 7, 61, 50},
                                        {40, 20, 1, 1},
                                        {-20, -5, 80, 200},
                                        {90, 70, 40, 40},
                                        {0, 0, 0, 0}};
    std::vector<AlphaTiles::Span> spans;
    for (const SDL_Rect& region : regions) {
        for (const int way : {0, 1, 2, 3}) {
            const bool splitOpaque = (way & 1) != 0;
            const bool merged = (way & 2) != 0;
            SCOPED_TRACE(std::to_string(region.x) + "," + std::to_string(region.y) + " " +
                         std::to_string(region.w) + "x" + std::to_string(region.h) +
                         (splitOpaque ? " split" : "") + (merged ? " merged" : ""));
            if (merged) {
                tiles.Spans(region, splitOpaque, spans);
            } else {
                tiles.RowSpans(region, splitOpaque, spans);
            }
            std::vector<int> covered(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 0);
            for (const AlphaTiles::Span& span : spans) {
                EXPECT_TRUE(splitOpaque || !span.opaque);
                for (int y = span.part.y; y < span.part.y + span.part.h; ++y) {
                    for (int x = span.part.x; x < span.part.x + span.part.w; ++x) {
                        ASSERT_TRUE(x >= std::max(region.x, 0) && y >= std::max(region.y, 0) &&
                                    x < std::min(region.x + region.w, kPictureWidth) &&
                                    y < std::min(region.y + region.h, kPictureHeight));
                        ++covered[static_cast<std::size_t>(y * kPictureWidth + x)];
                        EXPECT_TRUE(!span.opaque || alphaAt(x, y) == 255);
                    }
                }
            }
            SDL_Rect inside;
            const SDL_Rect whole{0, 0, kPictureWidth, kPictureHeight};
            if (SDL_IntersectRect(&region, &whole, &inside) == SDL_FALSE) {
                EXPECT_TRUE(spans.empty());
                continue;
            }
            int missed = 0;
            int twice = 0;
            for (int y = inside.y; y < inside.y + inside.h; ++y) {
                for (int x = inside.x; x < inside.x + inside.w; ++x) {
                    const int count = covered[static_cast<std::size_t>(y * kPictureWidth + x)];
                    missed += alphaAt(x, y) != 0 && count == 0 ? 1 : 0;
                    twice += count > 1 ? 1 : 0;
                }
            }
            EXPECT_EQ(missed, 0);
            EXPECT_EQ(twice, 0);
        }
    }
    // The whole picture: its clear left band is left out, its plain middle merged into few
    // parts rather than one a tile.
    tiles.Spans({0, 0, kPictureWidth, kPictureHeight}, true, spans);
    EXPECT_LT(spans.size(), 12u);
    SDL_FreeSurface(surface);
}

}  // namespace

// The SDL host's drawing, text, screenshots and input, drawn offscreen with the software
// renderer into a small window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/auto_player.h"
#include "offscreen_host.h"
#include "platform/automation/script_runner.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/templates.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/sdl_commands.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/text_rasterizer.h"
#include "platform/sdl/tint_cache.h"
#include "platform/services/standard_services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/channel_difference.h"
#include "tests/test_engine.h"

namespace {

using namespace platform;

constexpr int kWidth = 400;
constexpr int kHeight = 200;  // 20 pixels per world unit
constexpr int kTolerance = 3;

const char* const kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect width="100" height="100" fill="#ffffff"/></svg>)";
// White on the left half, black on the right, so a repeat and a stretch look different.
const char* const kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect width="50" height="100" fill="#ffffff"/>)"
    R"(<rect x="50" width="50" height="100" fill="#000000"/></svg>)";
// White over its upper half, clear below: not one colour, so it is drawn as a picture.
const char* const kTopHalfSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect width="100" height="50" fill="#ffffff"/></svg>)";

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Pixel&) const = default;
};

class SdlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    SdlRenderTest() : content_(MakeContent()), engine_(Options(content_)) {
        host_.emplace(engine_, platform::test::OffscreenHostOptions(kWidth, kHeight));
    }
    ~SdlRenderTest() override {
        host_.reset();
        std::filesystem::remove_all(content_);
    }

    static std::filesystem::path MakeContent() {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("greyhide_sdl_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "art");
        std::ofstream(dir / "art" / "white.svg") << kWhiteSvg;
        std::ofstream(dir / "art" / "halves.svg") << kHalvesSvg;
        std::ofstream(dir / "art" / "top_half.svg") << kTopHalfSvg;
        return dir;
    }
    static EngineOptions Options(const std::filesystem::path& content) {
        EngineOptions options;
        options.echoLogToStderr = false;
        options.services = OpenStandardServices;
        options.contentDir = content;
        return options;
    }

    SpriteRenderer& AddSprite(const std::string& art, Vector2 size) {
        Object& object = engine_.CreateObject("Sprite");
        Transform::Of(object);
        return object.AddComponent<SpriteRenderer>(Sprite{art, size});
    }
    Canvas& AddCanvas() {
        Object& object = engine_.CreateObject("Canvas");
        return object.AddComponent<Canvas>();
    }
    // A rectangle of the canvas given in fractions of it.
    static Object& Place(Canvas& canvas, const std::string& name, Vector2 min, Vector2 max) {
        Object& object = canvas.gameObject().CreateChild(name);
        RectTransform& rect = RectTransform::Of(object);
        rect.SetAnchors(min, max);
        rect.SetSizeDelta({0.0f, 0.0f});
        return object;
    }

    // Draws the current state and reads it back.
    std::vector<Uint32> Frame() {
        host_->Draw();
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(host_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        return pixels;
    }
    static Pixel At(const std::vector<Uint32>& pixels, int x, int y) {
        const Uint32 p = pixels[static_cast<std::size_t>(y * kWidth + x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    static int LitPixels(const std::vector<Uint32>& pixels) {
        int lit = 0;
        for (const Uint32 p : pixels) {
            lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
        }
        return lit;
    }
    // The lit pixels' bounds: left, top, right, bottom (inclusive); all -1 when none is lit.
    static std::array<int, 4> LitBounds(const std::vector<Uint32>& pixels) {
        std::array<int, 4> bounds{-1, -1, -1, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(pixels, x, y) == Pixel{}) {
                    continue;
                }
                bounds[0] = bounds[0] < 0 ? x : std::min(bounds[0], x);
                bounds[1] = bounds[1] < 0 ? y : bounds[1];
                bounds[2] = std::max(bounds[2], x);
                bounds[3] = y;
            }
        }
        return bounds;
    }
    static void ExpectGrey(Pixel pixel, int grey) {
        EXPECT_NEAR(pixel.r, grey, kTolerance);
        EXPECT_NEAR(pixel.g, grey, kTolerance);
        EXPECT_NEAR(pixel.b, grey, kTolerance);
    }

    std::filesystem::path content_;
    Engine engine_;
    std::optional<SdlHost> host_;
};

TEST_F(SdlRenderTest, OutputSizeReachesTheDevice) {
    host_->StepFrame(1.0 / 60.0);
    EXPECT_EQ(engine_.device().screenWidth(), kWidth);
    EXPECT_EQ(engine_.device().screenHeight(), kHeight);
}

TEST_F(SdlRenderTest, SpriteOpacityBlendsOverBlack) {
    struct Case {
        float opacity;
        int grey;
    };
    SpriteRenderer& sprite = AddSprite("white.svg", {2.0f, 2.0f});
    for (const Case c : {Case{0.0f, 0}, Case{1.0f, 255}, Case{0.5f, 128}}) {
        SCOPED_TRACE(c.opacity);
        sprite.SetColor(Color::White().WithAlpha(c.opacity));
        const auto pixels = Frame();
        ExpectGrey(At(pixels, kWidth / 2, kHeight / 2), c.grey);
        ExpectGrey(At(pixels, 5, 5), 0);  // outside the sprite
    }
}

TEST_F(SdlRenderTest, SpritesDrawBySortingOrderThenHierarchy) {
    SpriteRenderer& first = AddSprite("white.svg", {2.0f, 2.0f});
    SpriteRenderer& second = AddSprite("white.svg", {2.0f, 2.0f});
    first.SetColor(Color::Grey(0.2f));
    second.SetColor(Color::Grey(0.6f));
    ExpectGrey(At(Frame(), kWidth / 2, kHeight / 2), 153);  // the later one on top
    first.SetSortingOrder(1);
    ExpectGrey(At(Frame(), kWidth / 2, kHeight / 2), 51);
    first.gameObject().SetActive(false);
    ExpectGrey(At(Frame(), kWidth / 2, kHeight / 2), 153);
}

TEST_F(SdlRenderTest, TiledLayerRepeatsThePictureAtItsNaturalSize) {
    SpriteRenderer& layer = AddSprite("halves.svg", {2.0f, 2.0f});  // 40 pixels a repeat
    layer.SetDrawMode(SpriteDrawMode::Tiled);
    layer.SetSize({4.0f, 2.0f});  // x from 160 to 240
    auto pixels = Frame();
    const int y = kHeight / 2;
    ExpectGrey(At(pixels, 170, y), 255);
    ExpectGrey(At(pixels, 190, y), 0);
    ExpectGrey(At(pixels, 210, y), 255);  // a stretched picture would be black here
    ExpectGrey(At(pixels, 230, y), 0);
    for (int x = 162; x < 198; ++x) {
        for (int row = 82; row < 118; row += 6) {
            ASSERT_EQ(At(pixels, x, row), At(pixels, x + 40, row)) << "column " << x;
        }
    }
    // Three units: the last repeat is cut, not squeezed (x from 170 to 230).
    layer.SetSize({3.0f, 2.0f});
    pixels = Frame();
    ExpectGrey(At(pixels, 215, y), 255);
    ExpectGrey(At(pixels, 225, y), 255);
    ExpectGrey(At(pixels, 235, y), 0);
}

// Repeats a fraction of a pixel wide, at fractional places: they meet exactly, with no gap
// (darker) or overlap (brighter, the layer being half transparent) where they join. The first
// frame tints as it copies; the next ones, the clear being the same, copy prepared pictures.
TEST_F(SdlRenderTest, TiledRepeatsMeetWithoutSeams) {
    SpriteRenderer& layer = AddSprite("top_half.svg", {1.53f, 2.0f});  // 30.6 pixels a repeat
    layer.SetDrawMode(SpriteDrawMode::Tiled);
    layer.SetSize({12.0f, 2.0f});  // x from 80 to 320, moved right by up to 16
    layer.SetColor(Color::White().WithAlpha(0.5f));
    const int row = kHeight / 2 - 10;  // in the white half
    for (const float x : {0.0f, 0.013f, 0.37f, 0.5f, 0.77f}) {
        Transform::Of(layer.gameObject()).SetLocalPosition({x, 0.0f});
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", frame " << frame);
            const auto pixels = Frame();
            for (int column = 100; column < 316; ++column) {
                ASSERT_NEAR(At(pixels, column, row).r, 128, 2) << "column " << column << [&] {
                    std::string s;
                    for (int y = 70; y < 130; y += 2)
                        s += std::to_string(At(pixels, 95, y).r) + " ";
                    s += "| ";
                    for (int c = 70; c < 130; c += 2)
                        s += std::to_string(At(pixels, c, 95).r) + " ";
                    return s;
                }();
            }
        }
    }
}

TEST_F(SdlRenderTest, TintedPicturesDrawAlikeInEveryFrame) {
    SpriteRenderer& sprite = AddSprite("halves.svg", {4.0f, 4.0f});  // x from 160 to 240
    sprite.SetColor(Color{0.5f, 1.0f, 0.25f, 0.8f});
    AddSprite("white.svg", {20.0f, 10.0f}).SetColor(Color::Grey(0.2f).WithAlpha(0.5f));
    sprite.SetSortingOrder(1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const auto pixels = Frame();
        // The white half tinted, 80% over the dimmed field (26).
        const Pixel tinted = At(pixels, 180, kHeight / 2);
        EXPECT_NEAR(tinted.r, 107, kTolerance);
        EXPECT_NEAR(tinted.g, 209, kTolerance);
        EXPECT_NEAR(tinted.b, 56, kTolerance);
        ExpectGrey(At(pixels, 230, kHeight / 2), 5);  // the black half
        ExpectGrey(At(pixels, 20, 20), 26);
    }
}

// The field's backdrop: one colour over the whole window, folded into the clear whatever its
// opacity; a picture of one opaque colour becomes a fill, one with any other pixel does not.
TEST_F(SdlRenderTest, FullWindowBackdropReadsAsItsGrey) {
    SpriteRenderer& backdrop = AddSprite("white.svg", {40.0f, 10.0f});
    for (const float opacity : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(opacity);
        backdrop.SetColor(Color::White().WithAlpha(opacity));
        const auto pixels = Frame();
        const int grey = static_cast<int>(std::lround(opacity * 255.0f));
        for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {200, 100}}) {
            ExpectGrey(At(pixels, x, y), grey);
        }
    }
    EXPECT_TRUE(host_->art().Get("white.svg", 40, 40)->uniform);
    EXPECT_FALSE(host_->art().Get("halves.svg", 40, 40)->uniform);
    EXPECT_FALSE(host_->art().Get("top_half.svg", 40, 40)->uniform);
}

// Each painted frame starts from its own clear: what the last one drew, moved or hidden since,
// leaves nothing behind, whatever the field's colour.
TEST_F(SdlRenderTest, EachFrameStartsFromItsClear) {
    SpriteRenderer& backdrop = AddSprite("white.svg", {40.0f, 10.0f});
    backdrop.SetColor(Color::Grey(0.3f));
    SpriteRenderer& sprite = AddSprite("white.svg", {2.0f, 2.0f});
    sprite.SetSortingOrder(1);
    ExpectGrey(At(Frame(), kWidth / 2, kHeight / 2), 255);
    Transform::Of(sprite.gameObject()).SetPosition({-4.0f, 0.0f});
    ExpectGrey(At(Frame(), kWidth / 2, kHeight / 2), 77);  // moved off: the field again
    sprite.gameObject().SetActive(false);
    const auto pixels = Frame();
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
        ExpectGrey(At(pixels, x, y), 77);
    }
    backdrop.SetColor(Color::Grey(0.6f));
    ExpectGrey(At(Frame(), kWidth - 1, kHeight - 1), 153);
}

// A colour that changes every frame tints one copy again rather than making one a frame; many
// copies at once give the oldest back once the budget is reached.
TEST_F(SdlRenderTest, TintCacheRetintsInPlaceAndKeepsToItsBudget) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->pixels, nullptr);
    const std::size_t copyBytes = 64 * 64 * 4;
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888, copyBytes * 3);
    TintCache::Request request;
    request.width = 64;
    request.height = 64;
    for (int frame = 0; frame < 10; ++frame) {
        request.tint.a = static_cast<Uint8>(100 + frame);
        ASSERT_NE(cache.Get(*picture, request), nullptr);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesMade(), 1);
    EXPECT_EQ(cache.preparations(), 10);
    SDL_Texture* kept = cache.Get(*picture, request);
    EXPECT_EQ(cache.Get(*picture, request), kept);  // the same colour again: nothing new
    EXPECT_EQ(cache.preparations(), 10);
    cache.EndFrame();

    for (int copy = 0; copy < 5; ++copy) {  // all drawn in one frame: each its own, kept
        request.tint.r = static_cast<Uint8>(copy);
        ASSERT_NE(cache.Get(*picture, request), nullptr);
    }
    EXPECT_EQ(cache.size(), 5u);
    cache.EndFrame();
    request.width = 32;  // another size, nothing to re-tint: the oldest copies go
    ASSERT_NE(cache.Get(*picture, request), nullptr);
    EXPECT_LE(cache.bytes(), copyBytes * 3);
    EXPECT_EQ(cache.size(), 3u);
    cache.Forget(picture->texture);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

// Greys a step apart share one copy while other colours keep their own; a copy left undrawn
// for a second is given back.
TEST_F(SdlRenderTest, TintCacheSharesNearGreysAndGivesBackIdleCopies) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    TintCache::Request request;
    request.width = 64;
    request.height = 64;
    const auto copyOf = [&](SDL_Color tint) {
        request.tint = tint;
        return cache.Get(*picture, request);
    };
    SDL_Texture* grey = copyOf({128, 128, 128, 255});
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(copyOf({129, 129, 129, 255}), grey);
    EXPECT_EQ(copyOf({127, 127, 127, 255}), grey);
    EXPECT_EQ(cache.preparations(), 1);
    EXPECT_NE(copyOf({128, 129, 128, 255}), grey);
    EXPECT_NE(copyOf({128, 128, 128, 200}), grey);
    EXPECT_EQ(cache.size(), 3u);

    for (std::int64_t frame = 0; frame < TintCache::kIdleFrames; ++frame) {
        cache.EndFrame();
        ASSERT_NE(copyOf({128, 128, 128, 255}), nullptr);  // kept: drawn every frame
    }
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u);
    for (std::int64_t frame = 0; frame <= TintCache::kIdleFrames; ++frame) {
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

// A copy given back (idle, or past the budget) keeps its texture for the next copy of its size
// and kind, so that a picture that shows again makes none; another size or kind still makes one.
TEST_F(SdlRenderTest, TintCacheReusesTheTexturesOfCopiesItGaveBack) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    TintCache::Request request;
    request.width = 64;
    request.height = 64;
    request.tint = {200, 100, 50, 255};
    ASSERT_NE(cache.Get(*picture, request), nullptr);
    for (std::int64_t frame = 0; frame <= TintCache::kIdleFrames; ++frame) {
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.spareBytes(), std::size_t{64 * 64 * 4});

    struct Again {
        const char* name;
        int side;
        bool over;
        int texturesMade;  // in all, after it
    };
    const Again agains[] = {
        {"the same size and kind, another tint", 64, false, 1},
        {"laid over a background", 64, true, 2},
        {"another size", 48, false, 3},
    };
    for (const Again& again : agains) {
        SCOPED_TRACE(again.name);
        request.tint = {10, 20, 30, 255};
        request.width = request.height = again.side;
        request.over = again.over;
        ASSERT_NE(cache.Get(*picture, request), nullptr);
        EXPECT_EQ(cache.texturesMade(), again.texturesMade);
    }
    EXPECT_EQ(cache.spareBytes(), 0u);

    // The reused texture holds the new tint's pixels, as a fresh copy does.
    TintCache fresh(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    request.width = request.height = 64;
    request.over = false;
    const auto pixelsOf = [](SDL_Texture* texture) {
        void* rows = nullptr;
        int pitch = 0;
        std::vector<Uint32> pixels;
        if (texture != nullptr && SDL_LockTexture(texture, nullptr, &rows, &pitch) == 0) {
            for (int y = 0; y < 64; ++y) {
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rows) + y * pitch);
                pixels.insert(pixels.end(), row, row + 64);
            }
            SDL_UnlockTexture(texture);
        }
        return pixels;
    };
    const std::vector<Uint32> reused = pixelsOf(cache.Get(*picture, request));
    ASSERT_EQ(reused.size(), 64u * 64u);
    EXPECT_EQ(reused, pixelsOf(fresh.Get(*picture, request)));
}

// A picture first drawn over the clear once the clear holds still (a screen's first frames)
// gives back its copy for blending when this frame has not drawn that; drawn both ways in one
// frame it keeps both, and a clear that starts to change (the field's grey dragged) keeps the
// copy over it, to be re-tinted when the clear holds still again.
TEST_F(SdlRenderTest, TintCacheGivesBackTheCopyForBlendingOnceDrawnOverTheClear) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    TintCache::Request blended;
    blended.tint = {255, 255, 255, 200};
    blended.width = blended.height = 64;
    TintCache::Request over = blended;
    over.over = true;
    over.background = {20, 40, 60, 255};
    struct Frames {
        const char* name;
        std::vector<std::vector<const TintCache::Request*>> frames;
        std::size_t kept;
    };
    const Frames cases[] = {
        {"blended, then over the clear", {{&blended}, {&over}}, 1},
        {"both ways in one frame", {{&blended, &over}, {&over}}, 2},
        {"over the clear, then blended", {{&over}, {&blended}}, 2},
    };
    for (const Frames& c : cases) {
        SCOPED_TRACE(c.name);
        TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        for (const auto& frame : c.frames) {
            for (const TintCache::Request* request : frame) {
                ASSERT_NE(cache.Get(*picture, *request), nullptr);
            }
            cache.EndFrame();
        }
        EXPECT_EQ(cache.size(), c.kept);
    }
}

// The `width` by `count` pixels at the left of a streaming texture, from row `first` on (the
// whole width when `width` is 0); empty when the texture has no such part.
std::vector<Uint32> TexturePixels(SDL_Texture* texture, int first, int count, int width = 0) {
    int textureWidth = 0;
    int textureRows = 0;
    void* rows = nullptr;
    int pitch = 0;
    std::vector<Uint32> pixels;
    if (texture == nullptr ||
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureRows) != 0 ||
        width > textureWidth || first + count > textureRows ||
        SDL_LockTexture(texture, nullptr, &rows, &pitch) != 0) {
        return pixels;
    }
    const int taken = width == 0 ? textureWidth : width;
    for (int y = first; y < first + count; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rows) + y * pitch);
        pixels.insert(pixels.end(), row, row + taken);
    }
    SDL_UnlockTexture(texture);
    return pixels;
}

// Rows of `drawn` that differ from those of `expected` from its row `expectedFirst` on, over
// the rows both have.
int RowsDiffering(const SDL_Surface& drawn, const SDL_Surface& expected, int expectedFirst) {
    int differing = 0;
    for (int y = 0; y < drawn.h && expectedFirst + y < expected.h; ++y) {
        differing += std::memcmp(RowsOf(drawn).Row(y), RowsOf(expected).Row(expectedFirst + y),
                                 static_cast<std::size_t>(drawn.w) * 4) != 0;
    }
    return differing;
}

// Of a tall copy (a long text in a scroll view), only a band of rows on a grid around those
// that show is made, with the pixels those rows of the whole copy have; the draw's source moves
// into the band. A copy shown whole, or small, is made whole.
TEST_F(SdlRenderTest, TintCacheMakesOnlyTheBandOfATallCopyThatShows) {
    constexpr int kWide = 400;
    constexpr int kTall = 1400;  // 2.2 MB a copy
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWide, kTall, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < kTall; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kWide; ++x) {
            row[x] = (static_cast<Uint32>((x + y) % 256) << 24) |
                     (static_cast<Uint32>(y % 256) << 16) | static_cast<Uint32>(x % 256);
        }
    }
    Picture tall = host_->paint().Upload(surface, false);
    const Picture* picture = &tall;
    ASSERT_NE(picture->pixels, nullptr);
    TintCache whole(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    TintCache::Request all;
    all.tint = {90, 60, 200, 230};
    all.width = kWide;
    all.height = kTall;
    const std::vector<Uint32> allRows = TexturePixels(whole.Get(*picture, all), 0, kTall);
    ASSERT_EQ(allRows.size(), std::size_t{kWide} * kTall);

    struct Band {
        const char* name;
        int shownTop;
        int shownRows;
        int firstRow;
        int rows;  // 0: made whole
    };
    const Band bands[] = {
        {"in the middle", 300, 200, 256, 256},   {"at the top", 0, 100, 0, 128},
        {"at the bottom", 1300, 100, 1280, 120}, {"on a grid line", 384, 128, 384, 128},
        {"all of it", 0, kTall, 0, 0},
    };
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        TintCache::Request request = all;
        SDL_Rect source{0, 0, kWide, kTall};
        TintCache::KeepToBand(*picture, {0, band.shownTop, kWide, band.shownRows}, request, source);
        EXPECT_EQ(request.rows, band.rows);
        const int first = band.rows > 0 ? band.firstRow : 0;
        const int rows = band.rows > 0 ? band.rows : kTall;
        EXPECT_EQ(request.firstRow, first);
        EXPECT_EQ(source.y, -first);
        const std::vector<Uint32> made = TexturePixels(cache.Get(*picture, request), 0, rows);
        ASSERT_EQ(made.size(), std::size_t{kWide} * rows);
        EXPECT_TRUE(
            std::equal(made.begin(), made.end(), allRows.begin() + std::ptrdiff_t{first} * kWide));
        cache.EndFrame();
    }

    const Picture* small = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(small, nullptr);
    TintCache::Request request;
    request.width = request.height = 64;
    SDL_Rect source{0, 0, 64, 64};
    TintCache::KeepToBand(*small, {0, 10, 64, 10}, request, source);
    EXPECT_EQ(request.rows, 0);
    EXPECT_EQ(source.y, 0);
    whole.Forget(tall.texture);
    cache.Forget(tall.texture);
    host_->paint().Release(tall);
}

// A picture drawn at a new size every frame (a label that grows as it fades) is left to the
// renderer to scale once its size has changed twice in a row; held at one size, it is prepared
// again. Drawn at two sizes in one frame, each keeps its copy.
TEST_F(SdlRenderTest, TintCacheLeavesAGrowingPictureToTheRenderer) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    TintCache::Request request;
    request.tint = {255, 255, 255, 128};
    const auto copyAt = [&](int side) {
        request.width = side;
        request.height = side;
        return cache.Get(*picture, request);
    };
    EXPECT_NE(copyAt(80), nullptr);
    cache.EndFrame();
    EXPECT_NE(copyAt(84), nullptr);  // one new size: drawn at it from now on, maybe
    cache.EndFrame();
    for (int side = 88; side < 120; side += 4) {
        EXPECT_EQ(copyAt(side), nullptr) << side;
        cache.EndFrame();
    }
    EXPECT_EQ(copyAt(120), nullptr);
    cache.EndFrame();
    EXPECT_EQ(cache.preparations(), 2);
    SDL_Texture* still = copyAt(120);  // the size of the frame before
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(copyAt(120), still);
    EXPECT_EQ(cache.preparations(), 3);

    cache.EndFrame();
    SDL_Texture* small = copyAt(70);
    SDL_Texture* large = copyAt(90);
    cache.EndFrame();
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(copyAt(70), small);
        EXPECT_EQ(copyAt(90), large);
        cache.EndFrame();
    }
}

// A picture that grows a few pixels at a time (a bar filling up) is made again into a texture
// with room to grow on, so that it makes one now and then rather than one at each size, each
// copy the pixels a fresh one has; one that jumps to a new size (a window growing into place)
// takes a texture of just its size.
TEST_F(SdlRenderTest, TintCacheGrowsAFillingPictureIntoTexturesWithRoom) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    struct Kind {
        const char* name;
        bool over;
    };
    for (const Kind kind : {Kind{"blended", false}, Kind{"over a background", true}}) {
        SCOPED_TRACE(kind.name);
        TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        TintCache::Request request;
        request.tint = {200, 100, 50, 230};
        request.height = 30;
        request.over = kind.over;
        request.background = {20, 40, 60, 255};
        constexpr int kFirst = 40;
        constexpr int kLast = 120;
        for (int width = kFirst; width <= kLast; ++width) {
            request.width = width;
            for (int frame = 0; frame < 2; ++frame) {  // held, as a filling bar's pixel is
                SDL_Texture* copy = cache.Get(*picture, request);
                ASSERT_NE(copy, nullptr) << width;
                TintCache fresh(host_->renderer(), SDL_PIXELFORMAT_RGB888);
                const std::vector<Uint32> made = TexturePixels(copy, 0, request.height, width);
                ASSERT_EQ(made.size(), std::size_t{30} * static_cast<std::size_t>(width));
                ASSERT_EQ(made,
                          TexturePixels(fresh.Get(*picture, request), 0, request.height, width))
                    << width;
                cache.EndFrame();
            }
        }
        // Half again as wide each time: 40, then 61, 93 and 141 pixels.
        EXPECT_LE(cache.texturesMade(), 4);
        EXPECT_EQ(cache.size(), 1u);

        TintCache jumps(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        request.width = 64;
        ASSERT_NE(jumps.Get(*picture, request), nullptr);
        jumps.EndFrame();
        request.width = 200;
        ASSERT_NE(jumps.Get(*picture, request), nullptr);
        EXPECT_EQ(jumps.bytes(), std::size_t{(64 + 200) * 30 * 4});
    }
}

// A picture drawn a pixel wider and narrower by turns (rounding as it moves) comes to keep a copy
// at each width rather than tinting one again at each turn.
TEST_F(SdlRenderTest, TintCacheKeepsACopyAtEachWidthOfAJitteringPicture) {
    const Picture* picture = host_->art().Get("halves.svg", 64, 64);
    ASSERT_NE(picture, nullptr);
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    TintCache::Request request;
    request.tint = {200, 100, 50, 230};
    request.height = 44;
    int settled = 0;
    for (int frame = 0; frame < 16; ++frame) {
        request.width = 125 + frame / 2 % 2;  // held two frames, as it moves
        ASSERT_NE(cache.Get(*picture, request), nullptr);
        cache.EndFrame();
        if (frame == 7) {
            settled = cache.preparations();
        }
    }
    EXPECT_EQ(cache.preparations(), settled);
    EXPECT_EQ(cache.size(), 2u);
}

// A new picture's copy (the next step of a filling bar, drawn from a picture of its own) takes
// the texture of another picture's copy it fits in well once that has gone a whole frame
// undrawn, with the pixels a fresh copy has; a copy drawn in the last frame may still be drawn
// in this one, and one of another kind or size keeps its texture.
TEST_F(SdlRenderTest, TintCacheGivesANewPictureTheTextureOfAnIdleCopy) {
    const Picture* first = host_->art().Get("halves.svg", 64, 64);
    const Picture* next = host_->art().Get("halves.svg", 80, 80);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(first->texture, next->texture);
    struct Case {
        const char* name;
        int framesBetween;  // frames ended after the first copy's, before the next is asked for
        int side;           // of the next copy
        bool over;          // the next copy laid over a background
        int texturesMade;
    };
    const Case cases[] = {
        {"undrawn for a frame", 2, 64, false, 1},     {"a little smaller", 2, 56, false, 1},
        {"drawn in the last frame", 1, 64, false, 2}, {"too large for it", 2, 80, false, 2},
        {"too small for it", 2, 40, false, 2},        {"of another kind", 2, 64, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        TintCache::Request request;
        request.tint = {200, 100, 50, 230};
        request.width = request.height = 64;
        request.background = {20, 40, 60, 255};
        ASSERT_NE(cache.Get(*first, request), nullptr);
        for (int frame = 0; frame < c.framesBetween; ++frame) {
            cache.EndFrame();
        }
        request.width = request.height = c.side;
        request.over = c.over;
        SDL_Texture* copy = cache.Get(*next, request);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(cache.texturesMade(), c.texturesMade);
        TintCache fresh(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        const std::vector<Uint32> made = TexturePixels(copy, 0, c.side, c.side);
        ASSERT_EQ(made.size(), static_cast<std::size_t>(c.side * c.side));
        EXPECT_EQ(made, TexturePixels(fresh.Get(*next, request), 0, c.side, c.side));
    }
}

// The copies of a picture that goes (art let go, a label's old text) keep their textures for the
// picture that comes in its place; when there is no room for all that are given back, the
// latest stay.
TEST_F(SdlRenderTest, TintCacheKeepsTheTexturesOfAPictureThatGoes) {
    const Picture* gone = host_->art().Get("halves.svg", 64, 64);
    const Picture* next = host_->art().Get("halves.svg", 80, 80);
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(next, nullptr);
    TintCache::Request blended;
    blended.tint = {200, 100, 50, 230};
    blended.width = 400;
    blended.height = static_cast<int>(TintCache::kSpareBytes / 2 / 4 / 400);  // half the room
    TintCache::Request over = blended;
    over.over = true;
    TintCache::Request small = blended;
    small.width = small.height = 64;
    {
        TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(cache.Get(*gone, over), nullptr);
        ASSERT_NE(cache.Get(*gone, small), nullptr);
        cache.Forget(gone->texture);
        EXPECT_EQ(cache.size(), 0u);
        ASSERT_NE(cache.Get(*next, over), nullptr);
        ASSERT_NE(cache.Get(*next, small), nullptr);
        EXPECT_EQ(cache.texturesMade(), 2);
    }
    // Given back in turn as each goes a second undrawn: the over copy first, then the large
    // blended one, then the small one, for which the first makes room.
    TintCache cache(host_->renderer(), SDL_PIXELFORMAT_RGB888);
    for (std::int64_t frame = 0; frame <= TintCache::kIdleFrames + 12; ++frame) {
        const std::pair<const TintCache::Request*, std::int64_t> drawn[] = {
            {&over, 1}, {&blended, 6}, {&small, 12}};
        for (const auto& [request, frames] : drawn) {
            if (frame < frames) {
                ASSERT_NE(cache.Get(*gone, *request), nullptr);
            }
        }
        cache.EndFrame();
    }
    ASSERT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.texturesMade(), 3);
    ASSERT_NE(cache.Get(*next, small), nullptr);
    ASSERT_NE(cache.Get(*next, blended), nullptr);
    EXPECT_EQ(cache.texturesMade(), 3);
    ASSERT_NE(cache.Get(*next, over), nullptr);
    EXPECT_EQ(cache.texturesMade(), 4);
}

TEST_F(SdlRenderTest, FirstPresentedFrameIsLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        host_->StepFrame(1.0 / 60.0);
    }
    int lines = 0;
    for (const std::string& line : engine_.log().lines()) {
        if (line.starts_with("first frame presented after ")) {
            ++lines;
            EXPECT_TRUE(line.ends_with(" ms")) << line;
        }
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(SdlRenderTest, MissingArtDrawsNothingAndIsLoggedOnce) {
    AddSprite("nowhere.svg", {2.0f, 2.0f});
    EXPECT_EQ(LitPixels(Frame()), 0);
    EXPECT_EQ(LitPixels(Frame()), 0);
    int mentions = 0;
    for (const std::string& line : engine_.log().lines()) {
        mentions += line.find("nowhere.svg") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mentions, 1);
}

TEST_F(SdlRenderTest, ImagesDrawPlainAndFilled) {
    Canvas& canvas = AddCanvas();
    Image& plain = Place(canvas, "Plain", {0.0f, 0.5f}, {1.0f, 1.0f}).AddComponent<Image>();
    plain.SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    Image& bar = Place(canvas, "Bar", {0.0f, 0.0f}, {1.0f, 0.5f})
                     .AddComponent<Image>(Sprite{"white.svg", {100.0f, 100.0f}});
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.5f);
    const auto pixels = Frame();
    EXPECT_EQ(At(pixels, 300, 50), (Pixel{255, 0, 0}));
    ExpectGrey(At(pixels, 100, 150), 255);
    ExpectGrey(At(pixels, 300, 150), 0);  // past the fill
}

// A PNG made in memory: red on the left half, blue on the right.
std::string HalvesPng() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect left{0, 0, 4, 4};
    const SDL_Rect right{4, 0, 4, 4};
    SDL_FillRect(surface, &left, SDL_MapRGB(surface->format, 255, 0, 0));
    SDL_FillRect(surface, &right, SDL_MapRGB(surface->format, 0, 0, 255));
    std::string bytes(4096, '\0');
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = IMG_SavePNG_RW(surface, stream, 0) == 0;
    bytes.resize(saved ? static_cast<std::size_t>(SDL_RWtell(stream)) : 0);
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return bytes;
}

// Downloaded pictures drawn by their store key: a raster one scaled to the image, an SVG one
// rasterised at its size.
TEST_F(SdlRenderTest, ImagesDrawPicturesFromTheStore) {
    struct Case {
        const char* name;
        std::string bytes;
        Pixel left;
        Pixel right;
    };
    const std::string png = HalvesPng();
    ASSERT_FALSE(png.empty()) << IMG_GetError();
    const std::vector<Case> cases{{"png", png, {255, 0, 0}, {0, 0, 255}},
                                  {"svg", kHalvesSvg, {255, 255, 255}, {0, 0, 0}}};
    Canvas& canvas = AddCanvas();
    Image& image = Place(canvas, "Picture", {0.25f, 0.0f}, {0.75f, 1.0f}).AddComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = engine_.pictures().Add(c.bytes);
        image.SetSprite({key, {100.0f, 100.0f}});
        const auto pixels = Frame();
        for (const int y : {5, kHeight / 2, kHeight - 5}) {
            const Pixel left = At(pixels, 120, y);
            const Pixel right = At(pixels, 280, y);
            EXPECT_NEAR(left.r, c.left.r, kTolerance);
            EXPECT_NEAR(left.b, c.left.b, kTolerance);
            EXPECT_NEAR(right.r, c.right.r, kTolerance);
            EXPECT_NEAR(right.b, c.right.b, kTolerance);
        }
        ExpectGrey(At(pixels, 50, kHeight / 2), 0);  // outside the image
        ExpectGrey(At(pixels, 350, kHeight / 2), 0);
    }
}

// Bytes that are no picture, and a picture the store has let go: nothing drawn, one line each.
TEST_F(SdlRenderTest, AnUnusablePictureDrawsNothingAndIsLoggedOnce) {
    Canvas& canvas = AddCanvas();
    Image& image = Place(canvas, "Picture", {0.0f, 0.0f}, {1.0f, 1.0f}).AddComponent<Image>();
    const std::string bad = engine_.pictures().Add("<html>not a picture</html>");
    const std::string dropped = engine_.pictures().Add(HalvesPng());
    image.SetSprite({dropped, {100.0f, 100.0f}});
    EXPECT_GT(LitPixels(Frame()), 0);
    engine_.pictures().Release(dropped);
    for (const std::string& key : {bad, dropped}) {
        SCOPED_TRACE(key);
        image.SetSprite({key, {100.0f, 100.0f}});
        EXPECT_EQ(LitPixels(Frame()), 0);
        EXPECT_EQ(LitPixels(Frame()), 0);
        int mentions = 0;
        for (const std::string& line : engine_.log().lines()) {
            mentions += line.ends_with(key) || line.find(key + ":") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(mentions, 1);
    }
}

// The window host decodes a download whole as it arrives: a picture whose structure is sound but
// whose pixels are damaged is refused then, never drawn as nothing later.
TEST_F(SdlRenderTest, PicturesAreDecodedWholeWhenTheyArrive) {
    const std::string png = HalvesPng();
    ASSERT_FALSE(png.empty()) << IMG_GetError();
    std::string error;
    const auto decoded = engine_.pictures().Decode(png, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->rgba.size(), static_cast<std::size_t>(decoded->width) * decoded->height * 4);
    const auto svg = engine_.pictures().Decode(kHalvesSvg, error);
    ASSERT_NE(svg, nullptr) << error;
    EXPECT_EQ(svg->width, 100) << "an SVG is made at the size its header gives";

    // Damage the compressed pixels, keeping every chunk length: only decoding finds it.
    std::string damaged = png;
    const std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = data + 6; i < data + 14; ++i) {
        damaged[i] = static_cast<char>(~damaged[i]);
    }
    error.clear();
    EXPECT_EQ(engine_.pictures().Decode(damaged, error), nullptr);
    EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
}

TEST_F(SdlRenderTest, LabelsDrawLatinAndCyrillicGlyphs) {
    Canvas& canvas = AddCanvas();
    Label& label = Place(canvas, "Title", {0.0f, 0.0f}, {1.0f, 1.0f}).AddComponent<Label>();
    label.SetFontSize(150.0f);
    label.SetAlignment(TextAnchor::MiddleCenter);
    for (const char* text : {"Greyhide", "Веллор"}) {
        SCOPED_TRACE(text);
        label.SetText(text);
        EXPECT_GT(LitPixels(Frame()), 150);
    }
    label.SetColor(Color::Black());
    EXPECT_EQ(LitPixels(Frame()), 0);
}

TEST_F(SdlRenderTest, CyrillicHasGlyphsOfItsOwnNotMissingBoxes) {
    FontLibrary& fonts = host_->fonts();
    ASSERT_TRUE(fonts.ok());
    const std::string russian = "Веллор";
    for (std::size_t pos = 0; pos < russian.size();) {
        const std::uint32_t code = NextCodePoint(russian, pos);
        EXPECT_TRUE(fonts.Provides(false, false, code)) << code;
        EXPECT_TRUE(fonts.Provides(true, true, code)) << code;
    }
    EXPECT_FALSE(fonts.Provides(false, false, 0xFFFF));

    FontTextMetrics metrics(fonts);
    TextRasterizer rasterizer(fonts, metrics);
    SDL_Surface* text = rasterizer.RenderLine(russian, false, false, 32);
    SDL_Surface* boxes =
        rasterizer.RenderLine("\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF", false, false, 32);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(boxes, nullptr);
    const auto alphaAt = [](SDL_Surface* s, int x, int y) {
        if (x >= s->w || y >= s->h) {
            return 0u;
        }
        return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24;
    };
    int inked = 0;
    int different = 0;
    for (int y = 0; y < text->h; ++y) {
        for (int x = 0; x < text->w; ++x) {
            const unsigned alpha = alphaAt(text, x, y);
            inked += alpha > 128 ? 1 : 0;
            different += (alpha > 128) != (alphaAt(boxes, x, y) > 128) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_GT(different, inked / 4);
    SDL_FreeSurface(text);
    SDL_FreeSurface(boxes);
}

// One font serves a face at every size, resized as asked: text drawn at sizes in turn must be
// the text a library that only ever drew that size draws, with the same widths and line skip.
TEST_F(SdlRenderTest, TextDrawnAtSizesInTurnIsWhatEachSizeDrawsAlone) {
    FontLibrary& shared = host_->fonts();
    ASSERT_TRUE(shared.ok());
    FontTextMetrics sharedMetrics(shared);
    TextRasterizer sharedRasterizer(shared, sharedMetrics);
    struct Case {
        const char* text;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"Gjpqy ÅÉÎ level 12", false, false},
        {"Gjpqy ÅÉÎ level 12", true, true},
        {"ゲームは設定を保存します。", false, false},
        {"اللعبة غير موجهة للأطفال", false, false},
    };
    const int sizes[] = {32, 12, 57, 32, 12, 57};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const int pixels : sizes) {
            SCOPED_TRACE(pixels);
            FontLibrary alone;
            FontTextMetrics aloneMetrics(alone);
            TextRasterizer aloneRasterizer(alone, aloneMetrics);
            SDL_Surface* expected = aloneRasterizer.RenderLine(c.text, c.bold, c.italic, pixels);
            SDL_Surface* drawn = sharedRasterizer.RenderLine(c.text, c.bold, c.italic, pixels);
            ASSERT_NE(expected, nullptr);
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(sharedMetrics.PixelWidth(c.text, c.bold, c.italic, pixels),
                      aloneMetrics.PixelWidth(c.text, c.bold, c.italic, pixels));
            EXPECT_EQ(TTF_FontLineSkip(shared.PrimaryFont(c.bold, c.italic, pixels)),
                      TTF_FontLineSkip(alone.PrimaryFont(c.bold, c.italic, pixels)));
            ASSERT_EQ(drawn->w, expected->w);
            ASSERT_EQ(drawn->h, expected->h);
            EXPECT_EQ(RowsDiffering(*drawn, *expected, 0), 0);
            SDL_FreeSurface(drawn);
            SDL_FreeSurface(expected);
        }
    }
}

// A long text made only in the rows a scroll view shows has there the pixels of the whole
// text's picture, in every script, wherever the rows begin and end.
TEST_F(SdlRenderTest, TextMadeInRowsHasTheWholeTextsPixelsThere) {
    FontLibrary& fonts = host_->fonts();
    ASSERT_TRUE(fonts.ok());
    FontTextMetrics metrics(fonts);
    metrics.SetPixelsPerUnit(1.3f);
    TextRasterizer rasterizer(fonts, metrics);
    const char* const texts[] = {
        "<b>Your data</b>\nThe game keeps your progress on this device and sends nothing else. "
        "Gjpqy descenders and ÅÉÎ accents sit near the next line.",
        "Игра хранит ваш прогресс на этом устройстве и больше ничего не отправляет никому.",
        "ゲームは設定をお使いの端末に保存します。進行状況、解放したヒーロー、サウンドの設定。",
        "اللعبة غير موجهة للأطفال دون سن 13 عامًا، ولا تجمع منهم أي شيء عن علم أبدًا.",
    };
    struct Case {
        float top;
        float bottom;
    };
    const Case cases[] = {{-50.0f, 40.0f}, {3.0f, 4.0f},    {17.4f, 63.6f},
                          {31.0f, 95.0f},  {55.5f, 400.0f}, {-10.0f, 2000.0f}};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextLayoutOptions options;
        options.style.size = 19.0f;
        options.width = 160.0f;
        const TextLayout layout = LayOutText(text, options, metrics);
        ASSERT_GT(layout.lines.size(), 3u);
        std::vector<Vector2> tops;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            tops.push_back({2.7f, 3.6f + static_cast<float>(i) * layout.lineAdvance * 1.3f});
        }
        const TextRasterizer::Glyphs whole = rasterizer.Render(layout, tops, options.style.size);
        ASSERT_NE(whole.surface, nullptr);
        for (const Case& rows : cases) {
            SCOPED_TRACE(::testing::Message() << rows.top << " to " << rows.bottom);
            const TextRasterizer::Glyphs part =
                rasterizer.Render(layout, tops, options.style.size, {{rows.top, rows.bottom}});
            ASSERT_NE(part.surface, nullptr);
            const int first = part.firstRow;
            EXPECT_EQ(part.offset.x, whole.offset.x);
            EXPECT_EQ(part.offset.y, whole.offset.y);
            EXPECT_EQ(first, std::max(0, static_cast<int>(std::floor(rows.top - whole.offset.y))));
            EXPECT_EQ(part.surface->w, whole.surface->w);
            EXPECT_EQ(part.surface->h,
                      std::min(whole.surface->h,
                               static_cast<int>(std::ceil(rows.bottom - whole.offset.y))) -
                          first);
            EXPECT_EQ(RowsDiffering(*part.surface, *whole.surface, first), 0);
            SDL_FreeSurface(part.surface);
        }
        EXPECT_EQ(rasterizer.Render(layout, tops, options.style.size, {{-90.0f, -30.0f}}).surface,
                  nullptr);
        SDL_FreeSurface(whole.surface);
    }
}

// A text far taller than its clip is made in part: scrolling within what was made draws the
// same picture moved, scrolling past it makes the part it reaches, and either way the frame is
// the one a host that never saw the text before draws there.
TEST_F(SdlRenderTest, ALongClippedTextIsMadeInPartAndAgainWhenScrolledPastIt) {
    Canvas& canvas = AddCanvas();
    canvas.SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    Object& view = Place(canvas, "View", {0.1f, 0.3f}, {0.9f, 0.6f});
    view.AddComponent<RectMask>();
    Object& content = view.CreateChild("Content");
    RectTransform& rect = RectTransform::Of(content);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({0.0f, 900.0f});
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "Line " + std::to_string(i) + " of a long policy text\n";
    }
    Label& label = content.AddComponent<Label>(text);
    label.SetFontSize(20.0f);
    struct Step {
        float scrolled;
        bool makesAgain;
    };
    // Halves too: a part lands where the whole text's rows would, however its rows round.
    const Step steps[] = {{12.0f, false},  {30.5f, false},  {300.0f, true},
                          {310.5f, false}, {290.5f, false}, {0.0f, true}};
    Frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scrolled);
        rect.SetAnchoredPosition({0.0f, step.scrolled});
        const int before = host_->canvasPainter().labelRenders();
        const std::vector<Uint32> drawn = Frame();
        EXPECT_EQ(host_->canvasPainter().labelRenders() - before, step.makesAgain ? 1 : 0);
        host_.reset();
        host_.emplace(engine_, platform::test::OffscreenHostOptions(kWidth, kHeight));
        // A host's first frame of a text may differ from its later ones by rounding: the
        // second is compared.
        Frame();
        EXPECT_TRUE(Frame() == drawn);
        EXPECT_GT(LitPixels(drawn), 500);
    }
}

TEST_F(SdlRenderTest, LabelTextureIsRebuiltOnlyWhenItsTextChanges) {
    Canvas& canvas = AddCanvas();
    Label& label = Place(canvas, "Score", {0.0f, 0.0f}, {1.0f, 1.0f}).AddComponent<Label>("12");
    label.SetFontSize(100.0f);
    const CanvasPainter& painter = host_->canvasPainter();
    Frame();
    const int built = painter.labelRenders();
    Frame();
    label.SetColor(Color::Grey(0.5f));
    Frame();
    EXPECT_EQ(painter.labelRenders(), built);
    label.SetText("13");
    Frame();
    EXPECT_EQ(painter.labelRenders(), built + 1);
    label.SetBold(true);
    Frame();
    EXPECT_EQ(painter.labelRenders(), built + 2);
}

// A countdown's pop: the label's scale stretches its picture about the pivot; the text is not
// laid out or drawn again.
TEST_F(SdlRenderTest, ScaledLabelsStretchTheirPictureWithoutRebuildingIt) {
    Canvas& canvas = AddCanvas();
    Object& object = Place(canvas, "StartDelayTimer", {0.0f, 0.0f}, {1.0f, 1.0f});
    Label& label = object.AddComponent<Label>("3");
    label.SetFontSize(300.0f);
    label.SetAlignment(TextAnchor::MiddleCenter);
    const CanvasPainter& painter = host_->canvasPainter();
    const std::array<int, 4> plain = LitBounds(Frame());
    ASSERT_GE(plain[0], 0);
    const int built = painter.labelRenders();
    const auto width = [](const std::array<int, 4>& b) { return b[2] - b[0] + 1; };
    const auto height = [](const std::array<int, 4>& b) { return b[3] - b[1] + 1; };
    for (const float scale : {1.5f, 0.5f, 2.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        RectTransform::Of(object).SetLocalScale({scale, scale});
        const std::array<int, 4> drawn = LitBounds(Frame());
        EXPECT_EQ(painter.labelRenders(), built);
        EXPECT_NEAR(width(drawn), width(plain) * scale, 2.0f + width(plain) * scale * 0.05f);
        EXPECT_NEAR(height(drawn), height(plain) * scale, 2.0f + height(plain) * scale * 0.05f);
        // About the pivot, the middle of the window.
        EXPECT_NEAR((drawn[0] + drawn[2]) * 0.5f - kWidth / 2.0f,
                    ((plain[0] + plain[2]) * 0.5f - kWidth / 2.0f) * scale, 2.0f);
        EXPECT_NEAR((drawn[1] + drawn[3]) * 0.5f - kHeight / 2.0f,
                    ((plain[1] + plain[3]) * 0.5f - kHeight / 2.0f) * scale, 2.0f);
    }
}

TEST_F(SdlRenderTest, WrappedTextStaysInsideItsBox) {
    Canvas& canvas = AddCanvas();
    Label& label =
        Place(canvas, "Text", {0.25f, 0.0f}, {0.75f, 1.0f})
            .AddComponent<Label>("one two three four five six seven eight nine ten eleven twelve");
    label.SetFontSize(60.0f);
    const auto pixels = Frame();
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool lit = At(pixels, x, y) != Pixel{};
            (x < 100 || x >= 300 ? outside : inside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlRenderTest, ScreenshotCommandWritesAPngOfTheOutputSize) {
    AddSprite("white.svg", {2.0f, 2.0f});
    ScriptRunner runner(engine_, *host_, 60.0);
    RegisterSdlCommands(runner, *host_);
    std::filesystem::create_directory(content_ / "shots");
    const auto file = content_ / "shots" / "frame.png";
    std::istringstream script("frames 2\nscreenshot " + file.string() + "\nscreenshot\n");
    std::ostringstream out;
    const ScriptRunner::Result result = runner.Run(script, out);
    EXPECT_FALSE(result.ok);  // the last line has no file
    EXPECT_EQ(result.line, 3);
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, kWidth);
    EXPECT_EQ(shot->h, kHeight);
    SDL_FreeSurface(shot);
}

// What a screenshot may find at its path: it replaces a regular file and nothing else, and makes
// no directory.
struct ScreenshotTargetCase {
    const char* name;
    // Puts something at `file` (or leaves nothing); false when this machine cannot.
    std::function<bool(const std::filesystem::path& file)> make;
    const char* error;  // empty: the screenshot is written
};

void PrintTo(const ScreenshotTargetCase& target, std::ostream* out) {
    *out << target.name;
}

class ScreenshotTargetTest : public SdlRenderTest,
                             public ::testing::WithParamInterface<ScreenshotTargetCase> {};

TEST_P(ScreenshotTargetTest, WritesOnlyRegularFiles) {
    const ScreenshotTargetCase& target = GetParam();
    const std::filesystem::path dir = content_ / "shots";
    std::filesystem::create_directory(dir);
    const std::filesystem::path file = dir / "frame.png";
    if (!target.make(file)) {
        GTEST_SKIP() << "this machine cannot make " << target.name;
    }
    struct stat before {};
    const bool existed = lstat(file.c_str(), &before) == 0;
    ScriptRunner runner(engine_, *host_, 60.0);
    RegisterSdlCommands(runner, *host_);
    std::istringstream script("frames 1\nscreenshot " + file.string() + "\n");
    std::ostringstream out;
    const ScriptRunner::Result result = runner.Run(script, out);

    struct stat after {};
    const bool exists = lstat(file.c_str(), &after) == 0;
    if (*target.error == '\0') {
        EXPECT_TRUE(result.ok) << result.message;
        ASSERT_TRUE(exists);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        SDL_FreeSurface(shot);
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, 2);
        EXPECT_NE(result.message.find(target.error), std::string::npos) << result.message;
        EXPECT_EQ(exists, existed);
        if (existed && exists) {
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "replaced";
            EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        }
    }
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos)
                << entry.path();
        }
    }
}

const ScreenshotTargetCase kScreenshotTargets[] = {
    {"Absent", [](const std::filesystem::path&) { return true; }, ""},
    {"RegularFile",
     [](const std::filesystem::path& file) {
         std::ofstream(file) << "old";
         return true;
     },
     ""},
    {"DeviceNode",
     [](const std::filesystem::path& file) {
         // The null device's numbers, made here: nothing outside the test is touched.
         return mknod(file.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     "a device node"},
    {"Fifo", [](const std::filesystem::path& file) { return mkfifo(file.c_str(), 0600) == 0; },
     "a FIFO"},
    {"Socket",
     [](const std::filesystem::path& file) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (fd < 0 || file.string().size() >= sizeof address.sun_path) {
             return false;
         }
         std::strcpy(address.sun_path, file.c_str());
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
     },
     "a socket"},
    {"SymlinkToAFile",
     [](const std::filesystem::path& file) {
         std::ofstream(file.parent_path() / "elsewhere") << "kept";
         std::filesystem::create_symlink(file.parent_path() / "elsewhere", file);
         return true;
     },
     "a symbolic link"},
    {"DanglingSymlink",
     [](const std::filesystem::path& file) {
         std::filesystem::create_symlink(file.parent_path() / "nowhere", file);
         return true;
     },
     "a symbolic link"},
    {"Directory",
     [](const std::filesystem::path& file) {
         std::filesystem::create_directory(file);
         return true;
     },
     "a directory"},
    {"MissingParent",
     [](const std::filesystem::path& file) {
         std::filesystem::remove(file.parent_path());
         return true;
     },
     "no such directory"},
};

INSTANTIATE_TEST_SUITE_P(Targets, ScreenshotTargetTest, ::testing::ValuesIn(kScreenshotTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the pause notices it is given.
class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
    std::vector<bool> notices;
};

TEST_F(SdlRenderTest, WindowAndKeyEventsReachTheDevice) {
    auto& recorder = engine_.CreateObject("Recorder").AddComponent<PauseRecorder>();
    const auto push = [](Uint32 type, auto fill) {
        SDL_Event event{};
        event.type = type;
        fill(event);
        SDL_PushEvent(&event);
    };
    const auto window = [&](SDL_WindowEventID id) {
        push(SDL_WINDOWEVENT, [id](SDL_Event& e) { e.window.event = id; });
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);  // still paused: no second notice
    window(SDL_WINDOWEVENT_RESTORED);
    push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
    host_->PumpEvents();
    EXPECT_EQ(recorder.notices, (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine_.device().backKeyPressed());
    EXPECT_FALSE(engine_.device().quitRequested());
    push(SDL_QUIT, [](SDL_Event&) {});
    host_->PumpEvents();
    EXPECT_TRUE(engine_.device().quitRequested());
}

TEST_F(SdlRenderTest, MousePressClicksTheButtonUnderIt) {
    Canvas& canvas = AddCanvas();
    Object& object = Place(canvas, "Play", {0.5f, 0.0f}, {1.0f, 1.0f});
    object.AddComponent<Image>();
    int clicks = 0;
    object.AddComponent<Button>().onClick().AddListener([&clicks] { ++clicks; });
    host_->StepFrame(1.0 / 60.0);
    const auto click = [](int x) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = kHeight / 2;
            SDL_PushEvent(&event);
        }
    };
    click(kWidth / 4);  // left of the button
    host_->PumpEvents();
    EXPECT_EQ(clicks, 0);
    click(kWidth * 3 / 4);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 1);
}

// What the interactive loop runs: a frame that would look like the one on screen is neither
// painted nor presented, and every visible change (or a window that lost its pixels) paints.
TEST_F(SdlRenderTest, OnlyFramesThatLookDifferentArePainted) {
    SpriteRenderer& sprite = AddSprite("white.svg", {2.0f, 2.0f});
    Canvas& canvas = AddCanvas();
    Object& labelObject = Place(canvas, "Score", {0.0f, 0.0f}, {0.5f, 0.5f});
    Label& label = labelObject.AddComponent<Label>("12");
    label.SetFontSize(60.0f);
    const auto exposed = [] {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the sprite moves",
         [&] {
             Transform::Of(sprite.gameObject()).SetPosition({1.0f, 0.0f});
         }},
        {"the sprite fades", [&] { sprite.SetColor(Color::White().WithAlpha(0.5f)); }},
        {"the label's text", [&] { label.SetText("13"); }},
        {"the label's colour", [&] { label.SetColor(Color::Grey(0.5f)); }},
        {"the label hides", [&] { labelObject.SetActive(false); }},
        {"the window is exposed", exposed},
    };
    const double frame = 1.0 / 60.0;
    EXPECT_TRUE(host_->StepFrameIfChanged(frame));
    EXPECT_FALSE(host_->StepFrameIfChanged(frame));
    const std::vector<Uint32> before = Frame();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_TRUE(host_->StepFrameIfChanged(frame));
        EXPECT_FALSE(host_->StepFrameIfChanged(frame));
    }
    EXPECT_NE(Frame(), before);
    host_->ResetFrameTimes();
    host_->StepFrameIfChanged(frame);
    host_->StepFrame(frame);
    EXPECT_EQ(host_->frameTimes().frames, 2);
    EXPECT_EQ(host_->frameTimes().painted, 1);  // a script's frame is painted regardless
}

// A clip that no drawing follows changes nothing; a picture rebuilt in place changes the frame.
TEST_F(SdlRenderTest, DrawListsCompareByWhatTheyWouldPaint) {
    const Picture picture{nullptr, nullptr, 4, 4, true, {255, 0, 0, 255}};
    const SDL_Rect clip{0, 0, 10, 10};
    const auto record = [&](auto&& steps) {
        DrawList list;
        list.Begin(kWidth, kHeight);
        steps(list);
        return list;
    };
    const DrawList plain = record([&](DrawList& list) {
        list.Draw(picture, Color::White(), {0, 0, 4, 4}, {1, 1, 4, 4});
    });
    const DrawList clipped = record([&](DrawList& list) {
        list.SetClip(&clip);
        list.SetClip(nullptr);
        list.Draw(picture, Color::White(), {0, 0, 4, 4}, {1, 1, 4, 4});
        list.SetClip(&clip);
        list.SetClip(nullptr);
    });
    EXPECT_TRUE(plain.SameAs(clipped));
    const std::vector<std::pair<const char*, DrawList>> different = {
        {"moved", record([&](DrawList& l) {
             l.Draw(picture, Color::White(), {0, 0, 4, 4}, {2, 1, 4, 4});
         })},
        {"tinted", record([&](DrawList& l) {
             l.Draw(picture, Color::Black(), {0, 0, 4, 4}, {1, 1, 4, 4});
         })},
        {"mirrored", record([&](DrawList& l) {
             l.Draw(picture, Color::White(), {0, 0, 4, 4}, {1, 1, 4, 4}, true);
         })},
        {"clipped", record([&](DrawList& l) {
             l.SetClip(&clip);
             l.Draw(picture, Color::White(), {0, 0, 4, 4}, {1, 1, 4, 4});
         })},
        {"rebuilt", record([&](DrawList& l) {
             l.Draw(picture, Color::White(), {0, 0, 4, 4}, {1, 1, 4, 4});
             l.SetBuilds(1);
         })},
    };
    for (const auto& [what, list] : different) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(plain.SameAs(list));
    }
}

TEST_F(SdlRenderTest, FrameCapFollowsTheSettingElseTheDisplay) {
    const double display = host_->DisplayRefreshRate();
    EXPECT_GT(display, 0.0);
    const std::vector<std::pair<const char*, double>> cases = {
        {"0", display}, {"144", 144.0}, {"30", 30.0}, {"-5", display}, {"100000", display},
    };
    for (const auto& [setting, expected] : cases) {
        SCOPED_TRACE(setting);
        engine_.appSettings().Set("window.maxFps", setting);
        EXPECT_DOUBLE_EQ(host_->FrameCap(), expected);
    }
}

// A screen's pictures are rasterised while it loads, the hidden windows' on a thread while it
// plays, and kept while it lasts: a window shown late draws from the cache at the size it was
// warmed at, and one shown before its thread is done draws all the same.
TEST_F(SdlRenderTest, LoadingAScreenWarmsEveryPictureItCanShow) {
    engine_.screens().Register("Warm", 0, [](Engine& engine) {
        Object& canvasObject = engine.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        Object& window = Place(canvas, "WinWindow", {0.25f, 0.25f}, {0.75f, 0.75f});
        window.AddComponent<Image>(Sprite{"top_half.svg", {1.0f, 1.0f}});
        window.SetActive(false);
        Object& field = engine.CreateObject("Field");
        Transform::Of(field);
        field.AddComponent<SpriteRenderer>(Sprite{"halves.svg", {2.0f, 2.0f}});
        field.SetActive(false);
    });
    ASSERT_TRUE(engine_.LoadScreen("Warm"));
    host_->StepFrame(1.0 / 60.0);
    ArtCache& art = host_->art();
    art.FinishLater();
    EXPECT_FALSE(art.makingLater());
    EXPECT_EQ(art.keptCount(), 2u);
    EXPECT_EQ(art.size(), 2u);
    for (int frame = 0; frame < 700; ++frame) {
        art.EndFrame();
    }
    EXPECT_EQ(art.size(), 2u) << "kept however long undrawn";
    for (const char* name : {"WinWindow", "Field"}) {
        engine_.FindIncludingInactive(name)->SetActive(true);
    }
    const std::vector<Uint32> shown = Frame();
    EXPECT_GT(LitPixels(shown), 0);
    EXPECT_EQ(art.size(), 2u) << "drawn at the size warmed";
    engine_.screens().Register("Plain", 1, [](Engine& engine) {
        Object& field = engine.CreateObject("Field");
        Transform::Of(field);
        field.AddComponent<SpriteRenderer>(Sprite{"white.svg", {2.0f, 2.0f}});
    });
    ASSERT_TRUE(engine_.LoadScreen("Plain"));
    host_->StepFrame(1.0 / 60.0);
    // Its art is made on a thread while frames go on; on a busy machine one frame is not enough.
    art.FinishSoon();
    EXPECT_EQ(art.keptCount(), 1u) << "the next screen keeps only its own";
    EXPECT_EQ(art.size(), 1u) << "the last one's pictures go with the next frames, long before "
                                 "they would have gone undrawn";

    // Shown at once, before the thread may be done: drawn the same, made once.
    ASSERT_TRUE(engine_.LoadScreen("Warm"));
    for (const char* name : {"WinWindow", "Field"}) {
        engine_.FindIncludingInactive(name)->SetActive(true);
    }
    EXPECT_EQ(Frame(), shown);
    art.FinishLater();
    EXPECT_EQ(Frame(), shown);
    EXPECT_EQ(art.keptCount(), 2u);
}

// Copies are often hidden as soon as they are made (a window kept for later): before the first
// frame only the art of what shows is made, the hidden copy's once that frame is up.
TEST_F(SdlRenderTest, ACopyHiddenAsItIsMadeHasItsArtMadeAfterTheFirstFrame) {
    const auto spriteTemplate = [](const char* name, const char* art) {
        return Template{name, [art](Object& root) {
                            Transform::Of(root);
                            root.AddComponent<SpriteRenderer>(Sprite{art, {2.0f, 2.0f}});
                        }};
    };
    engine_.Instantiate(spriteTemplate("Shown", "white.svg"));
    Object& hidden = engine_.Instantiate(spriteTemplate("Hidden", "halves.svg"));
    hidden.SetActive(false);
    ArtCache& art = host_->art();
    EXPECT_GT(LitPixels(Frame()), 0);
    EXPECT_EQ(art.size(), 1u) << "only the shown copy's picture before the first frame";
    EXPECT_FALSE(art.makingLater());

    host_->StepFrame(1.0 / 60.0);
    art.FinishLater();
    EXPECT_EQ(art.size(), 2u) << "the hidden copy's made once a frame is up";
    hidden.SetActive(true);
    const std::vector<Uint32> both = Frame();
    EXPECT_EQ(art.size(), 2u) << "drawn at the size warmed";
    EXPECT_GT(LitPixels(both), 0);
}

// A screen loaded once frames are shown has its art made on threads while the last picture
// stays up: those frames run the game but paint nothing, none waits past its share, and then
// the screen draws as it would with its art made at once.
TEST_F(SdlRenderTest, AScreenLoadedInPlayKeepsTheLastPictureUpWhileItsArtIsMade) {
    engine_.screens().Register("Before", 0, [](Engine& engine) {
        Object& field = engine.CreateObject("Field");
        Transform::Of(field);
        field.AddComponent<SpriteRenderer>(Sprite{"white.svg", {2.0f, 2.0f}});
    });
    engine_.screens().Register("After", 1, [](Engine& engine) {
        Object& field = engine.CreateObject("Field");
        Transform::Of(field);
        field.AddComponent<SpriteRenderer>(Sprite{"halves.svg", {6.0f, 6.0f}});
        Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
        Place(canvas, "Panel", {0.1f, 0.1f}, {0.6f, 0.5f})
            .AddComponent<Image>(Sprite{"top_half.svg", {1.0f, 1.0f}});
    });
    const auto shown = [this] {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(host_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        return pixels;
    };
    ASSERT_TRUE(engine_.LoadScreen("Before"));
    host_->StepFrame(1.0 / 60.0);
    const std::vector<Uint32> before = shown();
    ASSERT_GT(LitPixels(before), 0);

    ASSERT_TRUE(engine_.LoadScreen("After"));
    const int framesAtLoad = engine_.clock().frameCount();
    host_->ResetFrameTimes();
    int frames = 0;
    for (; host_->frameTimes().painted == 0 && frames < 600; ++frames) {
        host_->StepFrame(1.0 / 60.0);
        if (host_->frameTimes().painted == 0) {
            EXPECT_EQ(shown(), before) << "frame " << frames;
        }
    }
    EXPECT_GE(frames, 2) << "the art is taken in by a frame of its own, drawn by the next";
    EXPECT_EQ(engine_.clock().frameCount(), framesAtLoad + frames) << "the game ran on meanwhile";
    EXPECT_FALSE(host_->art().makingSoon());
    const std::vector<Uint32> after = shown();
    EXPECT_NE(after, before);
    EXPECT_EQ(Frame(), after) << "drawn as with its art made at once";
}

// The game's own screens through the SDL host, offscreen with the software renderer, past the
// first level's lesson and with no cross-promotion service to reach.
class GameScreens : public ::testing::Test {
protected:
    static constexpr int kGameWidth = 960;
    static constexpr int kGameHeight = 540;

    GameScreens() : engine_(::QuietOptions()), host_(engine_, Options()) {
        engine_.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        engine_.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        RegisterGame(engine_);
        Variables::CurrentLevel = 3;
    }

    std::vector<Uint32> Read() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kGameWidth * kGameHeight));
        SDL_RenderReadPixels(host_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kGameWidth * 4);
        return pixels;
    }

    Engine engine_;
    SdlHost host_;

private:
    static SdlHostOptions Options() {
        platform::test::UseOffscreenDrivers();  // before the host starts SDL
        return platform::test::OffscreenHostOptions(kGameWidth, kGameHeight);
    }
};

using SdlCullingTest = GameScreens;
using SdlCanvasTest = GameScreens;

// Leaving out what cannot show changes no pixel: each screen of the game drawn as the host
// draws it, then its recorded frame replayed whole, nothing left out.
TEST_F(SdlCullingTest, FramesLookTheSameWithAndWithoutWhatIsLeftOut) {
    for (const char* screen : {"StartScreen", "Levels", "Choose", "Game"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(engine_.LoadScreen(screen));
        for (int frame = 0; frame < 300; ++frame) {  // past the play screen's countdown
            host_.StepFrame(1.0 / 60.0);
        }
        host_.Draw();
        const std::vector<Uint32> culled = Read();
        host_.shownFrame().ReplayAll(host_.paint(), Color::Black());
        // Copies laid over the clear round a step apart from blended ones.
        EXPECT_EQ(platform::test::CompareChannels(culled, Read(), 2).beyond, 0);
    }
}

// Frame after frame of a level the built-in player plays, the canvas kept from the frame before,
// its clear left where it still lies, draws just what the same frame draws cleared whole.
TEST_F(SdlCanvasTest, AKeptCanvasDrawsWhatAWholeClearDraws) {
    ASSERT_TRUE(engine_.LoadScreen("Game"));
    AutoPlayer player(engine_, AutoPlayer::Settings::From(engine_.appSettings()));
    int compared = 0;
    for (int frame = 0; frame < 900; ++frame) {  // the countdown, then a dozen seconds of play
        player.Step(1.0f / 60.0f);
        host_.StepFrame(1.0 / 60.0);
        if (frame % 5 != 0) {
            continue;
        }
        const std::vector<Uint32> kept = Read();
        host_.paint().ForgetCanvas();
        host_.shownFrame().Replay(host_.paint(), Color::Black());
        // After a change of the field's grey the frame blends copies that the replay, over a
        // clear it has seen, lays over it: they round up to three steps apart.
        ASSERT_EQ(platform::test::CompareChannels(kept, Read(), 3).beyond, 0) << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(compared, 180);
}

}  // namespace

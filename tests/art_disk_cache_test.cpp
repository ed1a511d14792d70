// Rasterised art kept on disk: read back as it was made, never used for another source, size
// or a damaged file, and made again (and stored again) whenever the file cannot be trusted.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/log.h"
#include "platform/core/picture_store.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/art_disk_cache.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/pixel_rows.h"

namespace {

using namespace platform;

// Rounded corners and a soft edge: pixels of every opacity, so a bad copy would show.
const char* const kBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
    R"(<rect x="4" y="4" width="92" height="52" rx="18" fill="#3080e0" stroke="#102040" )"
    R"(stroke-width="5" opacity="0.8"/><circle cx="30" cy="30" r="12" fill="#ffcc00"/></svg>)";
const char* const kOtherSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
    R"(<circle cx="50" cy="30" r="25" fill="#e03030"/></svg>)";

std::vector<Uint32> PixelsOf(const SDL_Surface& surface) {
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface.h; ++y) {
        const Uint32* row = RowsOf(surface).Row(y);
        pixels.insert(pixels.end(), row, row + surface.w);
    }
    return pixels;
}

class ArtDiskCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::UseOffscreenDrivers(); }

    ArtDiskCacheTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("greyhide_art_disk_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(dir_ / "art");
        std::ofstream(dir_ / "art" / "badge.svg") << kBadgeSvg;
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    }
    ~ArtDiskCacheTest() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(canvas_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path CacheDir() const { return dir_ / "cache"; }

    // The badge as a fresh art cache over the disk cache draws it: its picture's pixels, and how
    // many files the disk holds afterwards.
    std::vector<Uint32> Drawn(int width, int height) {
        PaintTarget paint(renderer_, SDL_PIXELFORMAT_RGB888, true, canvas_);
        ArtCache art(paint, dir_ / "art", store_, CacheDir());
        const Picture* picture = art.Get("badge.svg", width, height);
        if (picture == nullptr || picture->pixels == nullptr) {
            ADD_FAILURE() << "no picture";
            return {};
        }
        return PixelsOf(*picture->pixels);
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(CacheDir(), error)) {
            files.push_back(entry.path());
        }
        return files;
    }
    // Overwrites the bytes of `file` from `offset` on (from the end when negative) with `bytes`.
    static void Damage(const std::filesystem::path& file, std::streamoff offset,
                       const std::string& bytes) {
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(offset, offset < 0 ? std::ios::end : std::ios::beg);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir_;
    LogSink log_;
    PictureStore store_{log_};
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(ArtDiskCacheTest, ReadsBackWhatWasStoredForTheSameSourceAndSizeOnly) {
    const ArtDiskCache disk(CacheDir());
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 33, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < made->h; ++y) {
        for (int x = 0; x < made->w; ++x) {
            RowsOf(*made).Row(y)[x] = static_cast<Uint32>(x * 7919 + y * 104729) | 0x01000000u;
        }
    }
    ASSERT_TRUE(disk.Store(kBadgeSvg, 32, 20, *made));  // asked 32 wide, made a pixel wider
    SDL_Surface* read = disk.Load(kBadgeSvg, 32, 20);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, 33);
    EXPECT_EQ(PixelsOf(*read), PixelsOf(*made));
    SDL_FreeSurface(read);
    EXPECT_EQ(disk.Load(kOtherSvg, 32, 20), nullptr);  // another source
    EXPECT_EQ(disk.Load(kBadgeSvg, 32, 21), nullptr);  // another size
    EXPECT_EQ(ArtDiskCache(std::filesystem::path{}).Load(kBadgeSvg, 32, 20), nullptr);
    EXPECT_FALSE(ArtDiskCache(std::filesystem::path{}).Store(kBadgeSvg, 32, 20, *made));
    SDL_FreeSurface(made);
    EXPECT_EQ(Files().size(), 1u);  // nothing written aside is left behind
}

TEST_F(ArtDiskCacheTest, ArtReadFromDiskIsWhatRasterisingMade) {
    const std::vector<Uint32> rasterised = Drawn(150, 90);
    ASSERT_EQ(Files().size(), 1u);
    const auto stored = std::filesystem::last_write_time(Files().front());
    EXPECT_EQ(Drawn(150, 90), rasterised);
    EXPECT_EQ(std::filesystem::last_write_time(Files().front()), stored);  // read, not made
    Drawn(75, 45);
    EXPECT_EQ(Files().size(), 2u);
}

// A plain picture (a rectangle with the edge the rasteriser leaves) is kept as its colour and
// edge: a file of a few kilobytes that reads back as the same pixels, and is not used once
// damaged.
TEST_F(ArtDiskCacheTest, APlainPictureIsKeptSmallAndReadBackTheSame) {
    const ArtDiskCache disk(CacheDir());
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < made->h; ++y) {
        for (int x = 0; x < made->w; ++x) {
            const bool edge = x == made->w - 1 || y == made->h - 1;
            RowsOf(*made).Row(y)[x] = edge ? static_cast<Uint32>(x + y) << 20 : 0xFFF0E0D0u;
        }
    }
    ASSERT_TRUE(disk.Store(kOtherSvg, 400, 300, *made));
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_LT(std::filesystem::file_size(Files().front()), 4096u);
    const Raster kept = disk.LoadRaster(kOtherSvg, 400, 300);
    EXPECT_EQ(kept.surface, nullptr);
    ASSERT_TRUE(kept.plain.has_value());
    SDL_Surface* read = disk.Load(kOtherSvg, 400, 300);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), PixelsOf(*made));
    SDL_FreeSurface(read);
    Damage(Files().front(), -5, "\x01");
    EXPECT_EQ(disk.Load(kOtherSvg, 400, 300), nullptr);
    EXPECT_TRUE(disk.LoadRaster(kOtherSvg, 400, 300).empty());
    SDL_FreeSurface(made);
}

// A file cut short, with a changed pixel or header, or of a source that has since changed is
// left alone: the picture is rasterised again, the same as ever, and stored over it.
TEST_F(ArtDiskCacheTest, ADamagedOrStaleFileIsMadeAgain) {
    const std::vector<Uint32> rasterised = Drawn(120, 72);
    ASSERT_EQ(Files().size(), 1u);
    const std::filesystem::path file = Files().front();
    const std::uintmax_t size = std::filesystem::file_size(file);
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"a pixel changed", [&] { Damage(file, -7, "\x5a"); }},
        {"the header changed", [&] { Damage(file, 0, "XX"); }},
        {"cut short", [&] { std::filesystem::resize_file(file, size - 100); }},
        {"grown", [&] { std::filesystem::resize_file(file, size + 4); }},
        {"emptied", [&] { std::filesystem::resize_file(file, 0); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        damage();
        EXPECT_EQ(ArtDiskCache(CacheDir()).Load(kBadgeSvg, 120, 72), nullptr);
        EXPECT_EQ(Drawn(120, 72), rasterised);
        EXPECT_EQ(std::filesystem::file_size(file), size);  // stored whole again
        SDL_Surface* again = ArtDiskCache(CacheDir()).Load(kBadgeSvg, 120, 72);
        ASSERT_NE(again, nullptr);
        SDL_FreeSurface(again);
    }
    // The source changed: its pixels are made from the new source, not read from the old.
    std::ofstream(dir_ / "art" / "badge.svg") << kOtherSvg;
    EXPECT_NE(Drawn(120, 72), rasterised);
    EXPECT_EQ(Files().size(), 2u);
}

// One buffer read into again and again, as the art cache does in play: each read holds exactly
// that file, however long what it held before.
TEST_F(ArtDiskCacheTest, ReadingIntoAKeptBufferGivesExactlyEachFile) {
    const std::string large(100'000, 'x');
    const std::string withZeros("a\0b\0\0c", 6);
    const std::vector<std::pair<const char*, std::string>> files = {
        {"large", large},  {"short after large", "short"}, {"with zeros", withZeros}, {"empty", ""},
        {"one byte", "z"},
    };
    std::string bytes;
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = dir_ / "read.bin";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        ASSERT_TRUE(ArtDiskCache::ReadWhole(file.c_str(), bytes));
        EXPECT_EQ(bytes, content);
    }
    bytes = "kept";
    EXPECT_FALSE(ArtDiskCache::ReadWhole((dir_ / "none.bin").c_str(), bytes));
    EXPECT_FALSE(ArtDiskCache::ReadWhole(dir_.c_str(), bytes));  // a folder
}

// The file's name made in a kept buffer is the path's own, with or without a closing separator
// on the folder, after a longer name was made in the same buffer.
TEST_F(ArtDiskCacheTest, AFileNameMadeInABufferIsTheFoldersFileName) {
    std::string file(300, '#');
    for (const char* dir : {"/tmp/art", "/tmp/art/", "art", ""}) {
        SCOPED_TRACE(dir);
        const ArtDiskCache disk{std::filesystem::path(dir)};
        disk.FileFor(kBadgeSvg, 40, 30, file);
        const std::filesystem::path name = std::filesystem::path(file).filename();
        EXPECT_EQ(file, (std::filesystem::path(dir) / name).native());
        EXPECT_EQ(disk.FileFor(kBadgeSvg, 40, 30).native(), file);
        disk.FileFor(kOtherSvg, 40, 30, file);
        EXPECT_NE(std::filesystem::path(file).filename(), name);  // named by the source
    }
}

// Pictures let go give their map nodes to the next ones: each must then be found under its own
// name and size, also past the spare nodes kept and for a name longer than their room.
TEST_F(ArtDiskCacheTest, PicturesMadeAfterOthersWentAreFoundUnderTheirOwnKey) {
    const std::string longName = std::string(150, 'n') + ".svg";
    std::ofstream(dir_ / "art" / longName) << kOtherSvg;
    PaintTarget paint(renderer_, SDL_PIXELFORMAT_RGB888, true, canvas_);
    ArtCache art(paint, dir_ / "art", store_, CacheDir());
    ASSERT_NE(art.Get("badge.svg", 150, 90), nullptr);
    art.EndFrame(0);
    art.EndFrame(0);
    ASSERT_EQ(art.size(), 0u);
    // Sizes a bucket apart, more than any spare pool holds.
    std::vector<std::pair<std::string, int>> asked;
    for (int width = 17; width <= 1200; width = width * 9 / 8 + 1) {
        asked.emplace_back(width % 2 == 0 ? "badge.svg" : longName, width);
    }
    std::vector<const Picture*> made;
    for (const auto& [name, width] : asked) {
        made.push_back(art.Get(name, width, 40));
        ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(art.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i].second);
        EXPECT_EQ(art.Get(asked[i].first, asked[i].second, 40), made[i]);
    }
    const Picture* again = art.Get("badge.svg", 150, 90);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->pixels, nullptr);
    EXPECT_EQ(PixelsOf(*again->pixels), Drawn(150, 90));
}

}  // namespace

#pragma once
// Rasterised art kept on disk between runs, so that only a first start rasterises: one file a
// picture, named by a hash of the source's bytes and the size, holding the pixels with what they
// were made from and a checksum of them; a plain picture (the backdrop) keeps only its colour and
// edge. A file that does not match its source, its size, the rasteriser or its own checksum is
// never used; the picture is rasterised and stored again.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdl/plain_raster.h"
#include "platform/sdl/raster.h"

namespace platform {

class ArtDiskCache {
public:
    // An empty `dir` keeps nothing: every picture is rasterised.
    explicit ArtDiskCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // $XDG_CACHE_HOME/greyhide/art when that is an absolute path, else $HOME/.cache/greyhide/art;
    // empty when neither is set (and in the browser, whose files last only as long as the page).
    static std::filesystem::path DefaultDir();

    // The pixels stored for `source` (the SVG file's bytes) asked at the size, as an ARGB8888
    // surface the caller frees; nullptr when none is stored or the file is stale or damaged. Safe
    // on any thread.
    SDL_Surface* Load(std::string_view source, int width, int height) const;
    // The same as it is kept: a plain picture in its compact form. Empty when none is stored.
    Raster LoadRaster(std::string_view source, int width, int height) const;
    // The same, the file's name made in `file`, which the caller keeps from one load to the next
    // so that reading a picture back makes no string.
    Raster LoadRaster(std::string_view source, int width, int height, std::string& file) const;
    // Stores the ARGB8888 `pixels` made from `source` asked at the size (they may be a pixel off
    // it), compact when plain, replacing whatever file was there in one step; false when it
    // cannot (nothing is left half written). Safe on any thread.
    bool Store(std::string_view source, int width, int height, const SDL_Surface& pixels) const;
    bool Store(std::string_view source, int width, int height, const PlainRaster& plain) const;

    const std::filesystem::path& dir() const { return dir_; }
    // The file the pixels of `source` at the size are kept in.
    std::filesystem::path FileFor(std::string_view source, int width, int height) const;
    // The same path made in `file`, reusing its room.
    void FileFor(std::string_view source, int width, int height, std::string& file) const;

    // The whole of the file at `path` into `bytes`, reusing their room (no stream, no buffer of
    // its own); false when it cannot be read.
    static bool ReadWhole(const char* path, std::string& bytes);

    // A 64-bit hash of the bytes (not for security: a key and a check against damage).
    static std::uint64_t Hash(const void* bytes, std::size_t size);

private:
    // The file of `body` (pixels of the layout, rows or a packed plain picture) made from
    // `source` asked at the size.
    bool Write(std::string_view source, int width, int height, int pixelsWide, int pixelsHigh,
               std::uint32_t layout, const void* body, std::size_t bytes) const;

    std::filesystem::path dir_;
};

}  // namespace platform

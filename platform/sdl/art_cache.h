#pragma once
// Pictures of the SVG art and of the picture store's downloads, kept by size bucket: SVG is
// rasterised at the size it is drawn, raster pictures are decoded once and scaled as drawn.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/picture.h"

namespace platform {

class PaintTarget;
class PictureStore;

class ArtCache {
public:
    ArtCache(PaintTarget& paint, std::filesystem::path artDir, const PictureStore& downloads);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The picture at `art` (relative to the art folder, or a picture store key) rasterised at, or
    // near, the pixel size (a raster picture at its own size); nullptr for a missing or
    // unreadable picture, which is logged once.
    const Picture* Get(std::string_view art, int pixelWidth, int pixelHeight);

    // Warm-up: rasterises the picture now, as Get would, and keeps it however long it goes
    // undrawn, until ForgetKept; so a window shown late in a screen draws at once.
    void Keep(std::string_view art, int pixelWidth, int pixelHeight);
    void ForgetKept() { kept_.clear(); }
    std::size_t keptCount() const { return kept_.size(); }

    // Frees pictures not asked for in the last `maxIdleFrames` calls of EndFrame, but those kept.
    void EndFrame(int maxIdleFrames = 600);
    std::size_t size() const { return pictures_.size(); }

    // Sizes grow in steps of about an eighth, so a picture that is drawn a little larger each
    // frame is rasterised again only now and then.
    static int Bucket(int pixels);

private:
    struct Entry {
        Picture picture;
        std::int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;

    // Rasterises the file or the stored picture; `sized` tells whether it was made at the size
    // asked (SVG) or at its own (raster).
    bool Load(const std::string& art, int width, int height, Picture& picture, bool& sized);
    SDL_Surface* LoadFile(const std::string& art, int width, int height) const;
    SDL_Surface* LoadStored(const std::string& art, int width, int height, bool& sized) const;
    const Picture* Cached(std::string_view art, int width, int height);

    PaintTarget& paint_;
    std::filesystem::path artDir_;
    const PictureStore& downloads_;
    std::map<Key, Entry, std::less<>> pictures_;
    std::set<std::string, std::less<>> missing_;
    std::set<Key, std::less<>> kept_;
    std::int64_t frame_ = 0;
};

}  // namespace platform

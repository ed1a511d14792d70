#pragma once
// Pictures of the SVG art, rasterised at the size they are drawn and kept by size bucket.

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

class ArtCache {
public:
    ArtCache(PaintTarget& paint, std::filesystem::path artDir);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The picture at `art` (relative to the art folder) rasterised at, or near, the pixel size;
    // nullptr for a missing or unreadable file, which is logged once.
    const Picture* Get(std::string_view art, int pixelWidth, int pixelHeight);

    // Frees pictures not asked for in the last `maxIdleFrames` calls of EndFrame.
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

    bool Rasterise(const std::string& art, int width, int height, Picture& picture);

    PaintTarget& paint_;
    std::filesystem::path artDir_;
    std::map<Key, Entry, std::less<>> pictures_;
    std::set<std::string, std::less<>> missing_;
    std::int64_t frame_ = 0;
};

}  // namespace platform

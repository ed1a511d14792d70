#pragma once
// Textures of the SVG art, rasterised at the size they are drawn and kept by size bucket.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class ArtCache {
public:
    ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The picture at `art` (relative to the art folder) rasterised at, or near, the pixel size;
    // nullptr for a missing or unreadable file, which is logged once.
    SDL_Texture* Get(std::string_view art, int pixelWidth, int pixelHeight);
    // A 1×1 white texture for plain rectangles.
    SDL_Texture* White() const { return white_; }

    // Frees textures not asked for in the last `maxIdleFrames` calls of EndFrame.
    void EndFrame(int maxIdleFrames = 600);
    std::size_t size() const { return textures_.size(); }

    // Sizes grow in steps of about an eighth, so a picture that is drawn a little larger each
    // frame is rasterised again only now and then.
    static int Bucket(int pixels);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;

    SDL_Texture* Rasterise(const std::string& art, int width, int height);

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    SDL_Texture* white_ = nullptr;
    std::map<Key, Entry, std::less<>> textures_;
    std::set<std::string, std::less<>> missing_;
    std::int64_t frame_ = 0;
};

}  // namespace platform

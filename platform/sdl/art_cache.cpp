#include "platform/sdl/art_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>

#include "platform/core/log.h"
#include "platform/core/picture_store.h"
#include "platform/sdl/paint_target.h"

namespace platform {

namespace {

// Far larger than any window: keeps a runaway size from asking for gigabytes.
constexpr int kMaxPixels = 8192;

// The rasteriser keeps the picture's proportions and rounds its size up, so a picture can come
// back a pixel wider or taller than asked, that last column or row all but empty; it would show
// as a seam between repeats. Takes the surface.
SDL_Surface* Trimmed(SDL_Surface* surface, int width, int height) {
    const bool over = surface->w == width + 1 || surface->h == height + 1;
    if (!over || surface->w < width || surface->h < height) {
        return surface;
    }
    SDL_Surface* trimmed =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (trimmed == nullptr) {
        return surface;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, trimmed, nullptr);
    SDL_FreeSurface(surface);
    return trimmed;
}

}  // namespace

ArtCache::ArtCache(PaintTarget& paint, std::filesystem::path artDir, const PictureStore& downloads)
    : paint_(paint), artDir_(std::move(artDir)), downloads_(downloads) {}

ArtCache::~ArtCache() {
    for (auto& [key, entry] : pictures_) {
        paint_.Release(entry.picture);
    }
}

int ArtCache::Bucket(int pixels) {
    pixels = std::clamp(pixels, 1, kMaxPixels);
    if (pixels <= 16) {
        return pixels;
    }
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(pixels))) / 8;
    return std::min((pixels + step - 1) / step * step, kMaxPixels);
}

const Picture* ArtCache::Cached(std::string_view art, int width, int height) {
    // Looked up by view: a steady frame makes no strings.
    const auto it = pictures_.find(KeyView{art, width, height});
    if (it == pictures_.end()) {
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second.picture;
}

const Picture* ArtCache::Get(std::string_view art, int pixelWidth, int pixelHeight) {
    if (art.empty() || pixelWidth <= 0 || pixelHeight <= 0 || missing_.contains(art)) {
        return nullptr;
    }
    const bool stored = PictureStore::IsKey(art);
    // A picture the store has let go draws nothing, even while a copy of it is still cached.
    if (stored && downloads_.Find(art) == nullptr) {
        Log::Write("Missing picture " + std::string(art));
        missing_.emplace(art);
        return nullptr;
    }
    // A raster picture is kept once, at its own size.
    if (const Picture* picture = stored ? Cached(art, 0, 0) : nullptr) {
        return picture;
    }
    const int width = Bucket(pixelWidth);
    const int height = Bucket(pixelHeight);
    if (const Picture* picture = Cached(art, width, height)) {
        return picture;
    }
    // The first size asked for in a bucket is drawn exactly, so a picture that keeps its size
    // is copied without scaling; later sizes in the bucket reuse it.
    std::string name(art);
    Picture picture;
    bool sized = true;
    if (!Load(name, std::min(pixelWidth, kMaxPixels), std::min(pixelHeight, kMaxPixels), picture,
              sized)) {
        missing_.insert(std::move(name));
        return nullptr;
    }
    auto [it, added] = pictures_.emplace(
        Key{std::move(name), sized ? width : 0, sized ? height : 0}, Entry{picture, frame_});
    return &it->second.picture;
}

SDL_Surface* ArtCache::LoadFile(const std::string& art, int width, int height) const {
    const std::filesystem::path file = artDir_ / art;
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (stream == nullptr) {
        Log::Write("Missing art: " + file.string());
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
    SDL_RWclose(stream);
    if (surface == nullptr) {
        Log::Write("Unreadable art " + file.string() + ": " + SDL_GetError());
    }
    return surface;
}

SDL_Surface* ArtCache::LoadStored(const std::string& art, int width, int height,
                                  bool& sized) const {
    const std::string* bytes = downloads_.Find(art);
    SDL_RWops* stream = bytes != nullptr
                            ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))
                            : nullptr;
    if (stream == nullptr) {
        Log::Write("Missing picture " + art);
        return nullptr;
    }
    sized = IMG_isSVG(stream) != 0;
    SDL_Surface* surface =
        sized ? IMG_LoadSizedSVG_RW(stream, width, height) : IMG_Load_RW(stream, 0);
    SDL_RWclose(stream);
    if (surface == nullptr) {
        Log::Write("Unreadable picture " + art + ": " + IMG_GetError());
        return nullptr;
    }
    if (surface->w > kMaxPixels || surface->h > kMaxPixels) {
        Log::Write("Picture " + art + " is too large to draw: " + std::to_string(surface->w) + "x" +
                   std::to_string(surface->h));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool ArtCache::Load(const std::string& art, int width, int height, Picture& picture, bool& sized) {
    sized = true;
    SDL_Surface* surface = PictureStore::IsKey(art) ? LoadStored(art, width, height, sized)
                                                    : LoadFile(art, width, height);
    if (surface == nullptr) {
        return false;
    }
    // A plain rectangle (the backdrop) becomes a fill.
    picture = paint_.Upload(sized ? Trimmed(surface, width, height) : surface, true);
    return picture.uniform || picture.texture != nullptr;
}

void ArtCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            paint_.Release(it->second.picture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform

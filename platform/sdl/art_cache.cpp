#include "platform/sdl/art_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>

#include "platform/core/log.h"

namespace platform {

namespace {

// Far larger than any window: keeps a runaway size from asking for gigabytes.
constexpr int kMaxPixels = 8192;

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_ != nullptr) {
        const Uint32 pixel = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &pixel, sizeof pixel);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

ArtCache::~ArtCache() {
    for (auto& [key, entry] : textures_) {
        SDL_DestroyTexture(entry.texture);
    }
    if (white_ != nullptr) {
        SDL_DestroyTexture(white_);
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

SDL_Texture* ArtCache::Get(std::string_view art, int pixelWidth, int pixelHeight) {
    if (art.empty() || pixelWidth <= 0 || pixelHeight <= 0 || missing_.contains(art)) {
        return nullptr;
    }
    Key key{std::string(art), Bucket(pixelWidth), Bucket(pixelHeight)};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // The first size asked for in a bucket is drawn exactly, so a picture that keeps its size
    // is copied without scaling; later sizes in the bucket reuse it.
    SDL_Texture* texture = Rasterise(std::get<0>(key), std::min(pixelWidth, kMaxPixels),
                                     std::min(pixelHeight, kMaxPixels));
    if (texture == nullptr) {
        missing_.insert(std::get<0>(key));
        return nullptr;
    }
    textures_.emplace(std::move(key), Entry{texture, frame_});
    return texture;
}

SDL_Texture* ArtCache::Rasterise(const std::string& art, int width, int height) {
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
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

void ArtCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform

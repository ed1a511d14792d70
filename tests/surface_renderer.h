#pragma once
// A software renderer drawing into a surface of its own (the window's pixel layout), for drawing
// tests that need no window.

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace platform::test {

class SurfaceRenderer {
public:
    // `format`: the target's 32-bit layout, the desktop window's unless given.
    SurfaceRenderer(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGB888)
        : width_(width),
          height_(height),
          target_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          renderer_(target_ != nullptr ? SDL_CreateSoftwareRenderer(target_) : nullptr) {}
    ~SurfaceRenderer() {
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        SDL_FreeSurface(target_);
    }
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The pixels the renderer draws onto.
    SDL_Surface* target() const { return target_; }
    // What has been drawn so far, ARGB8888 rows from the top.
    std::vector<Uint32> Read() const {
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> pixels(static_cast<std::size_t>(width_) *
                                   static_cast<std::size_t>(height_));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width_ * 4);
        return pixels;
    }

private:
    int width_;
    int height_;
    SDL_Surface* target_;
    SDL_Renderer* renderer_;
};

}  // namespace platform::test

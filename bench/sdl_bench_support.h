#pragma once
// The window the drawing benchmarks measure: 1920×1080 through the software renderer, offscreen,
// without vsync pacing or sound, so the figures are the drawing's own. A video driver named in
// SDL_VIDEODRIVER (x11 under Xvfb) is kept, and a renderer other than "software" named in
// SDL_RENDER_DRIVER is used instead, so the same figures can be had through other paths.

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/sdl/paint.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/sdl_host.h"

namespace platform::bench {

inline SdlHostOptions FullHdWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* renderer = std::getenv("SDL_RENDER_DRIVER");
    SdlHostOptions options;
    options.width = 1920;
    options.height = 1080;
    options.softwareRenderer = renderer == nullptr || std::strcmp(renderer, "software") == 0;
    options.vsync = false;
    options.audio = false;
    return options;
}

// "video driver/renderer", for the benchmark's label.
inline std::string RendererLabel(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const char* video = SDL_GetCurrentVideoDriver();
    return std::string(video != nullptr ? video : "?") + "/" +
           (info.name != nullptr ? info.name : "?");
}

// A recorded frame replayed with plain SDL calls and nothing left out or prepared: each fill a
// filled rectangle, each picture a tinted copy. The floor a frame of the same drawing is set
// against.
class RawReplay {
public:
    explicit RawReplay(SDL_Renderer* renderer) : renderer_(renderer) {}

    void BeginFrame(int, int, Color clear) {
        const SDL_Color c = Quantised(clear.WithAlpha(1.0f));
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    void EndFrame() { SDL_RenderPresent(renderer_); }
    void SetClip(const SDL_Rect* clip) { SDL_RenderSetClipRect(renderer_, clip); }
    void Fill(const SDL_Rect& rect, Color colour) { FillColour(rect, Quantised(colour)); }
    void Draw(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_Rect& to,
              bool flipX) {
        const SDL_Color c = Quantised(tint);
        if (picture.uniform) {
            FillColour(to, {Scale(picture.colour.r, c.r), Scale(picture.colour.g, c.g),
                            Scale(picture.colour.b, c.b), c.a});
        } else if (picture.texture != nullptr) {
            SDL_SetTextureColorMod(picture.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(picture.texture, c.a);
            SDL_RenderCopyEx(renderer_, picture.texture, &from, &to, 0.0, nullptr,
                             flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
    }
    void DrawRotated(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_FRect& to,
                     double degrees, SDL_FPoint pivot, SDL_RendererFlip flip) {
        if (picture.texture == nullptr) {
            return;  // a turned fill: rare, and no plain SDL call draws one
        }
        const SDL_Color c = Quantised(tint);
        SDL_SetTextureColorMod(picture.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(picture.texture, c.a);
        SDL_RenderCopyExF(renderer_, picture.texture, &from, &to, degrees, &pivot, flip);
    }

private:
    static Uint8 Scale(Uint8 x, Uint8 m) { return static_cast<Uint8>((x * m + 127) / 255); }
    void FillColour(const SDL_Rect& rect, SDL_Color c) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(renderer_, &rect);
    }

    SDL_Renderer* renderer_;
};

}  // namespace platform::bench

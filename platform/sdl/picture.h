#pragma once
// A drawable picture: a texture, or one colour when every pixel is the same opaque colour (drawn
// as a filled rectangle, which the software renderer does far faster than a copy).

#include <SDL.h>

namespace platform {

class AlphaTiles;
struct CompactPicture;

struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr for a uniform picture
    // Kept under the software renderer, where tinted copies are made from it; else nullptr.
    SDL_Surface* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool uniform = false;
    SDL_Color colour{255, 255, 255, 255};  // of a uniform picture
    // Else, under the software renderer or for a compact picture, a part all of one colour (a
    // rasterised rectangle but for the edge the rasteriser left clear): copies that show only it
    // are fills. Empty for none.
    SDL_Rect plainPart{0, 0, 0, 0};
    SDL_Color plainColour{0, 0, 0, 0};
    // Where the picture is clear, opaque or mixed, for pictures large enough to draw in parts;
    // else nullptr. Made and freed with the texture.
    const AlphaTiles* tiles = nullptr;
    // A plain picture kept without its pixels (no texture): drawn as a fill where only its plain
    // part shows, its whole picture made by the first draw that needs it. Made and freed with
    // the picture; else nullptr.
    CompactPicture* compact = nullptr;
};

}  // namespace platform

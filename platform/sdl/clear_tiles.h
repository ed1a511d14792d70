#pragma once
// Where a software canvas still waits for the frame's clear colour, kept in tiles, so that the
// clear is written only where it shows: not under opaque copies (nor under their part of a tile
// they cover in part), and not where the last frame's clear of the same colour still lies
// untouched.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

class ClearTiles {
public:
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

    // Starts a frame on `canvas`, to be cleared to `pixel` (in the canvas's own layout). What the
    // canvas holds is trusted only when it is the last frame's canvas, at the same size and clear
    // colour, and nothing else has drawn on it since (Forget).
    void Begin(SDL_Surface* canvas, Uint32 pixel);
    // Before anything is drawn over `rect` (canvas pixels): the clear is written in its tiles
    // where it still waits, except over `covered`, which the draw replaces.
    void Prepare(const SDL_Rect& rect, const SDL_Rect& covered);
    void Prepare(const SDL_Rect& rect) { Prepare(rect, SDL_Rect{}); }
    // The clear written wherever it still waits: the frame's drawing is done.
    void Finish();
    // Something other than the frames begun here has drawn on the canvas.
    void Forget() { known_ = false; }

private:
    enum class State : std::uint8_t {
        kWaiting,  // for the clear, nothing drawn on it yet
        kClear,    // holds the clear colour only
        kDrawn,    // drawn on this frame
    };

    State& At(int column, int row) {
        return tiles_[static_cast<std::size_t>(row * columns_ + column)];
    }
    SDL_Rect TileRect(int column, int row) const {
        const int x = column * kTileWidth;
        const int y = row * kTileHeight;
        return {x, y, std::min(kTileWidth, width_ - x), std::min(kTileHeight, height_ - y)};
    }
    // The clear written over tiles `first` to `last` (inclusive) of one row of tiles, but for
    // what lies in `covered`, which the draw that follows replaces.
    void Fill(int row, int first, int last, const SDL_Rect& covered);
    // Over tiles `first` to `last` of a row, the clear written in one go along each run of tiles
    // for which `clears(column)` says so, `covered` left out.
    template <typename Clears>
    void FillRuns(int row, int first, int last, const SDL_Rect& covered, Clears clears);

    SDL_Surface* canvas_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Uint32 pixel_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    bool known_ = false;
    std::vector<State> tiles_;
};

}  // namespace platform

/*
 * Clears a canvas in tiles, and only where the clear colour would show. Begin decides what the
 * last frame left usable, Prepare has to run before each draw and clears the waiting tiles it
 * touches, and Finish clears those that no draw reached. The tile states carry over from frame to
 * frame, so a tile that nothing draws on is filled once and then left.
 */
#include "platform/sdl/clear_tiles.h"

#include <algorithm>

#include "platform/sdl/pixel_rows.h"

namespace platform {

namespace {

// Whether all of `rect` (never empty) lies in `within`; asked for every tile a draw reaches.
bool Inside(const SDL_Rect& rect, const SDL_Rect& within) {
    return rect.x >= within.x && rect.y >= within.y && rect.x + rect.w <= within.x + within.w &&
           rect.y + rect.h <= within.y + within.h;
}

}  // namespace

void ClearTiles::Begin(SDL_Surface* canvas, Uint32 pixel) {
    const bool same = known_ && canvas == canvas_ && canvas->w == width_ && canvas->h == height_ &&
                      pixel == pixel_;
    canvas_ = canvas;
    width_ = canvas->w;
    height_ = canvas->h;
    pixel_ = pixel;
    known_ = true;
    if (!same) {
        // Rounds up so that a partial tile at the edge counts: with tiles 64 wide, 130 pixels
        // would take 3 columns.
        columns_ = (width_ + kTileWidth - 1) / kTileWidth;
        rows_ = (height_ + kTileHeight - 1) / kTileHeight;
        tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_),
                      State::kWaiting);
        return;
    }
    // What was drawn last frame is cleared again; the clear left untouched still holds.
    for (State& tile : tiles_) {
        tile = tile == State::kClear ? State::kClear : State::kWaiting;
    }
}

// Joins neighbouring tiles into one fill. The predicate also changes tile states, so it is asked
// exactly once for each column.
template <typename Clears>
void ClearTiles::FillRuns(int row, int first, int last, const SDL_Rect& covered, Clears clears) {
    int run = -1;  // the first tile of the run being gathered
    for (int column = first; column <= last; ++column) {
        if (clears(column)) {
            run = run < 0 ? column : run;
        } else if (run >= 0) {
            Fill(row, run, column - 1, covered);
            run = -1;
        }
    }
    if (run >= 0) {
        Fill(row, run, last, covered);
    }
}

void ClearTiles::Prepare(const SDL_Rect& rect, const SDL_Rect& covered) {
    const SDL_Rect output{0, 0, width_, height_};
    SDL_Rect area;
    if (canvas_ == nullptr || SDL_IntersectRect(&rect, &output, &area) == SDL_FALSE) {
        return;
    }
    const int firstColumn = area.x / kTileWidth;
    const int lastColumn = (area.x + area.w - 1) / kTileWidth;
    const int firstRow = area.y / kTileHeight;
    const int lastRow = (area.y + area.h - 1) / kTileHeight;
    for (int row = firstRow; row <= lastRow; ++row) {
        FillRuns(row, firstColumn, lastColumn, covered, [this, row, &covered](int column) {
            State& tile = At(column, row);
            // A tile that is still clear needs no fill, and one already drawn on must not get it,
            // as that would wipe the earlier drawing. A waiting tile wholly inside the covered
            // area is skipped too.
            const bool clear = tile == State::kWaiting && !Inside(TileRect(column, row), covered);
            tile = State::kDrawn;
            return clear;
        });
    }
}

void ClearTiles::Finish() {
    if (canvas_ == nullptr) {
        return;
    }
    for (int row = 0; row < rows_; ++row) {
        // The empty covered rectangle makes Fill clear the whole run.
        FillRuns(row, 0, columns_ - 1, SDL_Rect{}, [this, row](int column) {
            State& tile = At(column, row);
            const bool waiting = tile == State::kWaiting;
            tile = waiting ? State::kClear : tile;
            return waiting;
        });
    }
}

void ClearTiles::Fill(int row, int first, int last, const SDL_Rect& covered) {
    const SDL_Rect from = TileRect(first, row);
    const SDL_Rect to = TileRect(last, row);
    const int left = from.x;
    const int right = to.x + to.w;
    // Along rows that the draw covers, only what lies either side of it.
    const int coveredLeft = std::clamp(covered.x, left, right);
    // A covered rectangle beside the run gives equal ends, so the row is filled whole. For a run
    // from 0 to 128 covered from 40 to 90, the fills are 0 to 40 and 90 to 128.
    const int coveredRight = std::clamp(covered.x + covered.w, coveredLeft, right);
    for (int y = from.y; y < from.y + from.h; ++y) {
        Uint32* pixels = RowsOf(*canvas_).Row(y);
        if (y < covered.y || y >= covered.y + covered.h || coveredLeft == coveredRight) {
            std::fill(pixels + left, pixels + right, pixel_);
            continue;
        }
        std::fill(pixels + left, pixels + coveredLeft, pixel_);
        std::fill(pixels + coveredRight, pixels + right, pixel_);
    }
}

}  // namespace platform

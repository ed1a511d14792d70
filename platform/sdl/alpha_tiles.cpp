/*
 * Sorts a picture's pixels into square tiles by opacity, then turns any rectangle of it into a
 * short list of parts worth copying. Begin must size the grid before runs are noted; Analyse does
 * both for a whole surface. Spans clips the rectangle, has AddRow join neighbouring tiles of one
 * row, and then lets MergeRows join equal rows downwards.
 */
#include "platform/sdl/alpha_tiles.h"

#include <algorithm>

#include "platform/sdl/pixel_rows.h"

namespace platform {

void AlphaTiles::Begin(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so that a partial tile at the edge has its own entry: a width of 33 gives 3
    // columns.
    columns_ = (width_ + kSize - 1) / kSize;
    rows_ = (height_ + kSize - 1) / kSize;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void AlphaTiles::Analyse(const SDL_Surface& surface) {
    Begin(surface.w, surface.h);
    for (int y = 0; y < height_; ++y) {
        const Uint32* row = RowsOf(surface).Row(y);
        for (int first = 0; first < width_; first += kSize) {
            const int end = std::min(first + kSize, width_);
            Uint32 any = 0;
            // All ones is the neutral start for the AND, as zero is for the OR; opacity is the top
            // byte of an ARGB8888 pixel, hence the shift by 24.
            Uint32 all = 0xFFFFFFFFu;
            for (int x = first; x < end; ++x) {
                any |= row[x];
                all &= row[x];
            }
            NoteRun(first, y, any >> 24, all >> 24);
        }
    }
}

void AlphaTiles::AddRow(int row, const SDL_Rect& from, bool splitOpaque,
                        std::vector<Span>& spans) const {
    const int top = std::max(from.y, row * kSize);
    const int bottom = std::min(from.y + from.h, (row + 1) * kSize);
    const int right = from.x + from.w;
    bool open = false;
    for (int column = from.x / kSize; column * kSize < right; ++column) {
        const Kind kind = At(column, row);
        // Without the split, opaque and mixed tiles both count as not opaque and so run together
        // in one span.
        const bool opaque = splitOpaque && kind == Kind::kOpaque;
        if (kind == Kind::kClear) {
            open = false;
            continue;
        }
        // Tiles are cut to the rectangle: x from 10 to 40 takes 10 to 16, 16 to 32 and 32 to 40,
        // one span of width 30 when all are of one kind.
        const int left = std::max(from.x, column * kSize);
        const int end = std::min(right, (column + 1) * kSize);
        // A span is open only if this row added it, so the last one is never from the row above.
        if (open && spans.back().opaque == opaque) {
            spans.back().part.w = end - spans.back().part.x;
            continue;
        }
        spans.push_back({{left, top, end - left, bottom - top}, opaque});
        open = true;
    }
}

void AlphaTiles::RowSpans(const SDL_Rect& asked, bool splitOpaque, std::vector<Span>& spans) const {
    spans.clear();
    const SDL_Rect whole{0, 0, width_, height_};
    SDL_Rect from;
    // Clipping also keeps the coordinates from being negative, which the tile divisions below rely
    // on.
    if (SDL_IntersectRect(&asked, &whole, &from) == SDL_FALSE) {
        return;
    }
    for (int row = from.y / kSize; row * kSize < from.y + from.h; ++row) {
        AddRow(row, from, splitOpaque, spans);
    }
}

void AlphaTiles::Spans(const SDL_Rect& from, bool splitOpaque, std::vector<Span>& spans) const {
    RowSpans(from, splitOpaque, spans);
    MergeRows(spans);
}

void AlphaTiles::MergeRows(std::vector<Span>& spans) {
    // A row whose spans match the row above's lengthens those instead of keeping its own, so
    // that a picture's plain middle is one copy. Rows are runs of spans of one top.
    std::size_t kept = 0;   // spans kept so far, at the front
    std::size_t above = 0;  // where the last kept row starts
    std::size_t begin = 0;
    while (begin < spans.size()) {
        std::size_t end = begin + 1;
        while (end < spans.size() && spans[end].part.y == spans[begin].part.y) {
            ++end;
        }
        const std::size_t count = end - begin;
        // An opaque 32x48 picture arrives as three spans of 32x16 and leaves as one of 32x48. The
        // heights must meet exactly, so a clear row between two equal ones keeps them apart.
        const bool same = kept > 0 && count == kept - above &&
                          std::equal(spans.begin() + static_cast<std::ptrdiff_t>(above),
                                     spans.begin() + static_cast<std::ptrdiff_t>(kept),
                                     spans.begin() + static_cast<std::ptrdiff_t>(begin),
                                     [](const Span& a, const Span& b) {
                                         return a.opaque == b.opaque && a.part.x == b.part.x &&
                                                a.part.w == b.part.w &&
                                                a.part.y + a.part.h == b.part.y;
                                     });
        if (same) {
            for (std::size_t i = 0; i < count; ++i) {
                spans[above + i].part.h += spans[begin + i].part.h;
            }
        } else {
            above = kept;
            for (std::size_t i = begin; i < end; ++i) {
                // Writing in place loses nothing, as the kept count never passes the index being
                // read.
                spans[kept++] = spans[i];
            }
        }
        begin = end;
    }
    spans.resize(kept);
}

}  // namespace platform

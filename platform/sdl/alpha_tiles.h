#pragma once
// Which square tiles of a picture are fully transparent, fully opaque or a mix, so that a copy
// of it leaves out what is clear and lays what is solid without blending: the software
// renderer's plain copy is several times cheaper than its blend, and most pictures are mostly
// one or the other.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class AlphaTiles {
public:
    static constexpr int kSize = 16;  // pixels a side

    // A part of the picture to copy in one call: rows and columns of tiles of one kind merged.
    struct Span {
        SDL_Rect part{};  // picture pixels
        bool opaque = false;
    };

    // Starts over for a picture of the given size, every tile clear.
    void Begin(int width, int height);
    // Counts pixels of one row within one tile into it at once: `anyAlpha` the OR of their
    // opacities, `allAlpha` the AND.
    void NoteRun(int x, int y, unsigned anyAlpha, unsigned allAlpha) {
        std::uint8_t& tile = tiles_[static_cast<std::size_t>((y / kSize) * columns_ + x / kSize)];
        tile |= anyAlpha != 0 ? kSomeInk : 0;
        tile |= allAlpha != 255 ? kSomeGap : 0;
    }
    // The whole of an ARGB8888 surface's pixels.
    void Analyse(const SDL_Surface& surface);

    // The parts of `from` (picture pixels) that are not clear, opaque ones apart from the rest
    // when `splitOpaque`, into `spans`, which is emptied first: a row of tiles at a time, parts
    // alike in rows one after another merged.
    void Spans(const SDL_Rect& from, bool splitOpaque, std::vector<Span>& spans) const;
    // The same, unmerged: a row of tiles at a time, top first, each row's spans left to right.
    void RowSpans(const SDL_Rect& from, bool splitOpaque, std::vector<Span>& spans) const;
    // Merges each row's spans into the row above's where they match it in place and kind.
    static void MergeRows(std::vector<Span>& spans);

private:
    static constexpr std::uint8_t kSomeInk = 1;  // a pixel not fully clear
    static constexpr std::uint8_t kSomeGap = 2;  // a pixel not fully opaque
    enum class Kind : std::uint8_t { kClear, kOpaque, kMixed };

    Kind At(int column, int row) const {
        const std::uint8_t tile = tiles_[static_cast<std::size_t>(row * columns_ + column)];
        if ((tile & kSomeInk) == 0) {
            return Kind::kClear;
        }
        return (tile & kSomeGap) == 0 ? Kind::kOpaque : Kind::kMixed;
    }
    // The parts of one row of tiles within `from`, added to `spans`.
    void AddRow(int row, const SDL_Rect& from, bool splitOpaque, std::vector<Span>& spans) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> tiles_;
};

}  // namespace platform

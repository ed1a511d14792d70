#pragma once
// Prepared copies of pictures for the software renderer, whose colour- and alpha-modulated copies
// are several times slower than plain ones: a copy is tinted (and scaled or mirrored where the draw
// needs it, or laid over a known opaque background) once, then drawn as a plain copy. Copies not
// drawn for a second go, and the least recently used ones go once the budget (a few screens of
// pixels) is reached; greys are rounded so that near-identical tints share a copy. A new copy
// takes the texture of an idle or given-back one it fits in before it makes one, so that steady
// play seldom makes a texture.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/alpha_tiles.h"
#include "platform/sdl/picture.h"

namespace platform {

class TintCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;
    // A copy not drawn for this many frames is given back.
    static constexpr std::int64_t kIdleFrames = 60;
    // Copies given back are kept for reuse up to this many bytes and copies, the latest given
    // back first, so that a picture that shows again (an enemy, a window, an effect that comes
    // back every few seconds) takes a texture of its size rather than making one.
    static constexpr std::size_t kSpareBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxSpares = 32;
    // Grey tints are rounded to this step: at most 2 of 255 off, invisible, and a grey that
    // fades by small steps re-tints its copy a quarter as often.
    static constexpr int kGreyStep = 4;
    // Copies larger than this are made only for the band of rows that shows, on a grid of
    // kBandRows.
    static constexpr std::size_t kBandMinBytes = std::size_t{2} << 20;
    static constexpr int kBandRows = 128;

    struct Request {
        SDL_Color tint{255, 255, 255, 255};
        int width = 0;  // of the copy; the picture's own size for no scaling
        int height = 0;
        bool flipX = false;
        // Over an opaque background the copy is opaque and is drawn without blending.
        bool over = false;
        SDL_Color background{0, 0, 0, 255};
        // Of the copy, only these rows are made (0 for all of them): the band of a tall picture
        // that shows. Row 0 of the copy is then the picture's `firstRow`.
        int firstRow = 0;
        int rows = 0;
        // Laid over the background as the renderer blends (each share rounded down), not
        // rounded to the nearest: the pixels the copy would leave blended onto a fill of it.
        bool blended = false;
    };

    // `opaqueFormat`: the pixel format of copies laid over a background (the window's, so that
    // drawing them is a straight copy of rows).
    TintCache(SDL_Renderer* renderer, Uint32 opaqueFormat,
              std::size_t budgetBytes = kDefaultBudget);
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // The prepared copy of `picture` (which must have its pixels); nullptr when it cannot be made,
    // or when the picture is drawn scaled to another size than last frame: one that grows or
    // shrinks frame by frame is left to the renderer to scale rather than prepared at each size.
    SDL_Texture* Get(const Picture& picture, const Request& request);
    // The same, with where the copy is clear, opaque or mixed in `tiles` (by the tinted opacity,
    // also for a copy laid over a background); valid until the copy is next asked for.
    SDL_Texture* Get(const Picture& picture, const Request& request, const AlphaTiles*& tiles);
    // For an unscaled copy of a tall picture (a long text in a scroll view) of which only some
    // rows show (`shown`, in the copy's pixels): asks in `request` for only a band of rows around
    // them, on a grid so that scrolling makes it again now and then rather than every frame, and
    // moves `source` (the copy's pixels the draw reads) into the band.
    static void KeepToBand(const Picture& picture, const SDL_Rect& shown, Request& request,
                           SDL_Rect& source);
    // Drops the copies of a texture about to be destroyed, keeping their textures for reuse
    // while there is room.
    void Forget(const SDL_Texture* source);
    // Copies drawn in the frame now ending are kept over any older ones; those idle too long go.
    void EndFrame();
    // The most the copies may take, from the next copy made on.
    void SetBudget(std::size_t budgetBytes) { budget_ = budgetBytes; }
    // The tint a request's copy is made with: greys rounded to kGreyStep.
    static SDL_Color SharedTint(SDL_Color tint);

    // Bytes of the copies in use, and of those kept for reuse.
    std::size_t bytes() const { return bytes_; }
    std::size_t spareBytes() const { return spareBytes_; }
    std::size_t size() const { return entries_.size(); }
    // Copies prepared (tinted anew) and textures made for them, since the start.
    int preparations() const { return preparations_; }
    int texturesMade() const { return texturesMade_; }

private:
    struct Key {
        const SDL_Texture* source = nullptr;
        Uint32 tint = 0;        // ARGB
        Uint32 background = 0;  // ARGB, 0 for none
        int width = 0;
        int height = 0;
        bool flipX = false;
        bool blended = false;
        int firstRow = 0;
        int rows = 0;  // of the texture
        bool operator==(const Key&) const = default;
        // Laid the same way (over a background or not, blended or not), whose texture the other
        // can take.
        bool SameKind(const Key& other) const {
            return (background == 0) == (other.background == 0) && blended == other.blended;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        // The texture's own size: a copy uses its top left part, so that one that grows a
        // little (a filling bar) is tinted again into the same texture until it outgrows it.
        int textureWidth = 0;
        int textureRows = 0;
        AlphaTiles tiles;
        std::size_t bytes = 0;  // of the texture
        std::int64_t lastUsed = 0;
    };
    using Entries = std::unordered_map<Key, Entry, KeyHash>;
    // The size a picture's copy was last missing at, in which frame, and whether that was
    // another size than the frame before.
    struct Missed {
        const SDL_Texture* source = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t frame = -2;
        bool changed = false;
    };

    static Key MakeKey(const Picture& picture, const Request& request);
    // On a miss: whether the copy has been missing at a new size each of the last frames.
    bool Resizing(const Key& key);
    // A copy of the same picture and kind, at the key's size or smaller, not drawn this frame,
    // whose texture the key's copy fits in without wasting most of it; the least recently drawn.
    Entries::iterator StaleSibling(const Key& key);
    // One that is too small for it (the picture grew), the most recently drawn.
    Entries::iterator OutgrownSibling(const Key& key);
    // A copy of any picture, of the key's kind, not drawn in this frame or the last, whose
    // texture the key's copy fits in well; the least recently drawn.
    Entries::iterator IdleCopy(const Key& key);
    // Moves an entry's node to `key`, drawn now.
    Entries::iterator Rekey(Entries::iterator entry, const Key& key);
    // A texture for the request's copy, `width` by `rows`, into `entry`.
    bool Make(Entry& entry, const Request& request, int width, int rows);
    // Making the first copy of a picture over a background gives back its copy for blending of
    // the same size when this frame has not drawn that: a screen's first frame is drawn before
    // its clear holds still, and then over it. (The other way round is left alone: a clear that
    // changes for a while, as the field's grey does, comes back to copies over it, re-tinted.)
    void RetireBlendedSibling(const Key& key);
    // A kept copy of the request's kind that it fits in, the smallest, empty when there is
    // none; else a kept node without a texture.
    Entries::node_type TakeSpare(const Request& request);
    // Takes the entry out, keeping its texture for reuse while there is room.
    void Retire(Entries::iterator entry);
    // Takes the entry out and gives back its texture.
    void Drop(Entries::iterator entry);
    // Gives back a node's texture, keeping the node while there is room.
    void KeepEmpty(Entries::node_type node);
    bool Prepare(Entry& entry, const Picture& picture, const Request& request);
    // The picture's pixels at the request's size: its own surface, or the scaled scratch.
    SDL_Surface* Scaled(const Picture& picture, const Request& request);
    void Evict();

    SDL_Renderer* renderer_;
    Uint32 opaqueFormat_;
    std::size_t budget_;
    Entries entries_;
    std::vector<Missed> missed_;
    std::vector<Entries::node_type> spares_;
    // Nodes whose textures went, kept so that a new copy allocates no node.
    std::vector<Entries::node_type> emptyNodes_;
    std::size_t spareBytes_ = 0;
    SDL_Surface* scratch_ = nullptr;
    std::size_t bytes_ = 0;
    std::int64_t frame_ = 0;
    int preparations_ = 0;
    int texturesMade_ = 0;
};

}  // namespace platform

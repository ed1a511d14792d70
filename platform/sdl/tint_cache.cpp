#include "platform/sdl/tint_cache.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include "platform/sdl/pixel_rows.h"

namespace platform {

namespace {

Uint32 Pack(SDL_Color c) {
    return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
}

// x·m/255, rounded.
unsigned Multiply(unsigned x, unsigned m) {
    // Adding 127 before the division rounds to nearest: 128 times 128 gives 16511 / 255 = 64. With
    // m at 255 every x comes back unchanged, so a white tint leaves colours exact.
    return (x * m + 127) / 255;
}

// Tabulates one tint channel, so that Prepare does a lookup per channel and pixel instead of a
// multiplication and division.
std::array<Uint8, 256> Ramp(Uint8 m) {
    std::array<Uint8, 256> ramp{};
    for (unsigned x = 0; x < 256; ++x) {
        ramp[x] = static_cast<Uint8>(Multiply(x, m));
    }
    return ramp;
}

// Texture bytes, 4 per pixel.
std::size_t BytesOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// The rows of a request's copy.
int CopyRows(const TintCache::Request& request) {
    return request.rows > 0 ? request.rows : request.height;
}

// Whether a copy fits in a texture and covers more than half of it: a smaller one takes a
// texture of its own rather than one that would keep most of it unused.
bool FitsWell(int width, int rows, int textureWidth, int textureRows) {
    const auto area = [](int w, int h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    };
    return width <= textureWidth && rows <= textureRows &&
           2 * area(width, rows) > area(textureWidth, textureRows);
}

// A side that grew by this little since its texture was made is a picture growing frame by
// frame (a bar filling up); more is a jump to a new size.
bool WithinGrowth(int had, int needs) {
    return needs <= had + std::max(16, had / 8);
}

// A grown side's texture leaves room to grow by half again, or by a quarter when both sides
// grew: the copy then still covers more than half of it, as reuse asks.
int WithRoom(int had, int needs, bool bothGrew) {
    const int room = bothGrew ? needs / 4 : needs / 2;
    return needs > had ? needs + std::max(1, room) : had;
}

// A request's tint, as tables, and the background it is laid over.
struct Tinting {
    std::array<Uint8, 256> red;
    std::array<Uint8, 256> green;
    std::array<Uint8, 256> blue;
    std::array<Uint8, 256> alpha;
    SDL_Color under;
};

// How a tinted pixel is laid down: as it is, over the background rounded to the nearest, or
// over it as the renderer blends.
enum class Laying { kAlone, kOver, kBlended };

// One row of a copy, a tile's width of pixels at a time, their opacities counted into `tiles`
// once. The way of laying and mirroring are fixed per row so that the pixel loop has no branch.
template <Laying kLaying, bool kFlipX>
void TintRowAs(const Tinting& t, int width, const Uint32* from, Uint32* to, int y,
               AlphaTiles& tiles) {
    const int last = width - 1;
    const Uint32 underPixel =
        0xFF000000u | (Uint32{t.under.r} << 16) | (Uint32{t.under.g} << 8) | Uint32{t.under.b};
    for (int first = 0; first < width; first += AlphaTiles::kSize) {
        const int end = std::min(first + AlphaTiles::kSize, width);
        unsigned any = 0;
        unsigned all = 255;
        for (int x = first; x < end; ++x) {
            const Uint32 p = from[kFlipX ? last - x : x];
            const unsigned a = t.alpha[p >> 24];
            const unsigned r = t.red[(p >> 16) & 0xFF];
            const unsigned g = t.green[(p >> 8) & 0xFF];
            const unsigned b = t.blue[p & 0xFF];
            any |= a;
            all &= a;
            if constexpr (kLaying == Laying::kAlone) {
                to[x] = (a << 24) | (r << 16) | (g << 8) | b;
            } else if constexpr (kLaying == Laying::kBlended) {
                to[x] = 0xFF000000u | BlendPixel((a << 24) | (r << 16) | (g << 8) | b, underPixel);
            } else {
                const unsigned rest = 255 - a;
                to[x] = 0xFF000000u | (((r * a + t.under.r * rest + 127) / 255) << 16) |
                        (((g * a + t.under.g * rest + 127) / 255) << 8) |
                        ((b * a + t.under.b * rest + 127) / 255);
            }
        }
        tiles.NoteRun(first, y, any, all);
    }
}

template <Laying kLaying>
void TintRowLaid(const Tinting& t, const TintCache::Request& request, const Uint32* from,
                 Uint32* to, int y, AlphaTiles& tiles) {
    if (request.flipX) {
        TintRowAs<kLaying, true>(t, request.width, from, to, y, tiles);
    } else {
        TintRowAs<kLaying, false>(t, request.width, from, to, y, tiles);
    }
}

void TintRow(const Tinting& t, const TintCache::Request& request, const Uint32* from, Uint32* to,
             int y, AlphaTiles& tiles) {
    if (!request.over) {
        TintRowLaid<Laying::kAlone>(t, request, from, to, y, tiles);
    } else if (request.blended) {
        TintRowLaid<Laying::kBlended>(t, request, from, to, y, tiles);
    } else {
        TintRowLaid<Laying::kOver>(t, request, from, to, y, tiles);
    }
}

}  // namespace

void TintCache::KeepToBand(const Picture& picture, const SDL_Rect& shown, Request& request,
                           SDL_Rect& source) {
    const bool unscaled = request.width == picture.width && request.height == picture.height;
    if (!unscaled || BytesOf(request.width, request.height) <= kBandMinBytes || shown.h <= 0) {
        return;
    }
    const int top = shown.y / kBandRows * kBandRows;
    const int bottom =
        std::min(request.height, (shown.y + shown.h + kBandRows - 1) / kBandRows * kBandRows);
    if (top <= 0 && bottom >= request.height) {
        return;
    }
    request.firstRow = top;
    request.rows = bottom - top;
    source.y -= top;
}

std::size_t TintCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.source);
    for (const std::size_t part :
         {std::size_t{key.tint}, std::size_t{key.background}, static_cast<std::size_t>(key.width),
          static_cast<std::size_t>(key.height), std::size_t{key.flipX}, std::size_t{key.blended},
          static_cast<std::size_t>(key.firstRow)}) {
        hash ^= part + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    }
    return hash;
}

TintCache::TintCache(SDL_Renderer* renderer, Uint32 opaqueFormat, std::size_t budgetBytes)
    : renderer_(renderer), opaqueFormat_(opaqueFormat), budget_(budgetBytes) {
    // Room for a screen's copies and the spares, so that steady frames do not allocate.
    entries_.reserve(128);
    missed_.reserve(128);
    spares_.reserve(kMaxSpares);
    emptyNodes_.reserve(kMaxSpares);
}

TintCache::~TintCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
    }
    for (const Entries::node_type& spare : spares_) {
        SDL_DestroyTexture(spare.mapped().texture);
    }
    if (scratch_ != nullptr) {
        SDL_FreeSurface(scratch_);
    }
}

TintCache::Key TintCache::MakeKey(const Picture& picture, const Request& request) {
    return {picture.texture,
            Pack(request.tint),
            request.over ? Pack(request.background) | 0xFF000000u : 0u,
            request.width,
            request.height,
            request.flipX,
            request.over && request.blended,
            request.rows > 0 ? request.firstRow : 0,
            CopyRows(request)};
}

// Only equal channels are rounded; a coloured tint and the alpha pass unchanged. Grey 5 becomes 7
// / 4 * 4 = 4 and grey 2 becomes 4, while 254 rounds to 256 and is capped at 255, so near-white
// shares the pure white copy.
SDL_Color TintCache::SharedTint(SDL_Color tint) {
    if (tint.r != tint.g || tint.g != tint.b) {
        return tint;
    }
    const int rounded = (tint.r + kGreyStep / 2) / kGreyStep * kGreyStep;
    const auto grey = static_cast<Uint8>(std::min(rounded, 255));
    return {grey, grey, grey, tint.a};
}

SDL_Texture* TintCache::Get(const Picture& picture, const Request& request) {
    const AlphaTiles* tiles = nullptr;
    return Get(picture, request, tiles);
}

SDL_Texture* TintCache::Get(const Picture& picture, const Request& asked,
                            const AlphaTiles*& tiles) {
    tiles = nullptr;
    if (picture.texture == nullptr || picture.pixels == nullptr || asked.width <= 0 ||
        asked.height <= 0) {
        return nullptr;
    }
    Request request = asked;
    request.tint = SharedTint(asked.tint);
    const Key key = MakeKey(picture, request);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        tiles = &it->second.tiles;
        return it->second.texture;
    }
    if (Resizing(key)) {
        return nullptr;
    }
    // A colour that changes every frame re-tints one texture in place rather than making one a
    // frame; the node is moved to its new key without allocating.
    if (auto stale = StaleSibling(key); stale != entries_.end()) {
        Entry& entry = Rekey(stale, key)->second;
        if (!Prepare(entry, picture, request)) {
            return nullptr;
        }
        tiles = &entry.tiles;
        return entry.texture;
    }
    if (request.over) {
        RetireBlendedSibling(key);
    }
    auto made = OutgrownSibling(key);
    if (made != entries_.end()) {
        // Made again with room to grow on, in the same node: a growing picture makes a texture
        // now and then, not at each new size.
        made = Rekey(made, key);
        Entry& entry = made->second;
        const bool bothGrew =
            request.width > entry.textureWidth && CopyRows(request) > entry.textureRows;
        const int width = WithRoom(entry.textureWidth, request.width, bothGrew);
        const int rows = WithRoom(entry.textureRows, CopyRows(request), bothGrew);
        SDL_DestroyTexture(entry.texture);
        bytes_ -= entry.bytes;
        entry.texture = nullptr;
        entry.bytes = 0;
        if (!Make(entry, request, width, rows)) {
            Drop(made);
            return nullptr;
        }
    } else if (made = IdleCopy(key); made != entries_.end()) {
        // A picture that replaces another of its size (the next step of a filling bar, drawn
        // from another picture) takes over its copy's texture.
        made = Rekey(made, key);
    } else {
        Entries::node_type node = TakeSpare(request);
        if (node.empty()) {
            made = entries_.try_emplace(key).first;
        } else {
            node.key() = key;
            bytes_ += node.mapped().bytes;
            made = entries_.insert(std::move(node)).position;
        }
        made->second.lastUsed = frame_;
        if (made->second.texture == nullptr &&
            !Make(made->second, request, request.width, CopyRows(request))) {
            Drop(made);
            return nullptr;
        }
    }
    if (!Prepare(made->second, picture, request)) {
        Drop(made);
        return nullptr;
    }
    tiles = &made->second.tiles;
    SDL_Texture* texture = made->second.texture;
    Evict();
    return texture;
}

bool TintCache::Resizing(const Key& key) {
    auto found = std::find_if(missed_.begin(), missed_.end(),
                              [&key](const Missed& missed) { return missed.source == key.source; });
    if (found == missed_.end()) {
        found = missed_.insert(missed_.end(), Missed{key.source});
    }
    Missed& missed = *found;
    const bool changed =
        missed.frame == frame_ - 1 && (missed.width != key.width || missed.height != key.height);
    // One new size is a picture drawn at another size from now on; a second in a row, one that
    // keeps changing.
    const bool resizing = changed && missed.changed;
    missed = {key.source, key.width, key.height, frame_, changed};
    return resizing;
}

TintCache::Entries::iterator TintCache::StaleSibling(const Key& key) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Key& other = it->first;
        const Entry& entry = it->second;
        const bool sameKind = other.source == key.source && other.SameKind(key);
        // Only at its size or larger: a picture that jitters between two sizes keeps a copy at
        // each rather than re-tinting one back and forth.
        const bool grownOrSame = key.width >= other.width && key.rows >= other.rows;
        if (sameKind && grownOrSame && entry.lastUsed < frame_ &&
            FitsWell(key.width, key.rows, entry.textureWidth, entry.textureRows) &&
            (best == entries_.end() || entry.lastUsed < best->second.lastUsed)) {
            best = it;
        }
    }
    return best;
}

TintCache::Entries::iterator TintCache::OutgrownSibling(const Key& key) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Key& other = it->first;
        const Entry& entry = it->second;
        const bool sameKind = other.source == key.source && other.SameKind(key);
        const bool outgrown = (key.width > entry.textureWidth || key.rows > entry.textureRows) &&
                              WithinGrowth(entry.textureWidth, key.width) &&
                              WithinGrowth(entry.textureRows, key.rows);
        if (sameKind && outgrown && entry.lastUsed < frame_ &&
            (best == entries_.end() || entry.lastUsed > best->second.lastUsed)) {
            best = it;
        }
    }
    return best;
}

TintCache::Entries::iterator TintCache::IdleCopy(const Key& key) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Key& other = it->first;
        const Entry& entry = it->second;
        // Drawn in the last frame, it may still be drawn later in this one.
        const bool idle = entry.lastUsed < frame_ - 1;
        const bool sameKind = other.SameKind(key);
        if (idle && sameKind &&
            FitsWell(key.width, key.rows, entry.textureWidth, entry.textureRows) &&
            (best == entries_.end() || entry.lastUsed < best->second.lastUsed)) {
            best = it;
        }
    }
    return best;
}

TintCache::Entries::iterator TintCache::Rekey(Entries::iterator entry, const Key& key) {
    auto node = entries_.extract(entry);
    node.key() = key;
    node.mapped().lastUsed = frame_;
    return entries_.insert(std::move(node)).position;
}

bool TintCache::Make(Entry& entry, const Request& request, int width, int rows) {
    const Uint32 argb = SDL_PIXELFORMAT_ARGB8888;
    const Uint32 format = request.over ? opaqueFormat_ : argb;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, rows);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, request.over ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++texturesMade_;
    entry.texture = texture;
    entry.textureWidth = width;
    entry.textureRows = rows;
    entry.bytes = BytesOf(width, rows);
    bytes_ += entry.bytes;
    // Room for the tiles of any copy the texture takes.
    entry.tiles.Begin(width, rows);
    return true;
}

void TintCache::RetireBlendedSibling(const Key& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Key& other = it->first;
        const bool blended = other.source == key.source && other.width == key.width &&
                             other.height == key.height && other.rows == key.rows &&
                             other.background == 0;
        if (blended && it->second.lastUsed < frame_) {
            Retire(it);
            return;
        }
    }
}

TintCache::Entries::node_type TintCache::TakeSpare(const Request& request) {
    const int rows = CopyRows(request);
    auto found = spares_.end();
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        const Key& key = it->key();
        const Entry& entry = it->mapped();
        if ((key.background != 0) == request.over &&
            FitsWell(request.width, rows, entry.textureWidth, entry.textureRows) &&
            (found == spares_.end() || entry.bytes < found->mapped().bytes)) {
            found = it;
        }
    }
    if (found == spares_.end()) {
        if (emptyNodes_.empty()) {
            return {};
        }
        Entries::node_type empty = std::move(emptyNodes_.back());
        emptyNodes_.pop_back();
        return empty;
    }
    Entries::node_type spare = std::move(*found);
    spares_.erase(found);
    spareBytes_ -= spare.mapped().bytes;
    return spare;
}

void TintCache::Retire(Entries::iterator entry) {
    Entries::node_type node = entries_.extract(entry);
    const std::size_t bytes = node.mapped().bytes;
    bytes_ -= bytes;
    if (bytes > kSpareBytes) {
        KeepEmpty(std::move(node));
        return;
    }
    // The spares given back longest ago make room: the latest are likeliest to show again.
    while (!spares_.empty() &&
           (spares_.size() >= kMaxSpares || spareBytes_ + bytes > kSpareBytes)) {
        spareBytes_ -= spares_.front().mapped().bytes;
        KeepEmpty(std::move(spares_.front()));
        spares_.erase(spares_.begin());
    }
    spareBytes_ += bytes;
    spares_.push_back(std::move(node));
}

void TintCache::Drop(Entries::iterator entry) {
    Entries::node_type node = entries_.extract(entry);
    bytes_ -= node.mapped().bytes;
    KeepEmpty(std::move(node));
}

void TintCache::KeepEmpty(Entries::node_type node) {
    Entry& entry = node.mapped();
    if (entry.texture != nullptr) {
        SDL_DestroyTexture(entry.texture);
    }
    entry.texture = nullptr;
    entry.textureWidth = 0;
    entry.textureRows = 0;
    entry.bytes = 0;
    if (emptyNodes_.size() < kMaxSpares) {
        emptyNodes_.push_back(std::move(node));
    }
}

SDL_Surface* TintCache::Scaled(const Picture& picture, const Request& request) {
    SDL_Surface* source = picture.pixels;
    if (source->w == request.width && source->h == request.height) {
        return source;
    }
    // The scratch only grows, keeping the larger of old and new in each direction: after 200 by
    // 50, a request for 50 by 200 makes it 200 by 200, and both sizes then fit without another
    // allocation.
    if (scratch_ == nullptr || scratch_->w < request.width || scratch_->h < request.height) {
        const int width =
            scratch_ != nullptr ? std::max(scratch_->w, request.width) : request.width;
        const int height =
            scratch_ != nullptr ? std::max(scratch_->h, request.height) : request.height;
        if (scratch_ != nullptr) {
            SDL_FreeSurface(scratch_);
        }
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (scratch_ == nullptr) {
            return nullptr;
        }
    }
    // Only this top-left area is written; the rest of a larger scratch keeps older pixels, so
    // callers must go by the request's size, not the surface's. The next scaled request overwrites
    // the result.
    SDL_Rect area{0, 0, request.width, request.height};
    return SDL_SoftStretchLinear(source, nullptr, scratch_, &area) == 0 ? scratch_ : nullptr;
}

bool TintCache::Prepare(Entry& entry, const Picture& picture, const Request& request) {
    SDL_Surface* source = Scaled(picture, request);
    void* target = nullptr;
    int pitch = 0;
    if (source == nullptr || SDL_LockTexture(entry.texture, nullptr, &target, &pitch) != 0) {
        return false;
    }
    ++preparations_;
    const Tinting tinting{Ramp(request.tint.r), Ramp(request.tint.g), Ramp(request.tint.b),
                          Ramp(request.tint.a), request.background};
    const PixelRows fromRows = RowsOf(*source);
    const PixelRows toRows{static_cast<Uint8*>(target), pitch};
    const int rows = CopyRows(request);
    const int firstRow = request.rows > 0 ? request.firstRow : 0;
    entry.tiles.Begin(request.width, rows);
    for (int y = 0; y < rows; ++y) {
        TintRow(tinting, request, fromRows.Row(firstRow + y), toRows.Row(y), y, entry.tiles);
    }
    SDL_UnlockTexture(entry.texture);
    return true;
}

void TintCache::Forget(const SDL_Texture* source) {
    std::erase_if(missed_, [source](const Missed& missed) { return missed.source == source; });
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (it->first.source == source) {
            Retire(it);  // its texture may serve the picture that comes in its place
        }
        it = next;
    }
}

void TintCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            Retire(it);
        }
        it = next;
    }
}

void TintCache::Evict() {
    while (bytes_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            // What this frame has drawn stays: its copies are still queued.
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) {
            return;
        }
        Retire(oldest);
    }
}

}  // namespace platform

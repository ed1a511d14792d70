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
    return (x * m + 127) / 255;
}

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
        auto node = entries_.extract(stale);
        node.key() = key;
        node.mapped().lastUsed = frame_;
        Entry& entry = entries_.insert(std::move(node)).position->second;
        if (!Prepare(entry, picture, request)) {
            return nullptr;
        }
        tiles = &entry.tiles;
        return entry.texture;
    }
    if (request.over) {
        RetireBlendedSibling(key);
    }
    if (Entries::node_type spare = TakeSpare(request); !spare.empty()) {
        spare.key() = key;
        spare.mapped().lastUsed = frame_;
        if (!Prepare(spare.mapped(), picture, request)) {
            SDL_DestroyTexture(spare.mapped().texture);
            return nullptr;
        }
        bytes_ += spare.mapped().bytes;
        Entry& entry = entries_.insert(std::move(spare)).position->second;
        Evict();
        tiles = &entry.tiles;
        return entry.texture;
    }
    Entry made;
    made.texture = Make(request);
    if (made.texture == nullptr) {
        return nullptr;
    }
    if (!Prepare(made, picture, request)) {
        SDL_DestroyTexture(made.texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    made.bytes = BytesOf(request.width, CopyRows(request));
    made.lastUsed = frame_;
    bytes_ += made.bytes;
    Entry& entry = entries_.emplace(key, std::move(made)).first->second;
    Evict();
    tiles = &entry.tiles;
    return entry.texture;
}

bool TintCache::Resizing(const Key& key) {
    Missed& missed = missed_[key.source];
    const bool changed =
        missed.frame == frame_ - 1 && (missed.width != key.width || missed.height != key.height);
    // One new size is a picture drawn at another size from now on; a second in a row, one that
    // keeps changing.
    const bool resizing = changed && missed.changed;
    missed = {key.width, key.height, frame_, changed};
    return resizing;
}

TintCache::Entries::iterator TintCache::StaleSibling(const Key& key) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Key& other = it->first;
        const bool sameShape = other.source == key.source && other.width == key.width &&
                               other.height == key.height && other.rows == key.rows &&
                               (other.background == 0) == (key.background == 0) &&
                               other.blended == key.blended;
        if (sameShape && it->second.lastUsed < frame_ &&
            (best == entries_.end() || it->second.lastUsed < best->second.lastUsed)) {
            best = it;
        }
    }
    return best;
}

SDL_Texture* TintCache::Make(const Request& request) {
    const Uint32 argb = SDL_PIXELFORMAT_ARGB8888;
    const Uint32 format = request.over ? opaqueFormat_ : argb;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                             request.width, CopyRows(request));
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, request.over ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        ++texturesMade_;
    }
    return texture;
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
    const auto fits = [&request](const Entries::node_type& spare) {
        const Key& key = spare.key();
        return key.width == request.width && key.rows == CopyRows(request) &&
               (key.background != 0) == request.over;
    };
    const auto found = std::find_if(spares_.begin(), spares_.end(), fits);
    if (found == spares_.end()) {
        return {};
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
    if (spares_.size() < kMaxSpares && spareBytes_ + bytes <= kSpareBytes) {
        spareBytes_ += bytes;
        spares_.push_back(std::move(node));
        return;
    }
    SDL_DestroyTexture(node.mapped().texture);
}

SDL_Surface* TintCache::Scaled(const Picture& picture, const Request& request) {
    SDL_Surface* source = picture.pixels;
    if (source->w == request.width && source->h == request.height) {
        return source;
    }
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
    const int rows = CopyRows(request);
    const int firstRow = request.rows > 0 ? request.firstRow : 0;
    entry.tiles.Begin(request.width, rows);
    const auto red = Ramp(request.tint.r);
    const auto green = Ramp(request.tint.g);
    const auto blue = Ramp(request.tint.b);
    const auto alpha = Ramp(request.tint.a);
    const SDL_Color under = request.background;
    const Uint32 underPixel =
        0xFF000000u | (Uint32{under.r} << 16) | (Uint32{under.g} << 8) | Uint32{under.b};
    const int last = request.width - 1;
    const PixelRows fromRows = RowsOf(*source);
    const PixelRows toRows{static_cast<Uint8*>(target), pitch};
    for (int y = 0; y < rows; ++y) {
        const Uint32* from = fromRows.Row(firstRow + y);
        Uint32* to = toRows.Row(y);
        // A tile's width of pixels at a time, their opacities counted into it once.
        for (int first = 0; first < request.width; first += AlphaTiles::kSize) {
            const int end = std::min(first + AlphaTiles::kSize, request.width);
            unsigned any = 0;
            unsigned all = 255;
            for (int x = first; x < end; ++x) {
                const Uint32 p = from[request.flipX ? last - x : x];
                const unsigned a = alpha[p >> 24];
                const unsigned r = red[(p >> 16) & 0xFF];
                const unsigned g = green[(p >> 8) & 0xFF];
                const unsigned b = blue[p & 0xFF];
                any |= a;
                all &= a;
                if (!request.over) {
                    to[x] = (a << 24) | (r << 16) | (g << 8) | b;
                    continue;
                }
                if (request.blended) {
                    to[x] =
                        0xFF000000u | BlendPixel((a << 24) | (r << 16) | (g << 8) | b, underPixel);
                    continue;
                }
                const unsigned rest = 255 - a;
                to[x] = 0xFF000000u | (((r * a + under.r * rest + 127) / 255) << 16) |
                        (((g * a + under.g * rest + 127) / 255) << 8) |
                        ((b * a + under.b * rest + 127) / 255);
            }
            entry.tiles.NoteRun(first, y, any, all);
        }
    }
    SDL_UnlockTexture(entry.texture);
    return true;
}

void TintCache::Free(const Entry& entry) {
    SDL_DestroyTexture(entry.texture);
    bytes_ -= entry.bytes;
}

void TintCache::Forget(const SDL_Texture* source) {
    missed_.erase(source);
    std::erase_if(entries_, [this, source](const auto& entry) {
        if (entry.first.source != source) {
            return false;
        }
        Free(entry.second);
        return true;
    });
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

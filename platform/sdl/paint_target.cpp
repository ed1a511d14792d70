#include "platform/sdl/paint_target.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/sdl/compact_picture.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/pixel_rows.h"

namespace platform {

namespace {

// Smaller copies are drawn with the renderer's own tinting: preparing them would cost more than
// it saves, and particles change size and colour every frame.
constexpr int kPreparedMinPixels = 64 * 64;
// Smaller pictures are one copy: the calls for their parts would cost more than the blending
// they save.
constexpr int kInPartsMinPixels = 64 * 64;
// Prepared copies may take as many pixels as this many screens: what one frame shows with
// room for what the next shows differently.
constexpr std::size_t kScreensOfCopies = 2;

bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The bitwise and is 255 only when all four channels are, so a white but translucent colour does
// not pass.
bool IsWhite(SDL_Color c) {
    return (c.r & c.g & c.b & c.a) == 255;
}

// Adding 127 rounds the division. Multiplying by 255 returns the channel unchanged, since (255x +
// 127) / 255 is x, so a white tint alters nothing.
Uint8 Scale(Uint8 x, Uint8 m) {
    return static_cast<Uint8>((x * m + 127) / 255);
}

SDL_Color Multiply(SDL_Color a, SDL_Color b) {
    return {Scale(a.r, b.r), Scale(a.g, b.g), Scale(a.b, b.b), Scale(a.a, b.a)};
}

// `over` blended onto the opaque `under`.
SDL_Color Over(SDL_Color over, SDL_Color under) {
    // At opacity 0 this gives the bottom channel exactly and at 255 the top one. Black at 128 over
    // white gives (0 + 255 * 127 + 127) / 255 = 127.
    const auto mix = [a = over.a](Uint8 top, Uint8 bottom) {
        return static_cast<Uint8>((top * a + bottom * (255 - a) + 127) / 255);
    };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

// `over` blended onto the opaque `under` as the renderer blends.
SDL_Color BlendedOver(SDL_Color over, SDL_Color under) {
    const auto pack = [](SDL_Color c) {
        return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    };
    const Uint32 pixel = BlendPixel(pack(over), pack(under) | 0xFF000000u);
    return {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
            static_cast<Uint8>(pixel), 255};
}

// Red, green and blue where ARGB8888 has them; the top byte alpha or unused.
bool HasArgbLayout(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

int Area(const SDL_Rect& rect) {
    return rect.w * rect.h;
}

// Prepared opaque copies share the window's format when it is 32-bit, so drawing them is a
// straight copy of rows.
Uint32 OpaqueFormat(Uint32 windowFormat) {
    // RGB888 is also 32 bits a pixel, with the top byte unused. For another window format the
    // copies are ARGB, and WayOnCanvas then finds that they do not match the canvas.
    const Uint32 argb = SDL_PIXELFORMAT_ARGB8888;
    return windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == argb ? windowFormat : argb;
}

// Every pixel the same and opaque.
bool FindUniform(SDL_Surface* surface, SDL_Color& colour) {
    // The shifts below read ARGB8888, which Upload has converted to before calling.
    if (SDL_LockSurface(surface) != 0) {
        return false;
    }
    const PixelRows rows = RowsOf(*surface);
    // An empty surface gives 0, whose opacity byte fails the test below, so it is never uniform.
    const Uint32 first = surface->w > 0 && surface->h > 0 ? rows.Row(0)[0] : 0;
    bool uniform = (first >> 24) == 0xFF;
    for (int y = 0; uniform && y < surface->h; ++y) {
        const Uint32* row = rows.Row(y);
        uniform = std::all_of(row, row + surface->w, [first](Uint32 p) { return p == first; });
    }
    SDL_UnlockSurface(surface);
    // Written even when the answer is false; the caller relies on it only with a true result.
    colour = {static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8),
              static_cast<Uint8>(first), 255};
    return uniform;
}

// The source pixels a linear scaling reads for a run of `count` output pixels from `first`, out of
// `scaled` made from `original`; a pixel either side for the filter and one for rounding.
void SourceSpan(int first, int count, int scaled, int original, int& from, int& to) {
    const auto ratio = [&](int at) { return static_cast<std::int64_t>(at) * original; };
    from = static_cast<int>(ratio(first) / scaled) - 2;
    to = static_cast<int>((ratio(first + count) + scaled - 1) / scaled) + 2;
}

// The largest part of `surface` all of the colour of its top-left pixel that is the whole
// picture but for at most its last column and last row; empty when there is none.
SDL_Rect FindPlainPart(SDL_Surface* surface, SDL_Color& colour) {
    if (surface->w < 2 || surface->h < 2 || SDL_LockSurface(surface) != 0) {
        return {};
    }
    const PixelRows rows = RowsOf(*surface);
    const Uint32 first = rows.Row(0)[0];
    int width = surface->w;
    int height = surface->h;
    bool plain = true;
    for (int y = 0; plain && y < surface->h; ++y) {
        const Uint32* row = rows.Row(y);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] == first || x >= width || y >= height) {
                continue;
            }
            if (x == surface->w - 1) {
                width = x;
            } else if (y == surface->h - 1) {
                height = y;
            } else {
                plain = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    colour = {static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8),
              static_cast<Uint8>(first), static_cast<Uint8>(first >> 24)};
    return plain ? SDL_Rect{0, 0, width, height} : SDL_Rect{};
}

}  // namespace

PaintTarget::PaintTarget(SDL_Renderer* renderer, Uint32 windowFormat, bool software,
                         SDL_Surface* canvas)
    : renderer_(renderer), ownCanvas_(canvas) {
    if (software) {
        tints_.emplace(renderer_, OpaqueFormat(windowFormat));
    }
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_ != nullptr) {
        const Uint32 pixel = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &pixel, sizeof pixel);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    if (!software) {
        WarmRenderer();
    }
}

void PaintTarget::WarmRenderer() {
    // Clear pixels, blended: these copies leave the output as it was.
    std::array<Uint32, 9> pixels{};
    pixels.fill(0x00FFFFFFu);
    for (const SDL_Point size :
         {SDL_Point{1, 1}, SDL_Point{3, 1}, SDL_Point{1, 3}, SDL_Point{3, 3}}) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, size.x, size.y);
        if (texture == nullptr) {
            continue;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), size.x * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, 128, 128, 128);
        const SDL_Rect enlarged{0, 0, 8, 8};
        const SDL_Rect unscaled{0, 0, size.x, size.y};
        SDL_RenderCopy(renderer_, texture, nullptr, &enlarged);
        SDL_RenderCopy(renderer_, texture, nullptr, &unscaled);
        SDL_RenderFlush(renderer_);
        SDL_DestroyTexture(texture);
    }
    // Fills blended and not: the opaque one black, as a new output is before its first frame.
    const SDL_Rect corner{0, 0, 1, 1};
    for (const SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, mode == SDL_BLENDMODE_BLEND ? 0 : 255);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderFillRect(renderer_, &corner);
    }
    SDL_RenderFlush(renderer_);
}

// The renderer must still be alive here, because SDL destroys a renderer's textures along with it
// and white_ would be left dangling.
PaintTarget::~PaintTarget() {
    tints_.reset();
    if (white_ != nullptr) {
        SDL_DestroyTexture(white_);
    }
}

void PaintTarget::BeginFrame(int width, int height, Color clear) {
    width_ = width;
    height_ = height;
    if (tints_) {
        tints_->SetBudget(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 *
                          kScreensOfCopies);
    }
    SetClip(nullptr);
    canvas_ = FindCanvas();
    if (canvas_ == nullptr) {
        clearTiles_.Forget();  // the renderer's own clear covers all of it
    }
    queued_ = true;  // whatever came before this frame
    clear_ = Quantised(clear.WithAlpha(1.0f));
    clearPending_ = true;
    clearFolded_ = false;
    touchedCount_ = 0;
    touchedAll_ = false;
}

void PaintTarget::Flush() {
    if (!clearPending_) {
        return;
    }
    clearPending_ = false;
    clearSteady_ = lastClear_ && SameColour(*lastClear_, clear_);
    lastClear_ = clear_;
    lastUnfolded_ = clear_;
    if (canvas_ != nullptr) {
        SettleRenderer();
        clearTiles_.Begin(canvas_, SDL_MapRGBA(canvas_->format, clear_.r, clear_.g, clear_.b, 255));
        return;
    }
    // The renderer clears all of the target whatever the clip.
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderClear(renderer_);
    queued_ = true;
}

// Returns the pixels to write into directly, or nullptr when everything must go through the
// renderer: no software renderer, a render target set, or a surface whose layout or size does not
// fit.
SDL_Surface* PaintTarget::FindCanvas() const {
    if (!tints_ || SDL_GetRenderTarget(renderer_) != nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = ownCanvas_;
    if (surface == nullptr) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }
    // The direct copies handle 32-bit pixels, do not lock the canvas, and take coordinates to be
    // those of the frame.
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
        surface->w != width_ || surface->h != height_) {
        return nullptr;
    }
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const SDL_Rect output{0, 0, width_, height_};
    // Direct writes know nothing of the renderer's scale or viewport, so either one being set
    // would put them in a different place from renderer draws.
    const bool unscaled = scaleX == 1.0f && scaleY == 1.0f && SDL_RectEquals(&viewport, &output);
    return unscaled ? surface : nullptr;
}

void PaintTarget::SettleRenderer() {
    if (queued_) {
        // SDL batches its draw calls. Without this flush an earlier draw could run after a direct
        // write and cover it.
        SDL_RenderFlush(renderer_);
        queued_ = false;
    }
}

void PaintTarget::PrepareCanvas(const SDL_Rect& rect, const SDL_Rect& covered) {
    if (canvas_ != nullptr) {
        clearTiles_.Prepare(rect, covered);
    }
}

// Has to come before the SDL draw call it announces: the canvas is prepared for the rect, and
// queued_ makes the next direct write flush that call first.
void PaintTarget::BeforeRendererDraws(const SDL_Rect& rect, const SDL_Rect& covered) {
    PrepareCanvas(rect, covered);
    queued_ = true;
}

void PaintTarget::EndFrame() {
    // A frame in which nothing was drawn still needs its clear.
    Flush();
    if (canvas_ != nullptr) {
        clearTiles_.Finish();
    }
    if (tints_) {
        tints_->EndFrame();
    }
}

void PaintTarget::SetClip(const SDL_Rect* clip) {
    // No clip equals no clip, and a given rect equals only an active clip with the same numbers.
    // Repeated settings then cost no renderer call.
    const bool same = clip == nullptr ? !clipped_ : clipped_ && SDL_RectEquals(clip, &clip_);
    if (same) {
        return;
    }
    clipped_ = clip != nullptr;
    // A copy is kept because Visible has to apply the clip to direct writes, which the renderer
    // does not clip.
    clip_ = clip != nullptr ? *clip : SDL_Rect{};
    SDL_RenderSetClipRect(renderer_, clip);
}

// Cuts a rect to the window and then to the clip: x -10 and width 50 become x 0 and width 40. An
// empty rect is never visible. The result is meaningful only when this returns true.
bool PaintTarget::Visible(const SDL_Rect& rect, SDL_Rect& visible) const {
    const SDL_Rect output{0, 0, width_, height_};
    if (SDL_IntersectRect(&rect, &output, &visible) == SDL_FALSE) {
        return false;
    }
    return !clipped_ || SDL_IntersectRect(&visible, &clip_, &visible) == SDL_TRUE;
}

// Works on whole rects, so it may call an area touched where nothing shows, but it does not miss a
// recorded draw.
bool PaintTarget::Untouched(const SDL_Rect& rect) const {
    if (touchedAll_) {
        return false;
    }
    return std::none_of(
        touched_.begin(), touched_.begin() + touchedCount_,
        [&rect](const SDL_Rect& other) { return SDL_HasIntersection(&rect, &other); });
}

void PaintTarget::Touch(const SDL_Rect& rect) {
    if (touchedCount_ < kMaxTouched) {
        touched_[touchedCount_++] = rect;
    } else {
        // With the list full, everything counts as touched for the rest of the frame. That costs
        // the shortcut over the clear but keeps the picture right.
        touchedAll_ = true;
    }
}

void PaintTarget::Fill(const SDL_Rect& rect, Color colour) {
    FillColour(rect, Quantised(colour));
}

void PaintTarget::FillColour(const SDL_Rect& rect, SDL_Color colour) {
    SDL_Rect visible;
    if (colour.a == 0 || !Visible(rect, visible)) {
        return;
    }
    const bool coversAll =
        visible.x == 0 && visible.y == 0 && visible.w == width_ && visible.h == height_;
    if (clearPending_ && coversAll) {
        clear_ = Over(colour, clear_);
        return;
    }
    Flush();
    // A see-through fill (a window's dimming of the screen) blends on the canvas at once, by the
    // renderer's own arithmetic but several times faster than its blended fill.
    if (colour.a < 255 && canvas_ != nullptr) {
        SettleRenderer();
        PrepareCanvas(visible);
        if (BlendFill(RowsOf(*canvas_), canvas_->format->format, visible, colour)) {
            Touch(visible);
            return;
        }
    }
    BeforeRendererDraws(visible, colour.a == 255 ? visible : SDL_Rect{});
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_SetRenderDrawBlendMode(renderer_,
                               colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(renderer_, &visible);
    Touch(visible);
}

void PaintTarget::Draw(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_Rect& to,
                       bool flipX) {
    const SDL_Color colour = Quantised(tint);
    SDL_Rect visible;
    if (colour.a == 0 || !Visible(to, visible)) {
        return;
    }
    if (picture.uniform) {
        FillColour(to, Multiply(picture.colour, colour));
        return;
    }
    if ((picture.texture == nullptr && picture.compact == nullptr) ||
        FoldIntoClear(picture, colour, from, to, visible, flipX)) {
        return;
    }
    if (FillsCompact(picture, colour, from, to, visible, flipX)) {
        return;
    }
    Flush();
    if (!DrawPrepared(picture, colour, from, to, visible, flipX)) {
        if (const Picture& whole = Whole(picture); whole.texture != nullptr) {
            DrawDirect(whole, colour, from, to, visible, flipX);
        }
    }
    Touch(visible);
}

bool PaintTarget::DrawPrepared(const Picture& drawn, SDL_Color tint, const SDL_Rect& from,
                               const SDL_Rect& to, const SDL_Rect& visible, bool flipX) {
    if (!tints_ || Area(to) < kPreparedMinPixels || from.w <= 0 || from.h <= 0) {
        return false;
    }
    const bool over = clearSteady_ && Untouched(visible);
    const bool scaled = from.w != to.w || from.h != to.h;
    const bool plain = !scaled && !flipX && IsWhite(tint);
    const bool compact = drawn.compact != nullptr;
    // Blended over what is drawn, a part that is opaque or has nothing drawn under it yet can be
    // laid from a copy over the clear colour instead, which is the same there.
    const bool inParts = !over && clearSteady_ && drawn.tiles != nullptr;
    if (!over && plain && !inParts && !compact) {
        return false;  // a plain copy already
    }
    SDL_Rect source{};
    TintCache::Request request = CopyRequest(drawn, tint, from, to, flipX, source);
    request.over = over;
    // A compact picture is made whole only when no fill draws the same.
    const bool direct = plain && !over;
    if ((!direct || compact) &&
        DrawPlainCopy(drawn, request, Shown(source, to, visible), visible)) {
        return true;
    }
    const Picture& picture = Whole(drawn);
    if (picture.texture == nullptr) {
        return true;  // nothing to draw from
    }
    if (direct && !(clearSteady_ && picture.tiles != nullptr)) {
        return false;  // a plain copy already
    }
    const AlphaTiles* tiles = nullptr;
    SDL_Texture* copy = nullptr;
    if (direct) {
        copy = picture.texture;
        tiles = picture.tiles;
        SDL_SetTextureColorMod(copy, 255, 255, 255);
        SDL_SetTextureAlphaMod(copy, 255);
    } else {
        TintCache::KeepToBand(picture, Shown(source, to, visible), request, source);
        copy = tints_->Get(picture, request, tiles);
    }
    if (copy == nullptr) {
        return false;
    }
    if (!InParts(tiles, source, to)) {
        Lay(copy, Shown(source, to, visible), visible);
        return true;
    }
    // Laid over a clear colour that changed, copies would be prepared again every frame.
    if (over || !clearSteady_) {
        tiles->Spans(Shown(source, to, visible), false, spans_);
        CopySpans(copy, nullptr, source, to);
        return true;
    }
    // Spans marked opaque from here on are those laid from the copy over the clear: decided a
    // row of tiles at a time, before rows are merged, so that a picture partly over nothing
    // drawn yet is laid there.
    tiles->RowSpans(Shown(source, to, visible), true, spans_);
    bool anyLaid = false;
    for (AlphaTiles::Span& span : spans_) {
        span.opaque = span.opaque || Untouched(Onto(span.part, source, to));
        anyLaid = anyLaid || span.opaque;
    }
    AlphaTiles::MergeRows(spans_);
    SDL_Texture* laid = nullptr;
    if (anyLaid) {
        const AlphaTiles* same = nullptr;  // the copy's, by the same tinted opacity
        request.over = true;
        laid = tints_->Get(picture, request, same);
    }
    CopySpans(copy, laid, source, to);
    return true;
}

TintCache::Request PaintTarget::CopyRequest(const Picture& picture, SDL_Color tint,
                                            const SDL_Rect& from, const SDL_Rect& to, bool flipX,
                                            SDL_Rect& source) const {
    // The copy is the whole picture at the scale of this draw; `from` maps into it.
    const double scaleX = static_cast<double>(to.w) / from.w;
    const double scaleY = static_cast<double>(to.h) / from.h;
    TintCache::Request request;
    request.tint = tint;
    request.width = std::max(to.w, static_cast<int>(std::lround(picture.width * scaleX)));
    request.height = std::max(to.h, static_cast<int>(std::lround(picture.height * scaleY)));
    request.flipX = flipX;
    request.background = clear_;
    request.blended = clearFolded_;
    source = {std::clamp(static_cast<int>(std::lround(from.x * scaleX)), 0, request.width - to.w),
              std::clamp(static_cast<int>(std::lround(from.y * scaleY)), 0, request.height - to.h),
              to.w, to.h};
    if (flipX) {
        source.x = request.width - source.x - source.w;
    }
    return request;
}

bool PaintTarget::ShowsOnlyPlainPart(const Picture& picture, const TintCache::Request& request,
                                     const SDL_Rect& shown, SDL_Color& tinted) {
    if (picture.plainPart.w <= 0) {
        return false;
    }
    // Back to the columns of the unmirrored copy, then to the picture's.
    const int left = request.flipX ? request.width - shown.x - shown.w : shown.x;
    int fromX = 0;
    int toX = 0;
    int fromY = 0;
    int toY = 0;
    SourceSpan(left, shown.w, request.width, picture.width, fromX, toX);
    SourceSpan(shown.y, shown.h, request.height, picture.height, fromY, toY);
    const SDL_Rect& part = picture.plainPart;
    if (fromX < part.x || fromY < part.y || toX > part.x + part.w || toY > part.y + part.h) {
        return false;
    }
    // The copy's pixel there, as the tint cache makes it.
    tinted = Multiply(picture.plainColour, TintCache::SharedTint(request.tint));
    return true;
}

bool PaintTarget::FoldIntoClear(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                                const SDL_Rect& to, const SDL_Rect& visible, bool flipX) {
    // Only where DrawPlainCopy would lay this draw over a steady clear as one opaque fill of the
    // whole output: the clear before the fold must be last frame's. Copies laid over the fold
    // blend as BlendRow does, which is the renderer's arithmetic on ARGB's layout only.
    const bool wholeOutput =
        visible.x == 0 && visible.y == 0 && visible.w == width_ && visible.h == height_;
    if (!tints_ || !clearPending_ || canvas_ == nullptr ||
        !HasArgbLayout(canvas_->format->format) || !wholeOutput || Area(to) < kPreparedMinPixels ||
        from.w <= 0 || from.h <= 0 || !lastUnfolded_ || !SameColour(*lastUnfolded_, clear_)) {
        return false;
    }
    SDL_Rect source{};
    const TintCache::Request request = CopyRequest(picture, tint, from, to, flipX, source);
    SDL_Color tinted{};
    if (!ShowsOnlyPlainPart(picture, request, Shown(source, to, visible), tinted)) {
        return false;
    }
    const SDL_Color unfolded = clear_;
    clear_ = Over(tinted, clear_);
    // Flushed at once, so that what follows is drawn as it would be after the fill; laid over
    // this clear, copies are made as they would blend onto the fill.
    Flush();
    lastUnfolded_ = unfolded;
    clearFolded_ = true;
    return true;
}

bool PaintTarget::FillsCompact(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                               const SDL_Rect& to, const SDL_Rect& visible, bool flipX) {
    // The software renderer's copies go through DrawPrepared, which knows what lies under them.
    if (tints_ || picture.compact == nullptr || from.w <= 0 || from.h <= 0) {
        return false;
    }
    // The picture's pixels the visible part samples, with the filter's reach around them.
    const int left = visible.x - to.x;
    const int shownLeft = flipX ? to.w - left - visible.w : left;
    int fromX = 0;
    int toX = 0;
    int fromY = 0;
    int toY = 0;
    SourceSpan(shownLeft, visible.w, to.w, from.w, fromX, toX);
    SourceSpan(visible.y - to.y, visible.h, to.h, from.h, fromY, toY);
    // Before the picture's first pixels the renderer samples those pixels again.
    const SDL_Rect& part = picture.plainPart;
    if (std::max(0, from.x + fromX) < part.x || std::max(0, from.y + fromY) < part.y ||
        from.x + toX > part.x + part.w || from.y + toY > part.y + part.h) {
        return false;
    }
    FillColour(visible, Multiply(picture.plainColour, tint));
    return true;
}

bool PaintTarget::DrawPlainCopy(const Picture& picture, const TintCache::Request& request,
                                const SDL_Rect& shown, const SDL_Rect& visible) {
    // Over what is drawn, a copy's parts go over the clear or blended by what lies under each:
    // left to the copy. Blending goes straight onto the canvas.
    const bool over = request.over;
    if (picture.plainPart.w <= 0 || canvas_ == nullptr || (!over && clearSteady_)) {
        return false;
    }
    SDL_Color tinted{};
    if (!ShowsOnlyPlainPart(picture, request, shown, tinted)) {
        return false;
    }
    if (over) {
        FillColour(visible, request.blended ? BlendedOver(tinted, request.background)
                                            : Over(tinted, request.background));
        return true;
    }
    if (tinted.a == 0) {
        return true;  // a clear copy is left out
    }
    if (!HasArgbLayout(canvas_->format->format)) {
        return false;  // blended by the renderer, which converts
    }
    const Uint32 pixel = (Uint32{tinted.a} << 24) | (Uint32{tinted.r} << 16) |
                         (Uint32{tinted.g} << 8) | Uint32{tinted.b};
    plainRow_.assign(static_cast<std::size_t>(visible.w), pixel);
    SettleRenderer();
    PrepareCanvas(visible);
    const PixelRows onto = RowsOf(*canvas_);
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        BlendRow(plainRow_.data(), onto.Row(y) + visible.x, visible.w);
    }
    return true;
}

void PaintTarget::DrawDirect(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                             const SDL_Rect& to, const SDL_Rect& visible, bool flipX) {
    SDL_Texture* texture = picture.texture;
    // Colour and opacity stay on the texture after the draw, so they are set on each draw, white
    // included.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // The plain copy is far cheaper in the software renderer.
    if (flipX) {
        // The flipped copy is given the full target and the renderer trims it, so only the visible
        // part is announced.
        BeforeRendererDraws(visible);
        SDL_RenderCopyEx(renderer_, texture, &from, &to, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    } else if (tints_ && InParts(picture.tiles, from, to)) {
        // Accelerated renderers blend at no cost worth more calls.
        picture.tiles->Spans(Shown(from, to, visible), false, spans_);
        CopySpans(texture, nullptr, from, to);
    } else if (from.w == to.w && from.h == to.h) {
        // At equal sizes source and target can be cut alike to the visible part, which may let Lay
        // write to the canvas.
        Lay(texture, Shown(from, to, visible), visible);
    } else {
        BeforeRendererDraws(visible);
        SDL_RenderCopy(renderer_, texture, &from, &to);
    }
}

// Spans are positions in the texture's own pixels, so they can be used only where one source pixel
// is one target pixel.
bool PaintTarget::InParts(const AlphaTiles* tiles, const SDL_Rect& from, const SDL_Rect& to) {
    return tiles != nullptr && from.w == to.w && from.h == to.h && Area(to) >= kInPartsMinPixels;
}

// Finds the source part behind the visible area of an unscaled draw: a picture placed at x -10 and
// visible from 0 starts at source x 10.
SDL_Rect PaintTarget::Shown(const SDL_Rect& from, const SDL_Rect& to, const SDL_Rect& visible) {
    return {from.x + visible.x - to.x, from.y + visible.y - to.y, visible.w, visible.h};
}

// The reverse of Shown: moves a part of the source to where it falls on the target.
SDL_Rect PaintTarget::Onto(const SDL_Rect& part, const SDL_Rect& from, const SDL_Rect& to) {
    return {to.x + part.x - from.x, to.y + part.y - from.y, part.w, part.h};
}

// Draws the list in spans_, which the caller has just filled. With laid null, each span comes from
// the first texture.
void PaintTarget::CopySpans(SDL_Texture* texture, SDL_Texture* laid, const SDL_Rect& from,
                            const SDL_Rect& to) {
    for (const AlphaTiles::Span& span : spans_) {
        Lay(span.opaque && laid != nullptr ? laid : texture, span.part, Onto(span.part, from, to));
    }
}

void PaintTarget::Lay(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& at) {
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(texture, &mode);
    // A copy without blending replaces all it covers: no clear is needed under it.
    const SDL_Rect covered = mode == SDL_BLENDMODE_NONE ? at : SDL_Rect{};
    const CanvasWay way = WayOnCanvas(texture, mode, part, at);
    // The renderer takes over both when a direct write is ruled out and when the texture cannot be
    // locked.
    if (way == CanvasWay::kNone || !LayOnCanvas(texture, way, part, at, covered)) {
        BeforeRendererDraws(at, covered);
        SDL_RenderCopy(renderer_, texture, &part, &at);
    }
}

PaintTarget::CanvasWay PaintTarget::WayOnCanvas(SDL_Texture* texture, SDL_BlendMode mode,
                                                const SDL_Rect& part, const SDL_Rect& at) const {
    SDL_Rect shown;
    if (canvas_ == nullptr || part.w != at.w || part.h != at.h || !Visible(at, shown) ||
        !SDL_RectEquals(&shown, &at)) {
        return CanvasWay::kNone;
    }
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, &format, nullptr, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    if ((r & g & b & a) != 255 || SDL_IntersectRect(&part, &whole, &shown) == SDL_FALSE ||
        !SDL_RectEquals(&shown, &part)) {
        return CanvasWay::kNone;
    }
    // Opaque copies share the canvas's layout; anything else blends as an ARGB picture.
    if (mode == SDL_BLENDMODE_NONE && format == canvas_->format->format) {
        return CanvasWay::kCopied;
    }
    // The blend reads and writes both as ARGB: a canvas with red and blue the other way round
    // (the page's, without WebGL) is left to the renderer, which converts.
    if (mode == SDL_BLENDMODE_BLEND && format == SDL_PIXELFORMAT_ARGB8888 &&
        HasArgbLayout(canvas_->format->format)) {
        return CanvasWay::kBlended;
    }
    return CanvasWay::kNone;
}

// Returns false before the canvas is prepared or written, so Lay can still give the same draw to
// the renderer.
bool PaintTarget::LayOnCanvas(SDL_Texture* texture, CanvasWay way, const SDL_Rect& part,
                              const SDL_Rect& at, const SDL_Rect& covered) {
    // Earlier renderer draws may lie beneath this one, so they have to land first.
    SettleRenderer();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) {
        return false;
    }
    PrepareCanvas(at, covered);
    const PixelRows from{static_cast<Uint8*>(pixels), pitch};
    const PixelRows onto = RowsOf(*canvas_);
    // The locked pointer is already at the part's corner, so the source starts at 0, 0.
    const SDL_Rect all{0, 0, part.w, part.h};
    if (way == CanvasWay::kCopied) {
        CopyPixels(from, all, onto, {at.x, at.y});
    } else {
        BlendPixels(from, all, onto, {at.x, at.y});
    }
    // The software renderer's texture is its own rows: unlocking copies nothing back.
    SDL_UnlockTexture(texture);
    return true;
}

void PaintTarget::DrawRotated(const Picture& picture, Color tint, const SDL_Rect& from,
                              const SDL_FRect& to, double degrees, SDL_FPoint pivot,
                              SDL_RendererFlip flip) {
    SDL_Color colour = Quantised(tint);
    SDL_Texture* texture = picture.uniform ? nullptr : Whole(picture).texture;
    SDL_Rect source = from;
    if (picture.uniform) {
        colour = Multiply(picture.colour, colour);
        texture = white_;
        source = {0, 0, 1, 1};
    }
    const SDL_Rect bounds = TurnedBounds(to, degrees, pivot);
    SDL_Rect visible;
    if (colour.a == 0 || texture == nullptr || !Visible(bounds, visible)) {
        return;
    }
    Flush();
    BeforeRendererDraws(visible);
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopyExF(renderer_, texture, &source, &to, degrees, &pivot, flip);
    Touch(visible);
}

PaintTarget::Pixels PaintTarget::PreparePixels(SDL_Surface* surface, bool findUniform) {
    Pixels pixels;
    if (surface == nullptr) {
        return pixels;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The renderer's blitters are fastest between layouts with the window's channel order.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (surface == nullptr) {
            return pixels;
        }
    }
    pixels.width = surface->w;
    pixels.height = surface->h;
    if (findUniform && FindUniform(surface, pixels.colour)) {
        pixels.uniform = true;
        SDL_FreeSurface(surface);
        return pixels;
    }
    if (surface->w * surface->h >= kInPartsMinPixels && SDL_LockSurface(surface) == 0) {
        pixels.tiles = new AlphaTiles();
        pixels.tiles->Analyse(*surface);
        SDL_UnlockSurface(surface);
    }
    if (surface->w * surface->h >= kPreparedMinPixels) {
        pixels.plainPart = FindPlainPart(surface, pixels.plainColour);
    }
    pixels.surface = surface;
    return pixels;
}

PaintTarget::Pixels PaintTarget::PreparePixels(PlainRaster raster) {
    Pixels pixels;
    pixels.width = raster.width();
    pixels.height = raster.height();
    const Uint32 colour = raster.colour();
    const SDL_Color channels{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                             static_cast<Uint8>(colour), static_cast<Uint8>(colour >> 24)};
    const SDL_Rect part = raster.part();
    if (part.w == raster.width() && part.h == raster.height() && channels.a == 255) {
        pixels.uniform = true;
        pixels.colour = channels;
        return pixels;
    }
    pixels.plainPart = part;
    pixels.plainColour = channels;
    pixels.plain = std::move(raster);
    return pixels;
}

void PaintTarget::Discard(Pixels& pixels) {
    if (pixels.surface != nullptr) {
        SDL_FreeSurface(pixels.surface);
    }
    delete pixels.tiles;
    pixels = Pixels{};
}

Picture PaintTarget::Upload(Pixels pixels) {
    Picture picture;
    picture.width = pixels.width;
    picture.height = pixels.height;
    picture.uniform = pixels.uniform;
    picture.colour = pixels.colour;
    if (pixels.plain) {
        picture.plainPart = pixels.plainPart;
        picture.plainColour = pixels.plainColour;
        picture.compact = new CompactPicture{std::move(*pixels.plain), Picture{}};
        return picture;
    }
    SDL_Surface* surface = pixels.surface;
    if (surface == nullptr) {
        delete pixels.tiles;
        return picture;
    }
    if (tints_) {
        picture.texture = UploadShared(surface, picture.pixels);
    } else {
        picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    SDL_FreeSurface(surface);
    if (picture.texture != nullptr) {
        picture.tiles = pixels.tiles;
        if (tints_) {
            picture.plainPart = pixels.plainPart;
            picture.plainColour = pixels.plainColour;
        }
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    } else {
        delete pixels.tiles;
    }
    return picture;
}

// Returns nullptr with no view set when any step fails, after destroying a texture already made.
// The surface must be ARGB8888, as Upload makes sure.
SDL_Texture* PaintTarget::UploadShared(SDL_Surface* surface, SDL_Surface*& pixels) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* memory = nullptr;
    int pitch = 0;
    if (texture == nullptr || SDL_LockTexture(texture, nullptr, &memory, &pitch) != 0) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        return nullptr;
    }
    // Rows are copied one at a time because the two pitches may differ; only the four bytes of
    // each pixel are taken, not the padding.
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(static_cast<Uint8*>(memory) + static_cast<std::ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4);
    }
    // The software renderer's texture is a surface in memory that stays where it is while the
    // texture lives, and unlocking copies nothing: the locked rows are the texture's own.
    SDL_UnlockTexture(texture);
    // The view owns no memory, so it must not be read after the texture is destroyed.
    pixels = SDL_CreateRGBSurfaceWithFormatFrom(memory, surface->w, surface->h, 32, pitch,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

const Picture& PaintTarget::Whole(const Picture& picture) {
    CompactPicture* compact = picture.compact;
    if (compact == nullptr) {
        return picture;
    }
    if (compact->whole.texture == nullptr) {
        compact->whole = Upload(compact->raster.Whole(), false);
    }
    return compact->whole;
}

void PaintTarget::Release(Picture& picture) {
    if (picture.compact != nullptr) {
        Release(picture.compact->whole);
        delete picture.compact;
    }
    if (picture.texture != nullptr) {
        if (tints_) {
            tints_->Forget(picture.texture);
        }
        SDL_DestroyTexture(picture.texture);
    }
    if (picture.pixels != nullptr) {
        SDL_FreeSurface(picture.pixels);  // a view of the texture's rows, which went with it
    }
    delete picture.tiles;
    picture = Picture{};
}

}  // namespace platform

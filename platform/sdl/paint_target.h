#pragma once
// One frame's drawing onto the renderer: full-screen plain fills made before anything else (the
// field's backdrop) fold into the frame's single clear, uniform pictures are drawn as filled
// rectangles, and under the software renderer tinted, scaled or mirrored pictures are drawn from
// prepared copies, laid over the cleared colour where nothing has been drawn yet. Large pictures
// drawn at their own size by the software renderer are copied in parts: their clear tiles left
// out, and their opaque ones and those over nothing drawn yet laid from a copy over the clear
// without blending. Under the software renderer, plain unscaled copies are drawn straight onto
// the renderer's own pixels.

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/alpha_tiles.h"
#include "platform/sdl/clear_tiles.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/plain_raster.h"
#include "platform/sdl/tint_cache.h"

namespace platform {

class PaintTarget {
public:
    // `windowFormat`: the pixel format of the window, which prepared opaque copies share.
    // `canvas`: the surface a software renderer draws onto when it is not a window's.
    PaintTarget(SDL_Renderer* renderer, Uint32 windowFormat, bool software,
                SDL_Surface* canvas = nullptr);
    ~PaintTarget();
    PaintTarget(const PaintTarget&) = delete;
    PaintTarget& operator=(const PaintTarget&) = delete;

    void BeginFrame(int width, int height, Color clear);
    // Draws the clear if nothing has yet; before presenting or reading the frame back.
    void EndFrame();
    // Something other than this target has drawn on the renderer's pixels since its last frame.
    void ForgetCanvas() { clearTiles_.Forget(); }
    // Later drawing is cut to `clip` (output pixels); nullptr for none.
    void SetClip(const SDL_Rect* clip);

    void Fill(const SDL_Rect& rect, Color colour);
    // `from` in picture pixels, rows from the top; `to` in output pixels.
    void Draw(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_Rect& to,
              bool flipX = false);
    // Turned by `degrees` clockwise about `pivot` (relative to `to`).
    void DrawRotated(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_FRect& to,
                     double degrees, SDL_FPoint pivot, SDL_RendererFlip flip);

    // What of a picture's upload needs no renderer, so that it can be made on any thread: its
    // pixels in the layout pictures are drawn from, whether they are all one opaque colour, and
    // (large enough) where they are clear, opaque or mixed.
    struct Pixels {
        SDL_Surface* surface = nullptr;  // nullptr once uniform, or on failure
        int width = 0;
        int height = 0;
        bool uniform = false;
        SDL_Color colour{255, 255, 255, 255};
        AlphaTiles* tiles = nullptr;     // owned until uploaded
        SDL_Rect plainPart{0, 0, 0, 0};  // as Picture's
        SDL_Color plainColour{0, 0, 0, 0};
        // A plain picture without its pixels (no surface), uploaded compact.
        std::optional<PlainRaster> plain;
    };
    // Takes the surface.
    static Pixels PreparePixels(SDL_Surface* surface, bool findUniform);
    // A plain picture, uniform when it is all one opaque colour.
    static Pixels PreparePixels(PlainRaster raster);
    // A picture of the prepared pixels, which it takes; no texture (and not uniform) on failure.
    Picture Upload(Pixels pixels);
    // Frees prepared pixels that will not be uploaded.
    static void Discard(Pixels& pixels);
    // A picture of the surface, which it takes; no texture (and not uniform) on failure.
    Picture Upload(SDL_Surface* surface, bool findUniform) {
        return Upload(PreparePixels(surface, findUniform));
    }
    void Release(Picture& picture);
    // The picture with its texture: a compact one's whole picture, made now if it is not yet.
    const Picture& Whole(const Picture& picture);

    bool software() const { return tints_.has_value(); }
    // The software renderer's prepared copies; nullptr with an accelerated renderer.
    const TintCache* tints() const { return tints_ ? &*tints_ : nullptr; }

private:
    static constexpr int kMaxTouched = 64;

    // Mesa's software OpenGL builds its code for a kind of draw (a texture's sides each a power
    // of two or not, blended, a fill) at the first such draw, taking tens of milliseconds: one
    // of each is drawn now, before any frame, so that none lands in play.
    void WarmRenderer();

    // Under the software renderer: a streaming texture with the surface's pixels, and in
    // `pixels` a surface over the texture's own rows, so the prepared copies read them without a
    // second copy being kept. nullptr on failure.
    SDL_Texture* UploadShared(SDL_Surface* surface, SDL_Surface*& pixels);
    void FillColour(const SDL_Rect& rect, SDL_Color colour);
    void DrawDirect(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                    const SDL_Rect& to, const SDL_Rect& visible, bool flipX);
    bool DrawPrepared(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                      const SDL_Rect& to, const SDL_Rect& visible, bool flipX);
    // The prepared copy a draw of `from` onto `to` asks for (laid over nothing), and in
    // `source` the part of it the draw shows.
    TintCache::Request CopyRequest(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                                   const SDL_Rect& to, bool flipX, SDL_Rect& source) const;
    // Whether the copy's `shown` part comes only from the picture's plain part, and then the
    // copy's pixel there (`tinted`).
    static bool ShowsOnlyPlainPart(const Picture& picture, const TintCache::Request& request,
                                   const SDL_Rect& shown, SDL_Color& tinted);
    // Before anything is drawn, a draw that DrawPlainCopy would lay over the whole output as one
    // opaque fill (the field's backdrop) becomes part of the clear, as such a fill does: what
    // follows is then laid over the clear rather than blended. False, and nothing drawn, else.
    bool FoldIntoClear(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                       const SDL_Rect& to, const SDL_Rect& visible, bool flipX);
    // Under an accelerated renderer, a draw of a compact picture that shows only its plain part
    // is the fill it looks like: the whole picture, a texture of millions of pixels, is made only
    // for a draw that shows its edge. False, and nothing drawn, else.
    bool FillsCompact(const Picture& picture, SDL_Color tint, const SDL_Rect& from,
                      const SDL_Rect& to, const SDL_Rect& visible, bool flipX);
    // A prepared copy (`request`'s) whose `shown` part (in the copy's pixels) comes only from the
    // picture's plain part, drawn as the fill it is: the same pixels as laying the copy, without
    // making it. False, and nothing drawn, when it is not such a copy.
    bool DrawPlainCopy(const Picture& picture, const TintCache::Request& request,
                       const SDL_Rect& shown, const SDL_Rect& visible);
    // Whether a copy of `from` onto `to` goes in parts by `tiles`: unscaled and large enough.
    static bool InParts(const AlphaTiles* tiles, const SDL_Rect& from, const SDL_Rect& to);
    // Unscaled, the part of `from` whose copy onto `to` shows (`visible`), and where a part of
    // `from` lands.
    static SDL_Rect Shown(const SDL_Rect& from, const SDL_Rect& to, const SDL_Rect& visible);
    static SDL_Rect Onto(const SDL_Rect& part, const SDL_Rect& from, const SDL_Rect& to);
    // The parts in spans_ of `from` onto `to`: those marked opaque from `laid` when given (a copy
    // over the clear, without blending), the rest from `texture`.
    void CopySpans(SDL_Texture* texture, SDL_Texture* laid, const SDL_Rect& from,
                   const SDL_Rect& to);
    // An unscaled copy of `part` of the texture onto `at` (output pixels, within what shows):
    // onto the canvas when it can be, else by the renderer.
    void Lay(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& at);
    // Whether such a copy can go straight onto the canvas, and how: only untinted, and only
    // whole parts of the texture onto what shows.
    enum class CanvasWay { kNone, kCopied, kBlended };
    CanvasWay WayOnCanvas(SDL_Texture* texture, SDL_BlendMode mode, const SDL_Rect& part,
                          const SDL_Rect& at) const;
    // The copy laid onto the canvas, the clear prepared under it; false when the texture's
    // pixels cannot be reached, and nothing is drawn.
    bool LayOnCanvas(SDL_Texture* texture, CanvasWay way, const SDL_Rect& part, const SDL_Rect& at,
                     const SDL_Rect& covered);
    // Issues the clear still held back.
    void Flush();
    // The software renderer's own pixels, when this frame can be drawn straight onto them: no
    // render target, no scaling, and 32-bit pixels the size of the output. nullptr otherwise.
    SDL_Surface* FindCanvas() const;
    // Before drawing over `rect` (output pixels), the clear written under it where it shows;
    // `covered` is what the draw replaces whole.
    void PrepareCanvas(const SDL_Rect& rect, const SDL_Rect& covered = SDL_Rect{});
    // The renderer is about to draw over `rect`: the clear prepared under it first (`covered`
    // as for PrepareCanvas), and the draw counted as held in its queue.
    void BeforeRendererDraws(const SDL_Rect& rect, const SDL_Rect& covered = SDL_Rect{});
    // Carries out the draws the renderer still holds, before the canvas is written.
    void SettleRenderer();
    // `rect` cut to the output and the clip; false when nothing of it remains.
    bool Visible(const SDL_Rect& rect, SDL_Rect& visible) const;
    // Whether nothing but the clear has been drawn in `rect` this frame.
    bool Untouched(const SDL_Rect& rect) const;
    void Touch(const SDL_Rect& rect);

    SDL_Renderer* renderer_;
    SDL_Surface* ownCanvas_;
    std::optional<TintCache> tints_;
    SDL_Texture* white_ = nullptr;  // turned uniform pictures
    int width_ = 0;
    int height_ = 0;
    bool clipped_ = false;
    SDL_Rect clip_{};
    SDL_Surface* canvas_ = nullptr;  // this frame's, from FindCanvas
    // The canvas's clear, written by ordinary stores only where it shows: they keep the pixels
    // in the cache for the frame's drawing, where the renderer's fill streams them out.
    ClearTiles clearTiles_;
    bool queued_ = false;  // the renderer holds draws not yet carried out
    bool clearPending_ = false;
    SDL_Color clear_{0, 0, 0, 255};
    // The cleared colour stayed as it was last frame, so copies prepared over it still hold.
    bool clearSteady_ = false;
    std::optional<SDL_Color> lastClear_;
    // Last frame's clear before a plain picture folded into it, and whether one did this frame.
    std::optional<SDL_Color> lastUnfolded_;
    bool clearFolded_ = false;
    std::array<SDL_Rect, kMaxTouched> touched_{};
    int touchedCount_ = 0;
    bool touchedAll_ = false;
    std::vector<AlphaTiles::Span> spans_;  // scratch, kept so that steady frames do not allocate
    std::vector<Uint32> plainRow_;         // scratch: a row of a plain copy's colour
};

}  // namespace platform

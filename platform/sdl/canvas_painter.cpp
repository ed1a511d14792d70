/*
 * Walks the canvases and records their fills and picture copies into a draw list, with positions
 * turned from canvas units into output pixels. Texts take the longest path: DrawLabel builds a key
 * from what shapes the glyphs, TextFor rebuilds the kept entry only when text or key differs,
 * Outlined colours the glyphs where needed, and DrawText places the result. The entries live in
 * one map keyed by the owner's address, are stamped with the frame counter and are dropped once
 * idle. The metrics object is shared, so its scale has to be set for a canvas before text on it is
 * measured.
 */
#include "platform/sdl/canvas_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/paint_target.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toast_overlay.h"
#include "platform/world/particle_effect.h"

namespace platform {

namespace {

// A label not drawn for this many frames gives its texture back.
constexpr std::int64_t kIdleFrames = 120;

int Pixels(float value) {
    return static_cast<int>(std::lround(value));
}

SDL_FRect ToSdl(const Rect& pixels) {
    return {pixels.x, pixels.y, pixels.width, pixels.height};
}

}  // namespace

CanvasPainter::CanvasPainter(PaintTarget& paint, ArtCache& art, FontLibrary& fonts,
                             FontTextMetrics& metrics)
    : paint_(paint), art_(art), fonts_(fonts), metrics_(metrics), rasterizer_(fonts, metrics) {}

// The pictures go back through paint_, so the paint target has to outlive this painter.
CanvasPainter::~CanvasPainter() {
    for (auto& [owner, entry] : texts_) {
        Release(entry);
    }
}

// Leaves the text, key and built flag as they were, so a caller has to rebuild the entry or drop
// it afterwards. Clearing outlineBuilt keeps Outlined from returning the emptied picture.
void CanvasPainter::Release(TextEntry& entry) {
    paint_.Release(entry.image.picture);
    entry.image = {};
    if (entry.glyphs.surface != nullptr) {
        SDL_FreeSurface(entry.glyphs.surface);
    }
    entry.glyphs = {};
    entry.outlineBuilt = false;
}

void CanvasPainter::Draw(Engine& engine, DrawList& list) {
    list_ = &list;
    // Advances before any text is drawn, since TextFor stamps entries with this number and
    // ForgetIdleText measures their age against it.
    ++frame_;
    // Asked once: ordering the canvases is not free.
    const std::vector<Canvas*>& canvases = engine.Module<UiModule>().Canvases();
    for (const Canvas* canvas : canvases) {
        DrawCanvas(engine, *canvas);
    }
    list_->SetClip(nullptr);
    DrawToast(engine, canvases.empty() ? nullptr : canvases.back());
    // Comes last, when the texts used this frame bear its number, so no picture just recorded is
    // released.
    ForgetIdleText();
}

void CanvasPainter::DrawCanvas(Engine& engine, const Canvas& canvas) {
    metrics_.SetPixelsPerUnit(canvas.scaleFactor());
    items_.clear();
    engine.Module<UiModule>().CollectGraphics(canvas, items_);
    for (const UiModule::DrawItem& item : items_) {
        if (item.clipped) {
            const Rect clip = canvas.CanvasToScreen(item.clip);
            const SDL_Rect pixels{Pixels(clip.x), Pixels(clip.y), Pixels(clip.width),
                                  Pixels(clip.height)};
            list_->SetClip(&pixels);
            // Kept beside the list's own clip because RowsToMake needs the rectangle to tell which
            // rows of a long label show.
            clip_ = pixels;
        } else {
            list_->SetClip(nullptr);
            clip_.reset();
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(canvas, *image);
        } else if (const auto* label = dynamic_cast<const Label*>(item.graphic)) {
            DrawLabel(canvas, *label);
        }
    }
    // The last item's clip must not cut the particles.
    list_->SetClip(nullptr);
    clip_.reset();
    DrawParticles(canvas);
}

void CanvasPainter::DrawRect(const Canvas& canvas, const Rect& rect, Color color) {
    list_->Fill(SnappedEdges(ToSdl(canvas.CanvasToScreen(rect))), color);
}

SDL_Point CanvasPainter::ArtPixels(const Canvas& canvas, const Image& image) {
    // Rasterised at the size of the whole picture, of which a filled image shows a part.
    const Rect drawn = image.DrawRect();
    const Rect source = image.SourceRect();
    if (source.width <= 0.0f || source.height <= 0.0f) {
        return {0, 0};
    }
    const float scale = canvas.scaleFactor();
    // The source is a fraction of the picture, so dividing by it gives the whole. A bar 200 units
    // wide at scale 2, filled to a quarter, gives 50 / 0.25 * 2 = 400 pixels, and half filled 100
    // / 0.5 * 2 = 400 again, so filling it needs no new picture.
    return {Pixels(drawn.width / source.width * scale),
            Pixels(drawn.height / source.height * scale)};
}

void CanvasPainter::DrawImage(const Canvas& canvas, const Image& image) {
    const Color color = image.drawColor();
    const Rect drawn = image.DrawRect();
    if (color.a <= 0.0f || drawn.width <= 0.0f || drawn.height <= 0.0f) {
        return;
    }
    if (image.sprite().empty()) {
        DrawRect(canvas, drawn, color);
        return;
    }
    const Rect source = image.SourceRect();
    const SDL_Point size = ArtPixels(canvas, image);
    const Picture* picture =
        size.x > 0 && size.y > 0 ? art_.Get(image.sprite().art, size.x, size.y) : nullptr;
    if (picture == nullptr) {
        return;
    }
    const SDL_FRect wanted = ToSdl(canvas.CanvasToScreen(drawn));
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    if (source == whole) {
        list_->Draw(*picture, color, {0, 0, picture->width, picture->height},
                    SnappedPicture(wanted, picture->width, picture->height));
        return;
    }
    // A part (a filled bar): within a pixel of the picture's own scale it is a plain copy.
    SDL_Rect from = SourcePixels(source, picture->width, picture->height);
    SDL_Rect to = SnappedEdges(wanted);
    if (std::abs(to.w - from.w) <= 1 && std::abs(to.h - from.h) <= 1) {
        // Giving both rectangles one size makes it a copy without resampling, and the minimum
        // keeps it inside the picture: from.x 60 in a picture 100 wide with to.w 41 gives 40.
        from.w = to.w = std::min(to.w, picture->width - from.x);
        from.h = to.h = std::min(to.h, picture->height - from.y);
    }
    list_->Draw(*picture, color, from, to);
}

template <class Build>
CanvasPainter::TextEntry& CanvasPainter::TextFor(const void* owner, std::string_view text,
                                                 const TextKey& key, Build build) {
    TextEntry& entry = texts_[owner];
    // Stamped even when nothing is rebuilt, or a steady text would go idle and be released while
    // still on screen.
    entry.lastUsed = frame_;
    if (entry.built && entry.key == key && entry.text == text) {
        return entry;
    }
    Release(entry);
    entry.text.assign(text);
    entry.key = key;
    const TextRasterizer::Glyphs glyphs = build();
    // Outlined glyphs stay a surface owned by the entry, from which Outlined makes the picture;
    // other text is uploaded at once and tinted when drawn.
    if (key.outlined) {
        entry.glyphs = glyphs;
    } else if (glyphs.surface != nullptr) {
        entry.image.picture = paint_.Upload(glyphs.surface, false);
        entry.image.offset = glyphs.offset;
        entry.image.firstRow = glyphs.firstRow;
    }
    // Set even when the build gave no surface, so a text with nothing to show is not built again
    // each frame.
    entry.built = true;
    ++labelRenders_;
    return entry;
}

void CanvasPainter::DrawText(const TextRasterizer::Result& image, Vector2 anchor, Color color,
                             const TextScale& scale) {
    const Picture& picture = image.picture;
    if (picture.texture == nullptr || color.a <= 0.0f) {
        return;
    }
    const float left = anchor.x + image.offset.x;
    const float top = anchor.y + image.offset.y;
    // Position and size are both stretched: with the pivot at 100, a left edge at 80 and a factor
    // of 1.5, the edge moves to 100 - 20 * 1.5 = 70.
    const SDL_FRect at{scale.pivot.x + (left - scale.pivot.x) * scale.factor.x,
                       scale.pivot.y + (top - scale.pivot.y) * scale.factor.y,
                       static_cast<float>(picture.width) * scale.factor.x,
                       static_cast<float>(picture.height) * scale.factor.y};
    // A text made in part lands where those rows of the whole text would, to the pixel.
    SDL_Rect to = SnappedPicture(at, picture.width, picture.height);
    to.y += image.firstRow;
    list_->Draw(picture, color, {0, 0, picture.width, picture.height}, to);
}

void CanvasPainter::DrawLabel(const Canvas& canvas, const Label& label) {
    if (label.text().empty()) {
        return;
    }
    // The text is laid out in the unscaled box; the label's scale only stretches its picture
    // about the pivot, so a scale animation redraws a copy rather than the text.
    const RectTransform& rect = label.rectTransform();
    const Vector2 lossy = rect.WorldScale();
    const Vector2 pivot = PivotPoint(rect, lossy);
    // The factors are absolute, so a mirrored label's glyphs are not flipped; mirroring only
    // affects where PivotPoint finds the pivot.
    const TextScale textScale{{std::abs(lossy.x), std::abs(lossy.y)}, canvas.CanvasToScreen(pivot)};
    if (textScale.factor.x <= 0.0f || textScale.factor.y <= 0.0f) {
        return;
    }
    const Rect own = rect.rect();
    const Rect box{pivot.x + own.x, pivot.y + own.y, own.width, own.height};
    const float scale = canvas.scaleFactor();
    // Position, colour and stretch are left out, so moving, tinting or scaling a label that is
    // made whole reuses its picture. The box counts in whole pixels, so widths of 100.2 and 100.4
    // share one.
    const TextKey key{metrics_.PixelSize(label.fontSize()),
                      Pixels(box.width * scale),
                      Pixels(box.height * scale),
                      static_cast<int>(label.alignment()),
                      label.bold(),
                      label.italic(),
                      label.wrap(),
                      label.richText(),
                      label.lineSpacing(),
                      label.outlineWidth() > 0.0f,
                      fonts_.generation()};
    const Vector2 anchor = canvas.CanvasToScreen(Vector2{box.x, box.y + box.height});
    TextEntry& kept = texts_[&label];
    const std::optional<TextRasterizer::Rows> rows =
        RowsToMake(kept, anchor, box.height * scale, textScale, key.outlined);
    // The rows are not part of the key, so a changed range has to force the rebuild here; TextFor
    // then finds this same entry, releases its old picture and makes the new one.
    if (rows != kept.rows) {
        kept.built = false;
    }
    TextEntry& entry = TextFor(&label, label.text(), key, [&] {
        const TextLayout& layout = label.Layout();
        const float boxTop = box.y + box.height;
        lineTops_.clear();
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            // Line positions are measured in pixels from the box's top-left corner, downwards, so
            // the picture does not depend on where the label stands.
            const Vector2 origin = label.LineOrigin(layout, i, box);
            lineTops_.push_back({(origin.x - box.x) * scale, (boxTop - origin.y) * scale});
        }
        return rasterizer_.Render(layout, lineTops_, label.fontSize(), rows);
    });
    entry.rows = rows;
    if (key.outlined) {
        // Made opaque, the picture fades as one: the outline under the glyphs does not show
        // through them.
        DrawText(Outlined(entry, label, scale), anchor,
                 Color::White().WithAlpha(label.drawColor().a), textScale);
        return;
    }
    DrawText(entry.image, anchor, label.drawColor(), textScale);
}

const TextRasterizer::Result& CanvasPainter::Outlined(TextEntry& entry, const Label& label,
                                                      float canvasScale) {
    // The glyphs in the outline's colour around two rings, the inner one filling the gaps the
    // outer leaves at the diagonals of thin strokes. Where the copies overlap their opacities
    // compound, so each is lighter: together they come to the outline's own.
    constexpr int kStamps = 8;
    constexpr float kRings = 2.0f;
    const float width = label.outlineWidth() * canvasScale;
    Color ring = label.outlineColor();
    const float opacity = std::clamp(ring.a, 0.0f, 1.0f);
    // Sixteen copies of opacity p leave (1 - p)^16 of what is beneath. For an outline opacity of
    // 0.5, p is 1 - 0.5^(1/16), about 0.042; for 1 each copy is opaque.
    ring.a = 1.0f - std::pow(1.0f - opacity, 1.0f / (kStamps * kRings));
    // The label's fade is left out because DrawLabel applies it as a tint, so a fading label keeps
    // its picture.
    const SDL_Color text = Quantised(label.drawColor().WithAlpha(1.0f));
    const SDL_Color stamp = Quantised(ring);
    const auto pack = [](SDL_Color c) {
        return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    };
    // The radius is compared in sixteenths of a pixel, so a width of 1.5 is held as 24.
    const OutlineKey key{pack(text), pack(stamp), Pixels(width * 16.0f)};
    if (entry.outlineBuilt && entry.outline == key) {
        return entry.image;
    }
    outlineOffsets_.clear();
    // Offsets round to whole pixels. At width 3 the outer ring lies 3 away along the axes and 2
    // (from 2.12) each way on the diagonals; the inner one, at 1.5, lies 2 and 1 away.
    for (const float radius : {width, width * 0.5f}) {
        for (int i = 0; i < kStamps; ++i) {
            const float angle =
                static_cast<float>(i) * (2.0f * std::numbers::pi_v<float> / kStamps);
            outlineOffsets_.push_back(
                {Pixels(std::cos(angle) * radius), Pixels(std::sin(angle) * radius)});
        }
    }
    // Only the picture is released; the glyphs stay for the next change of colour.
    paint_.Release(entry.image.picture);
    entry.image = rasterizer_.Outlined(paint_, entry.glyphs, {text, stamp, outlineOffsets_});
    entry.outline = key;
    entry.outlineBuilt = true;
    // Counted on top of TextFor's own, so an outlined label made afresh adds two.
    ++labelRenders_;
    return entry.image;
}

std::optional<TextRasterizer::Rows> CanvasPainter::RowsToMake(const TextEntry& entry,
                                                              Vector2 anchor, float boxPixels,
                                                              const TextScale& scale,
                                                              bool outlined) const {
    // Only a text several times taller than its clip is worth making in part: a long text in a
    // scroll view would otherwise be a picture of thousands of rows, most of them hidden.
    constexpr float kLongerThanClip = 3.0f;
    const bool stretched = scale.factor.x != 1.0f || scale.factor.y != 1.0f;
    // Under a stretch the clip's rows are not the text's rows, so such text is made whole, as is
    // outlined text. With a clip 200 high, a box of 600 pixels is still made whole and one of 601
    // in part.
    if (!clip_ || outlined || stretched || clip_->h <= 0 ||
        boxPixels <= kLongerThanClip * static_cast<float>(clip_->h)) {
        return std::nullopt;
    }
    // Rows count down from the top of the text. A clip at y 50, 200 high, with the anchor at -250
    // shows rows 300 to 500, and the margin of 100 below makes that 200 to 600.
    const float shownTop = static_cast<float>(clip_->y) - anchor.y;
    const TextRasterizer::Rows shown{shownTop, shownTop + static_cast<float>(clip_->h)};
    // Handing back the same range lets DrawLabel see no change and keep the picture.
    if (entry.built && entry.rows && entry.rows->Holds(shown)) {
        return entry.rows;
    }
    // Half a clip either side: a scroll of that much before the text is made again.
    const float margin = std::floor(static_cast<float>(clip_->h) * 0.5f);
    return TextRasterizer::Rows{std::floor(shown.top - margin), std::ceil(shown.bottom + margin)};
}

Vector2 CanvasPainter::PivotPoint(const RectTransform& rect, Vector2 lossy) {
    // A mirroring scale flips the rectangle about the pivot, and the world rectangle keeps its
    // corner lower-left, so the pivot sits at the other fraction of it.
    const Rect world = rect.WorldRect();
    const Vector2 pivot = rect.pivot();
    // With a pivot of 0.25 and a width of 100, the pivot lies at world.x + 25, or at world.x + 75
    // when mirrored.
    return {world.x + world.width * (lossy.x < 0.0f ? 1.0f - pivot.x : pivot.x),
            world.y + world.height * (lossy.y < 0.0f ? 1.0f - pivot.y : pivot.y)};
}

void CanvasPainter::DrawParticles(const Canvas& canvas) {
    effects_.clear();
    canvas.gameObject().GetComponentsInChildren<ParticleEffect>(effects_);
    const float scale = canvas.scaleFactor();
    for (const ParticleEffect* effect : effects_) {
        // Particle positions are relative to this rectangle's pivot, so an effect without one is
        // skipped.
        const RectTransform* rect = effect->gameObject().GetComponent<RectTransform>();
        if (rect == nullptr || !effect->enabled() || !effect->isPlaying()) {
            continue;
        }
        const Rect area = rect->WorldRect();
        const Vector2 pivot{area.x + area.width * rect->pivot().x,
                            area.y + area.height * rect->pivot().y};
        const Sprite& sprite = effect->sprite();
        // A particle's size is its width: a sprite of 64 by 32 gives 0.5, so size 10 is 5 high. A
        // sprite with no width counts as square.
        const float aspect = sprite.size.x > 0.0f ? sprite.size.y / sprite.size.x : 1.0f;
        for (const ParticleEffect::Particle& particle : effect->particles()) {
            const float width = particle.size;
            const float height = width * aspect;
            const Vector2 centre = pivot + particle.position;
            const Rect at{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
            if (sprite.empty()) {
                DrawRect(canvas, at, particle.color);
                continue;
            }
            const Picture* picture =
                art_.Get(sprite.art, Pixels(width * scale), Pixels(height * scale));
            if (picture != nullptr) {
                list_->Draw(*picture, particle.color, {0, 0, picture->width, picture->height},
                            SnappedPicture(ToSdl(canvas.CanvasToScreen(at)), picture->width,
                                           picture->height));
            }
        }
    }
}

void CanvasPainter::DrawToast(Engine& engine, const Canvas* top) {
    const Vector2 size = top != nullptr ? top->size() : Canvas::kReferenceResolution;
    const float scale = top != nullptr ? top->scaleFactor()
                                       : static_cast<float>(engine.device().screenHeight()) /
                                             Canvas::kReferenceResolution.y;
    // Has to precede Compute, the layout and the pixel size below, which all use these metrics.
    metrics_.SetPixelsPerUnit(scale);
    const auto toast = ToastOverlay::Compute(engine.notices(),
                                             engine.clock().realtimeSinceStartup(), size, metrics_);
    if (!toast) {
        return;
    }
    // Scales the point and turns y over: at scale 2 on a screen 600 high, y 100 lands on 600 - 200
    // = 400.
    const auto toPixels = [&](Vector2 point) {
        return Vector2{point.x * scale,
                       static_cast<float>(engine.device().screenHeight()) - point.y * scale};
    };
    Color background = toast->background;
    background.a *= toast->opacity;
    const Vector2 boxTopLeft = toPixels({toast->box.x, toast->box.y + toast->box.height});
    list_->Fill(SnappedEdges({boxTopLeft.x, boxTopLeft.y, toast->box.width * scale,
                              toast->box.height * scale}),
                background);

    // Opacity and colours are not part of the key, so the toast fades without being rendered
    // again.
    TextKey key;
    key.pixels = metrics_.PixelSize(toast->fontSize);
    key.fonts = fonts_.generation();
    // The notices object is the owner, so one entry serves each notice in turn and a new text
    // replaces the last.
    const TextEntry& entry = TextFor(&engine.notices(), toast->text, key, [&] {
        TextLayoutOptions options;
        options.style.size = toast->fontSize;
        options.wrap = false;
        const TextLayout layout = LayOutText(toast->text, options, metrics_);
        lineTops_.clear();
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            lineTops_.push_back({0.0f, layout.lineAdvance * static_cast<float>(i) * scale});
        }
        return rasterizer_.Render(layout, lineTops_, toast->fontSize);
    });
    Color textColor = toast->textColor;
    textColor.a *= toast->opacity;
    DrawText(entry.image, toPixels(toast->textAt), textColor, TextScale{});
}

void CanvasPainter::ForgetIdleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 is kept through frame 130 and released in frame 131.
        if (frame_ - it->second.lastUsed <= kIdleFrames) {
            ++it;
            continue;
        }
        Release(it->second);
        it = texts_.erase(it);
    }
}

}  // namespace platform

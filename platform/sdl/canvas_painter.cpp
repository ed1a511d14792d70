#include "platform/sdl/canvas_painter.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/paint.h"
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

CanvasPainter::CanvasPainter(SDL_Renderer* renderer, ArtCache& art, FontLibrary& fonts,
                             FontTextMetrics& metrics)
    : renderer_(renderer), art_(art), metrics_(metrics), rasterizer_(fonts, metrics) {}

CanvasPainter::~CanvasPainter() {
    for (auto& [owner, entry] : texts_) {
        if (entry.image.texture != nullptr) {
            SDL_DestroyTexture(entry.image.texture);
        }
    }
}

void CanvasPainter::Draw(Engine& engine) {
    ++frame_;
    for (const Canvas* canvas : engine.Module<UiModule>().Canvases()) {
        DrawCanvas(engine, *canvas);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawToast(engine);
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
            SDL_RenderSetClipRect(renderer_, &pixels);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(canvas, *image);
        } else if (const auto* label = dynamic_cast<const Label*>(item.graphic)) {
            DrawLabel(canvas, *label);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawParticles(canvas);
}

void CanvasPainter::DrawRect(const Canvas& canvas, const Rect& rect, Color color) {
    Tint(art_.White(), color);
    const SDL_FRect destination = ToSdl(canvas.CanvasToScreen(rect));
    SDL_RenderCopyF(renderer_, art_.White(), nullptr, &destination);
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
    // Rasterised at the size of the whole picture, of which a filled image shows a part.
    const Rect source = image.SourceRect();
    if (source.width <= 0.0f || source.height <= 0.0f) {
        return;
    }
    const float scale = canvas.scaleFactor();
    SDL_Texture* texture = art_.Get(image.sprite().art, Pixels(drawn.width / source.width * scale),
                                    Pixels(drawn.height / source.height * scale));
    if (texture == nullptr) {
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    Tint(texture, color);
    const SDL_Rect from = SourcePixels(source, textureWidth, textureHeight);
    const SDL_FRect destination = ToSdl(canvas.CanvasToScreen(drawn));
    SDL_RenderCopyF(renderer_, texture, &from, &destination);
}

template <class Build>
CanvasPainter::TextEntry& CanvasPainter::TextFor(const void* owner, TextKey key, Build build) {
    TextEntry& entry = texts_[owner];
    entry.lastUsed = frame_;
    if (entry.built && entry.key == key) {
        return entry;
    }
    if (entry.image.texture != nullptr) {
        SDL_DestroyTexture(entry.image.texture);
    }
    entry.key = std::move(key);
    entry.image = build();
    entry.built = true;
    ++labelRenders_;
    return entry;
}

void CanvasPainter::DrawText(const TextRasterizer::Result& image, Vector2 anchor, Color color) {
    if (image.texture == nullptr || color.a <= 0.0f) {
        return;
    }
    Tint(image.texture, color);
    const SDL_FRect destination{std::round(anchor.x) + image.offset.x,
                                std::round(anchor.y) + image.offset.y,
                                static_cast<float>(image.width), static_cast<float>(image.height)};
    SDL_RenderCopyF(renderer_, image.texture, nullptr, &destination);
}

void CanvasPainter::DrawLabel(const Canvas& canvas, const Label& label) {
    if (label.text().empty()) {
        return;
    }
    const Rect box = label.WorldRect();
    const float scale = canvas.scaleFactor();
    TextKey key{label.text(),
                metrics_.PixelSize(label.fontSize()),
                Pixels(box.width * scale),
                Pixels(box.height * scale),
                static_cast<int>(label.alignment()),
                label.bold(),
                label.italic(),
                label.wrap(),
                label.richText(),
                label.lineSpacing()};
    const TextEntry& entry = TextFor(&label, std::move(key), [&] {
        const TextLayout layout = label.Layout();
        const float boxTop = box.y + box.height;
        lineTops_.clear();
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const Vector2 origin = label.LineOrigin(layout, i, box);
            lineTops_.push_back({(origin.x - box.x) * scale, (boxTop - origin.y) * scale});
        }
        return rasterizer_.Render(renderer_, layout, lineTops_, label.fontSize());
    });
    DrawText(entry.image, canvas.CanvasToScreen(Vector2{box.x, box.y + box.height}),
             label.drawColor());
}

void CanvasPainter::DrawParticles(const Canvas& canvas) {
    effects_.clear();
    canvas.gameObject().GetComponentsInChildren<ParticleEffect>(effects_);
    const float scale = canvas.scaleFactor();
    for (const ParticleEffect* effect : effects_) {
        const RectTransform* rect = effect->gameObject().GetComponent<RectTransform>();
        if (rect == nullptr || !effect->enabled() || !effect->isPlaying()) {
            continue;
        }
        const Rect area = rect->WorldRect();
        const Vector2 pivot{area.x + area.width * rect->pivot().x,
                            area.y + area.height * rect->pivot().y};
        const Sprite& sprite = effect->sprite();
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
            SDL_Texture* texture =
                art_.Get(sprite.art, Pixels(width * scale), Pixels(height * scale));
            if (texture != nullptr) {
                Tint(texture, particle.color);
                const SDL_FRect destination = ToSdl(canvas.CanvasToScreen(at));
                SDL_RenderCopyF(renderer_, texture, nullptr, &destination);
            }
        }
    }
}

void CanvasPainter::DrawToast(Engine& engine) {
    Canvas* top = engine.Module<UiModule>().TopCanvas();
    const Vector2 size = top != nullptr ? top->size() : Canvas::kReferenceResolution;
    const float scale = top != nullptr ? top->scaleFactor()
                                       : static_cast<float>(engine.device().screenHeight()) /
                                             Canvas::kReferenceResolution.y;
    metrics_.SetPixelsPerUnit(scale);
    const auto toast = ToastOverlay::Compute(engine.notices(),
                                             engine.clock().realtimeSinceStartup(), size, metrics_);
    if (!toast) {
        return;
    }
    const auto toPixels = [&](Vector2 point) {
        return Vector2{point.x * scale,
                       static_cast<float>(engine.device().screenHeight()) - point.y * scale};
    };
    Color background = toast->background;
    background.a *= toast->opacity;
    Tint(art_.White(), background);
    const Vector2 boxTopLeft = toPixels({toast->box.x, toast->box.y + toast->box.height});
    const SDL_FRect box{boxTopLeft.x, boxTopLeft.y, toast->box.width * scale,
                        toast->box.height * scale};
    SDL_RenderCopyF(renderer_, art_.White(), nullptr, &box);

    TextKey key{toast->text, metrics_.PixelSize(toast->fontSize)};
    const TextEntry& entry = TextFor(&engine.notices(), std::move(key), [&] {
        TextLayoutOptions options;
        options.style.size = toast->fontSize;
        options.wrap = false;
        const TextLayout layout = LayOutText(toast->text, options, metrics_);
        lineTops_.clear();
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            lineTops_.push_back({0.0f, layout.lineAdvance * static_cast<float>(i) * scale});
        }
        return rasterizer_.Render(renderer_, layout, lineTops_, toast->fontSize);
    });
    Color textColor = toast->textColor;
    textColor.a *= toast->opacity;
    DrawText(entry.image, toPixels(toast->textAt), textColor);
}

void CanvasPainter::ForgetIdleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed <= kIdleFrames) {
            ++it;
            continue;
        }
        if (it->second.image.texture != nullptr) {
            SDL_DestroyTexture(it->second.image.texture);
        }
        it = texts_.erase(it);
    }
}

}  // namespace platform

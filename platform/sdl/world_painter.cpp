#include "platform/sdl/world_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/paint.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/particle_effect.h"
#include "platform/world/transform.h"

namespace platform {

Vector2 WorldPainter::WorldToPixels(Vector2 world, int outputWidth, int outputHeight) {
    const float pixelsPerUnit = static_cast<float>(outputHeight) / kViewHeight;
    return {static_cast<float>(outputWidth) * 0.5f + world.x * pixelsPerUnit,
            static_cast<float>(outputHeight) * 0.5f - world.y * pixelsPerUnit};
}

void WorldPainter::Collect(const Object& object) {
    if (!object.activeSelf() || object.isDestroyed()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (!component->enabled() || component->isDestroyed()) {
            continue;
        }
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            items_.push_back({sprite->sortingOrder(), sprite, nullptr});
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get());
                   effect != nullptr && effect->isPlaying() &&
                   object.GetComponent<RectTransform>() == nullptr) {
            // Effects on UI objects are drawn with their canvas.
            items_.push_back({effect->sortingOrder(), nullptr, effect});
        }
    }
    for (const auto& child : object.children()) {
        Collect(*child);
    }
}

void WorldPainter::Draw(const Engine& engine, int outputWidth, int outputHeight) {
    width_ = outputWidth;
    height_ = outputHeight;
    pixelsPerUnit_ = static_cast<float>(outputHeight) / kViewHeight;
    items_.clear();
    for (const auto& root : engine.roots()) {
        Collect(*root);
    }
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Item& item : items_) {
        if (item.sprite != nullptr) {
            DrawSprite(*item.sprite);
        } else {
            DrawParticles(*item.particles);
        }
    }
}

void WorldPainter::DrawSprite(const SpriteRenderer& sprite) {
    const Color color = sprite.color();
    if (color.a <= 0.0f || sprite.sprite().empty()) {
        return;
    }
    const SpriteRenderer::Layout layout = sprite.ComputeLayout();
    const int tileWidth = static_cast<int>(std::lround(layout.tileSize.x * pixelsPerUnit_));
    const int tileHeight = static_cast<int>(std::lround(layout.tileSize.y * pixelsPerUnit_));
    SDL_Texture* texture = art_.Get(sprite.sprite().art, tileWidth, tileHeight);
    if (texture == nullptr) {
        return;
    }
    Tint(texture, color);
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const Vector2 centre = WorldToPixels(layout.center, width_, height_);
    const SDL_RendererFlip flip = sprite.flipX() ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    tiles_.clear();
    sprite.ComputeTiles(tiles_);
    for (const SpriteRenderer::Tile& tile : tiles_) {
        const Vector2 topLeft =
            WorldToPixels({tile.world.x, tile.world.y + tile.world.height}, width_, height_);
        const SDL_FRect destination{topLeft.x, topLeft.y, tile.world.width * pixelsPerUnit_,
                                    tile.world.height * pixelsPerUnit_};
        Rect source = tile.source;
        if (sprite.flipX()) {
            source.x = 1.0f - source.x - source.width;
        }
        const SDL_Rect from = SourcePixels(source, textureWidth, textureHeight);
        const SDL_FPoint pivot{centre.x - destination.x, centre.y - destination.y};
        // The plain copy is far cheaper in the software renderer.
        if (layout.rotation == 0.0f && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, texture, &from, &destination);
        } else {
            SDL_RenderCopyExF(renderer_, texture, &from, &destination, -layout.rotation, &pivot,
                              flip);
        }
    }
}

void WorldPainter::DrawParticles(const ParticleEffect& effect) {
    const Vector2 origin = Transform::PointToWorld(effect.gameObject(), {});
    const Sprite& sprite = effect.sprite();
    const float aspect = sprite.size.x > 0.0f ? sprite.size.y / sprite.size.x : 1.0f;
    for (const ParticleEffect::Particle& particle : effect.particles()) {
        if (particle.color.a <= 0.0f || particle.size <= 0.0f) {
            continue;
        }
        const float width = particle.size * pixelsPerUnit_;
        const float height = width * aspect;
        SDL_Texture* texture = sprite.empty()
                                   ? art_.White()
                                   : art_.Get(sprite.art, static_cast<int>(std::lround(width)),
                                              static_cast<int>(std::lround(height)));
        if (texture == nullptr) {
            continue;
        }
        Tint(texture, particle.color);
        const Vector2 centre = WorldToPixels(origin + particle.position, width_, height_);
        const SDL_FRect destination{centre.x - width * 0.5f, centre.y - height * 0.5f, width,
                                    height};
        SDL_RenderCopyF(renderer_, texture, nullptr, &destination);
    }
}

}  // namespace platform

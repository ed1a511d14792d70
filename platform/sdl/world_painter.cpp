/*
 * Draws a frame of the world in three steps: walk the object tree for a camera and drawable items,
 * sort the items, then record each one into the draw list. The view, its scale and the output size
 * are set once per frame, before any item is drawn, and the conversions from world units to pixels
 * depend on them. Sprites, tiled sprites and particles take separate paths, but all ask the art
 * cache for a picture at its size on screen and place it on whole pixels.
 */
#include "platform/sdl/world_painter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/paint.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/particle_effect.h"
#include "platform/world/transform.h"

namespace platform {

namespace {

// The whole pixels of a repeat's picture: at most one more than the repeat, so that a repeat
// of either whole width is a plain copy. A width a hair over a whole number (864.00006 for
// 8 units at 108 pixels each) is that number.
int RepeatPixels(float pixels) {
    // A repeat 863.4 pixels wide gets a picture of 864, enough for its snapped edges whether they
    // lie 863 or 864 apart.
    return static_cast<int>(std::ceil(pixels - 0.01f));
}

}  // namespace

// The view's centre lands in the middle of the output, and y is subtracted because world y runs
// up. At 108 pixels per unit on a 1080-high output, a point 2 units above the centre is at 540 -
// 216 = 324.
Vector2 WorldPainter::WorldToPixels(Vector2 world) const {
    return {static_cast<float>(width_) * 0.5f + (world.x - view_.centre.x) * pixelsPerUnit_,
            static_cast<float>(height_) * 0.5f - (world.y - view_.centre.y) * pixelsPerUnit_};
}

// Height alone sets the scale, so a wider output shows more of the world rather than larger
// sprites. The view's height must not be zero.
float WorldPainter::PixelsPerUnit(const CameraView::View& view, int outputHeight) {
    return static_cast<float>(outputHeight) / view.height;
}

// DrawSprite asks the cache for exactly this size, so the rounding here decides whether DrawTiles
// can copy pixels unscaled.
SDL_Point WorldPainter::ArtPixels(const SpriteRenderer& sprite, float pixelsPerUnit) {
    const Vector2 tilePixels = sprite.ComputeLayout().tileSize * pixelsPerUnit;
    // A repeat's picture is at most a pixel wider, so a repeat of either whole width is a plain
    // copy.
    if (sprite.drawMode() == SpriteDrawMode::Tiled) {
        return {RepeatPixels(tilePixels.x), RepeatPixels(tilePixels.y)};
    }
    return {static_cast<int>(std::lround(tilePixels.x)),
            static_cast<int>(std::lround(tilePixels.y))};
}

void WorldPainter::Collect(const Object& object) {
    // Returning here also skips the children, so an inactive parent hides its whole subtree.
    if (!object.activeSelf() || object.isDestroyed()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (!component->enabled() || component->isDestroyed()) {
            continue;
        }
        // The first enabled camera met in the walk is used; later ones are ignored.
        if (const auto* camera = dynamic_cast<const CameraView*>(component.get());
            camera != nullptr && camera_ == nullptr) {
            camera_ = camera;
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            // Hierarchy() is read before the push, so each item gets the next free index: 0, 1, 2
            // and so on, parents ahead of their children.
            items_.push_back({sprite->sortingOrder(), Hierarchy(), sprite, nullptr});
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get());
                   effect != nullptr && effect->isPlaying() &&
                   object.GetComponent<RectTransform>() == nullptr) {
            // Effects on UI objects are drawn with their canvas.
            items_.push_back({effect->sortingOrder(), Hierarchy(), nullptr, effect});
        }
    }
    for (const auto& child : object.children()) {
        Collect(*child);
    }
}

void WorldPainter::Draw(const Engine& engine, DrawList& list, int outputWidth, int outputHeight) {
    list_ = &list;
    width_ = outputWidth;
    height_ = outputHeight;
    items_.clear();
    camera_ = nullptr;
    for (const auto& root : engine.roots()) {
        Collect(*root);
    }
    // An output of no height would divide by zero; 1 stands in for the aspect.
    const float aspect = outputHeight > 0
                             ? static_cast<float>(outputWidth) / static_cast<float>(outputHeight)
                             : 1.0f;
    view_ = camera_ != nullptr ? camera_->ViewFor(aspect) : CameraView::DefaultView();
    // The pointer is needed only to get the view, and is not kept past the walk because the object
    // may be gone by the next frame.
    camera_ = nullptr;
    pixelsPerUnit_ = PixelsPerUnit(view_, outputHeight);
    // Hierarchy order breaks ties; a plain sort needs no buffer, where a stable one allocates.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // No two items share a hierarchy index, so the order is total and the same on each run
        // despite the unstable sort.
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.hierarchy < b.hierarchy;
    });
    for (const Item& item : items_) {
        if (item.sprite != nullptr) {
            DrawSprite(*item.sprite);
        } else {
            DrawParticles(*item.particles);
        }
    }
}

SDL_FRect WorldPainter::ToPixels(const Rect& world) const {
    // Pixel rectangles start at the top, which in the world is y plus height.
    const Vector2 topLeft = WorldToPixels({world.x, world.y + world.height});
    return {topLeft.x, topLeft.y, world.width * pixelsPerUnit_, world.height * pixelsPerUnit_};
}

void WorldPainter::DrawSprite(const SpriteRenderer& sprite) {
    const Color color = sprite.color();
    if (color.a <= 0.0f || sprite.sprite().empty()) {
        return;
    }
    const SpriteRenderer::Layout layout = sprite.ComputeLayout();
    const SDL_Point size = ArtPixels(sprite, pixelsPerUnit_);
    const Picture* picture = art_.Get(sprite.sprite().art, size.x, size.y);
    if (sprite.drawMode() == SpriteDrawMode::Tiled) {
        if (picture != nullptr) {
            // The unrounded size is passed on, since DrawTiles rounds it again to compare it with
            // the picture's.
            DrawTiles(sprite, *picture, layout.tileSize * pixelsPerUnit_);
        }
        return;
    }
    if (picture == nullptr) {
        return;
    }
    const SDL_Rect to =
        SnappedPicture(ToPixels(sprite.WorldRect()), picture->width, picture->height);
    const SDL_Rect from{0, 0, picture->width, picture->height};
    if (layout.rotation == 0.0f) {
        list_->Draw(*picture, color, from, to, sprite.flipX());
        return;
    }
    const Vector2 centre = WorldToPixels(layout.center);
    const SDL_FRect turned{static_cast<float>(to.x), static_cast<float>(to.y),
                           static_cast<float>(to.w), static_cast<float>(to.h)};
    // The angle changes sign because pixel y runs down, which reverses the sense of a turn. The
    // pivot is the sprite's centre measured from the rectangle's top left corner, so snapping the
    // rectangle does not move the point it turns about.
    list_->DrawRotated(*picture, color, from, turned, -layout.rotation,
                       {centre.x - turned.x, centre.y - turned.y},
                       sprite.flipX() ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

namespace {

// Rounds edges so that one repeat's far edge and the next one's near edge, computed apart, land
// on the same pixel.
class EdgeSnapper {
public:
    // A remembered edge within 0.01 wins over fresh rounding: after 100.499 has given 100, 100.501
    // also gives 100 instead of 101, leaving no gap or overlap.
    int Snap(float pixels) {
        for (const Edge& edge : recent_) {
            if (std::abs(edge.at - pixels) < 0.01f) {
                return edge.snapped;
            }
        }
        const int snapped = static_cast<int>(std::lround(pixels));
        recent_[next_] = {pixels, snapped};
        next_ = (next_ + 1) % recent_.size();
        return snapped;
    }

private:
    struct Edge {
        // Comparisons with NaN are false, so an unused slot never matches.
        float at = std::numeric_limits<float>::quiet_NaN();
        int snapped = 0;
    };
    // The oldest entry is overwritten first. A tile adds at most two edges per axis, so the far
    // edge of the tile before is still held when its neighbour asks.
    std::array<Edge, 4> recent_{};
    std::size_t next_ = 0;
};

}  // namespace

void WorldPainter::DrawTiles(const SpriteRenderer& sprite, const Picture& picture,
                             Vector2 tilePixels) {
    const SpriteRenderer::Layout layout = sprite.ComputeLayout();
    const bool flip = sprite.flipX();
    // Rasterised at the asked size, a repeat is a plain copy of its part of the picture.
    const bool exact =
        picture.width == RepeatPixels(tilePixels.x) && picture.height == RepeatPixels(tilePixels.y);
    const Vector2 centre = WorldToPixels(layout.center);
    EdgeSnapper columns;
    EdgeSnapper rows;
    tiles_.clear();
    sprite.ComputeTiles(tiles_);
    for (const SpriteRenderer::Tile& tile : tiles_) {
        const SDL_FRect wanted = ToPixels(tile.world);
        const int left = columns.Snap(wanted.x);
        const int top = rows.Snap(wanted.y);
        // Width and height come from the snapped edges, not from rounding the size. Repeats 10.4
        // wide starting at 0 have edges at 0, 10, 21 and 31, so they are 10, 11 and 10 pixels
        // wide.
        const SDL_Rect to{left, top, columns.Snap(wanted.x + wanted.w) - left,
                          rows.Snap(wanted.y + wanted.h) - top};
        // A cut-off repeat thinner than a pixel can have both edges snap together, leaving nothing
        // to draw.
        if (to.w <= 0 || to.h <= 0) {
            continue;
        }
        SDL_Rect from;
        if (exact) {
            // The part from the picture's lower-left corner, as the tile's source says.
            from.w = std::min(to.w, picture.width);
            // Taking no more than the target's size keeps the copy one to one: a 10-pixel target
            // uses 10 rows of an 11-pixel picture.
            from.h = std::min(to.h, picture.height);
            from.x = static_cast<int>(std::lround(tile.source.x * picture.width));
            // The draw mirrors the part it is given, so the part itself is taken from the opposite
            // side: 10 columns from 0 in a picture of 11 become 10 columns from 1.
            from.x = flip ? picture.width - from.x - from.w : from.x;
            from.y = picture.height - from.h -
                     static_cast<int>(std::lround(tile.source.y * picture.height));
        } else {
            Rect source = tile.source;
            if (flip) {
                // The same mirroring in fractions: a source at 0 with width 0.25 moves to 0.75.
                source.x = 1.0f - source.x - source.width;
            }
            from = SourcePixels(source, picture.width, picture.height);
        }
        if (layout.rotation == 0.0f) {
            list_->Draw(picture, sprite.color(), from, to, flip);
            continue;
        }
        const SDL_FRect turned{static_cast<float>(to.x), static_cast<float>(to.y),
                               static_cast<float>(to.w), static_cast<float>(to.h)};
        // Each tile turns about the whole sprite's centre, not its own, so the field of repeats
        // rotates as one piece.
        list_->DrawRotated(picture, sprite.color(), from, turned, -layout.rotation,
                           {centre.x - turned.x, centre.y - turned.y},
                           flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

void WorldPainter::DrawParticles(const ParticleEffect& effect) {
    // Particle positions are added to this point as plain world offsets, so the object's rotation
    // and scale do not turn or spread them.
    const Vector2 origin = Transform::PointToWorld(effect.gameObject(), {});
    const Sprite& sprite = effect.sprite();
    // A particle's size is its width; the height follows the sprite's proportions, or is equal to
    // it when the sprite has no width.
    const float aspect = sprite.size.x > 0.0f ? sprite.size.y / sprite.size.x : 1.0f;
    for (const ParticleEffect::Particle& particle : effect.particles()) {
        if (particle.color.a <= 0.0f || particle.size <= 0.0f) {
            continue;
        }
        const float width = particle.size * pixelsPerUnit_;
        const float height = width * aspect;
        const Vector2 centre = WorldToPixels(origin + particle.position);
        const SDL_FRect wanted{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
        // Without a sprite the particle is a plain rectangle of its colour and needs no picture.
        if (sprite.empty()) {
            list_->Fill(SnappedEdges(wanted), particle.color);
            continue;
        }
        const Picture* picture = art_.Get(sprite.art, static_cast<int>(std::lround(width)),
                                          static_cast<int>(std::lround(height)));
        if (picture != nullptr) {
            list_->Draw(*picture, particle.color, {0, 0, picture->width, picture->height},
                        SnappedPicture(wanted, picture->width, picture->height));
        }
    }
}

}  // namespace platform

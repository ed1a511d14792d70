#pragma once
// Draws a picture at its object's transform, tinted by a colour, simply or tiled over a size.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/world/sprite.h"
#include "platform/world/visual.h"

namespace platform {

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Component, public Visual {
public:
    // One repeat of the picture: where it lands (before rotation about the centre) and the
    // part of the picture it shows, as fractions of the picture from its lower-left corner.
    struct Tile {
        Rect world;
        Rect source;
    };
    // What the host needs to draw the renderer.
    struct Layout {
        Vector2 center;    // world position of the picture's centre
        Vector2 size;      // drawn world width and height
        float rotation;    // degrees counter-clockwise about `center`
        Vector2 tileSize;  // world size of one repeat; `size` in simple mode
    };

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) override { sprite_ = sprite; }
    Color color() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

    SpriteDrawMode drawMode() const { return drawMode_; }
    // Switching to tiled with no size yet starts from the picture's natural size.
    void SetDrawMode(SpriteDrawMode mode);
    // Simple: the natural size times the transform's scale. Tiled: the rectangle the picture
    // repeats over, in the object's own units (the transform's scale applies on top of it, as
    // it does to each repeat).
    Vector2 size() const;
    // Takes effect in tiled mode; kept for a later switch to it otherwise.
    void SetSize(Vector2 size) { size_ = size; }

    Layout ComputeLayout() const;
    // Axis-aligned world rectangle, rotation left out.
    Rect WorldRect() const;
    // The repeats covering the drawn rectangle, anchored at its lower-left corner; the last
    // column and row are cut where the rectangle ends. Simple mode gives one tile.
    void ComputeTiles(std::vector<Tile>& out) const;

    void Inspect(nlohmann::json& out) const override;

private:
    Sprite sprite_;
    Color color_;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_;
};

}  // namespace platform

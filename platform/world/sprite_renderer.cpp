/*
 * Works out where a sprite lands in the world and which pieces of the picture fill it.
 * ComputeLayout combines the picture's natural size, the draw mode and the transform chain;
 * WorldRect and ComputeTiles both build on it, so they agree on the drawn rectangle. Scale signs
 * are dropped throughout, so a mirrored transform still gives non-negative sizes when the
 * picture's own size is non-negative.
 */
#include "platform/world/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/world/transform.h"

namespace platform {

namespace {

// Keeps a rectangle a hair wider than a whole number of repeats from gaining a sliver tile.
constexpr float kTileSlack = 1e-4f;

Vector2 Abs(Vector2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}

Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

int RepeatCount(float length, float tile) {
    // Rounds up so that a part repeat is still drawn: 2.5 over a tile of 1 gives 3, while 3.00005
    // also gives 3 thanks to the slack. A length of zero gives no repeats.
    return static_cast<int>(std::ceil(length / tile - kTileSlack));
}

}  // namespace

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    // Only a real change of mode with a zero size takes the picture's size, so one set earlier
    // through SetSize survives.
    if (mode == SpriteDrawMode::Tiled && drawMode_ != mode && size_ == Vector2{}) {
        size_ = sprite_.size;
    }
    drawMode_ = mode;
}

Vector2 SpriteRenderer::size() const {
    if (drawMode_ == SpriteDrawMode::Tiled) {
        return size_;
    }
    return Times(sprite_.size, Abs(Transform::LossyScaleOf(gameObject())));
}

SpriteRenderer::Layout SpriteRenderer::ComputeLayout() const {
    const Object& object = gameObject();
    const Vector2 scale = Abs(Transform::LossyScaleOf(object));
    const Vector2 tileSize = Times(sprite_.size, scale);
    // Scale multiplies both the rectangle and the repeat, so it does not alter the number of
    // repeats: size 4 with a picture of 1 at scale 2 is 8 over 2, still 4.
    const Vector2 drawn = drawMode_ == SpriteDrawMode::Tiled ? Times(Abs(size_), scale) : tileSize;
    return {Transform::PointToWorld(object, {}), drawn, Transform::RotationOf(object), tileSize};
}

Rect SpriteRenderer::WorldRect() const {
    const Layout layout = ComputeLayout();
    return {layout.center.x - layout.size.x * 0.5f, layout.center.y - layout.size.y * 0.5f,
            layout.size.x, layout.size.y};
}

void SpriteRenderer::ComputeTiles(std::vector<Tile>& out) const {
    const Layout layout = ComputeLayout();
    const Rect area = WorldRect();
    if (drawMode_ == SpriteDrawMode::Simple) {
        // Tiles are appended and `out` is not cleared, so a caller reusing the vector must empty
        // it first.
        out.push_back({area, {0.0f, 0.0f, 1.0f, 1.0f}});
        return;
    }
    const Vector2 tile = layout.tileSize;
    // An empty tile would mean dividing by zero in the repeat counts and source fractions.
    if (tile.x <= 0.0f || tile.y <= 0.0f) {
        return;
    }
    const int columns = RepeatCount(area.width, tile.x);
    const int rows = RepeatCount(area.height, tile.y);
    for (int row = 0; row < rows; ++row) {
        const float y = tile.y * static_cast<float>(row);
        // Height 2.5 with a tile of 1 puts row 2 at y = 2 and cuts it to 0.5. The source fraction
        // below shrinks equally, so the picture is cropped and not squashed.
        const float height = std::min(tile.y, area.height - y);
        for (int column = 0; column < columns; ++column) {
            const float x = tile.x * static_cast<float>(column);
            const float width = std::min(tile.x, area.width - x);
            out.push_back({{area.x + x, area.y + y, width, height},
                           {0.0f, 0.0f, width / tile.x, height / tile.y}});
        }
    }
}

void SpriteRenderer::Inspect(nlohmann::json& out) const {
    const Vector2 drawn = size();
    out["colour"] = {color_.r, color_.g, color_.b, color_.a};
    out["picture"] = sprite_.art;
    out["sortingOrder"] = sortingOrder_;
    out["size"] = {drawn.x, drawn.y};
}

}  // namespace platform

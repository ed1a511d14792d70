#pragma once
// Draws the play field: every active sprite renderer and world particle effect by sorting
// order (hierarchy order among equals) through the screen's orthographic camera (CameraView).

#include <vector>

#include "platform/core/math.h"
#include "platform/world/camera_view.h"
#include "platform/world/sprite_renderer.h"

struct SDL_FRect;
struct SDL_Point;

namespace platform {

class ArtCache;
class Engine;
class Object;
class DrawList;
class ParticleEffect;
struct Picture;

class WorldPainter {
public:
    explicit WorldPainter(ArtCache& art) : art_(art) {}

    // Records the field's drawing into `list`.
    void Draw(const Engine& engine, DrawList& list, int outputWidth, int outputHeight);

    // The pixel size `sprite`'s picture is rasterised at, `pixelsPerUnit` to a world unit.
    static SDL_Point ArtPixels(const SpriteRenderer& sprite, float pixelsPerUnit);
    // Output pixels to a world unit through `view` for an output `outputHeight` high.
    static float PixelsPerUnit(const CameraView::View& view, int outputHeight);

private:
    struct Item {
        int sortingOrder = 0;
        int hierarchy = 0;  // place in the walk over the objects
        const SpriteRenderer* sprite = nullptr;
        const ParticleEffect* particles = nullptr;
    };

    void Collect(const Object& object);
    // Window pixels (y down) of a world point.
    Vector2 WorldToPixels(Vector2 world) const;
    int Hierarchy() const { return static_cast<int>(items_.size()); }
    void DrawSprite(const SpriteRenderer& sprite);
    // Repeats meet at whole pixels, each a plain copy of (a part of) the picture.
    void DrawTiles(const SpriteRenderer& sprite, const Picture& picture, Vector2 tilePixels);
    void DrawParticles(const ParticleEffect& effect);
    // A world rectangle in output pixels, y down.
    SDL_FRect ToPixels(const Rect& world) const;

    ArtCache& art_;
    DrawList* list_ = nullptr;  // while drawing
    int width_ = 0;
    int height_ = 0;
    float pixelsPerUnit_ = 1.0f;
    CameraView::View view_;
    const CameraView* camera_ = nullptr;  // while collecting
    std::vector<Item> items_;
    std::vector<SpriteRenderer::Tile> tiles_;
};

}  // namespace platform

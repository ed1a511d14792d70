#pragma once
// Draws the play field: every active sprite renderer and world particle effect by sorting
// order (hierarchy order among equals) through an orthographic camera 10 units high at (0, 0).

#include <vector>

#include "platform/core/math.h"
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
    static constexpr float kViewHeight = 10.0f;  // world units from the bottom to the top

    explicit WorldPainter(ArtCache& art) : art_(art) {}

    // Records the field's drawing into `list`.
    void Draw(const Engine& engine, DrawList& list, int outputWidth, int outputHeight);

    // The pixel size `sprite`'s picture is rasterised at for an output `outputHeight` high.
    static SDL_Point ArtPixels(const SpriteRenderer& sprite, int outputHeight);

    // Window pixels (y down) of a world point for an output of the given size.
    static Vector2 WorldToPixels(Vector2 world, int outputWidth, int outputHeight);

private:
    struct Item {
        int sortingOrder = 0;
        int hierarchy = 0;  // place in the walk over the objects
        const SpriteRenderer* sprite = nullptr;
        const ParticleEffect* particles = nullptr;
    };

    void Collect(const Object& object);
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
    std::vector<Item> items_;
    std::vector<SpriteRenderer::Tile> tiles_;
};

}  // namespace platform

#pragma once
// A burst of small pictures thrown out from the object's position, falling under gravity and
// fading out over their lifetime.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/world/sprite.h"

namespace platform {

class ParticleEffect : public Component {
public:
    // Positions are offsets from the effect's own position, so the same burst serves a world
    // object (its transform's position) and a UI one (its rectangle's pivot); the host adds
    // whichever it draws at.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        Color color;
        float size = 0.0f;  // drawn width; the height follows the picture's proportions
        float age = 0.0f;
    };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    int count() const { return count_; }
    void SetCount(int count) { count_ = count < 0 ? 0 : count; }
    float lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds; }
    // Each particle leaves in a random direction at a speed drawn from [min, max].
    void SetSpeedRange(float min, float max);
    float minSpeed() const { return minSpeed_; }
    float maxSpeed() const { return maxSpeed_; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    float startSize() const { return startSize_; }
    void SetStartSize(float size) { startSize_ = size; }
    Vector2 gravity() const { return gravity_; }  // acceleration, units per second squared
    void SetGravity(Vector2 gravity) { gravity_ = gravity; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    // Throws a new burst, replacing the particles of the last one.
    void Play();
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    Sprite sprite_;
    int count_ = 20;
    float lifetime_ = 1.0f;
    float minSpeed_ = 1.0f;
    float maxSpeed_ = 2.0f;
    Color startColor_;
    float startSize_ = 0.2f;
    Vector2 gravity_;
    int sortingOrder_ = 0;
    bool useUnscaledTime_ = false;
    std::vector<Particle> particles_;
    // Its own sequence, so that decoration never shifts the game's seeded random numbers.
    RandomSource random_{1};
};

}  // namespace platform

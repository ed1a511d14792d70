/*
 * Simulates a burst of particles: Play fills the list with random directions and speeds, and
 * Update moves, fades and finally removes them until it is empty.
 */
#include "platform/world/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"

namespace platform {

void ParticleEffect::SetSpeedRange(float min, float max) {
    // Accepts the bounds in either order, so the stored minimum never exceeds the maximum.
    minSpeed_ = std::min(min, max);
    maxSpeed_ = std::max(min, max);
}

void ParticleEffect::Play() {
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) {
        const float direction = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float magnitude = random_.Range(minSpeed_, maxSpeed_);
        particles_.push_back({{},
                              {std::cos(direction) * magnitude, std::sin(direction) * magnitude},
                              startColor_,
                              startSize_,
                              0.0f});
    }
}

void ParticleEffect::Update() {
    if (particles_.empty()) {
        return;
    }
    const Clock& clock = engine().clock();
    const float step = useUnscaledTime_ ? clock.unscaledDeltaTime() : clock.deltaTime();
    for (Particle& particle : particles_) {
        particle.age += step;
        // Velocity changes before position, so gravity already affects a particle's first step.
        particle.velocity = particle.velocity + gravity_ * step;
        particle.position = particle.position + particle.velocity * step;
        // At age 0.5 of lifetime 2, 0.75 of the starting alpha is left. A lifetime of zero or less
        // gives 0, and the particle goes in this same update.
        const float left = lifetime_ > 0.0f ? 1.0f - particle.age / lifetime_ : 0.0f;
        particle.color.a = startColor_.a * std::max(0.0f, left);
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime_; });
}

}  // namespace platform

#include "platform/core/random.h"

#include <cmath>

#include "platform/core/engine.h"

namespace platform {

float RandomSource::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // uniform_real_distribution leaves out its upper end; nudge it so both ends can come up.
    std::uniform_real_distribution<float> distribution(min, std::nextafter(max, INFINITY));
    const float value = distribution(engine_);
    return value > max ? max : value;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(engine_);
}

float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
int Random::Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}

}  // namespace platform

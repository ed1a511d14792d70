#include "platform/core/random.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

namespace {

constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;

}  // namespace

double RandomSource::UnitClosed() {
    return static_cast<double>(static_cast<std::uint32_t>(engine_()) >> 8) / kUnitSteps;
}

std::uint32_t RandomSource::Below(std::uint32_t count) {
    // Draws at or past the last whole multiple of count would favour the low values: draw again.
    const std::uint64_t span = std::uint64_t{1} << 32;
    const std::uint64_t limit = span - span % count;
    std::uint64_t drawn;
    do {
        drawn = static_cast<std::uint32_t>(engine_());
    } while (drawn >= limit);
    return static_cast<std::uint32_t>(drawn % count);
}

float RandomSource::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // In double, so the step's rounding is one float rounding at the end, the same everywhere.
    const double value = min + (static_cast<double>(max) - min) * UnitClosed();
    return std::clamp(static_cast<float>(value), min, max);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto count = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(count));
}

float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
int Random::Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}

}  // namespace platform

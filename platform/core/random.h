#pragma once
// One seeded uniform source: float ranges include both ends, int ranges exclude the upper end.

#include <cstdint>
#include <random>

namespace platform {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}
    void Reseed(std::uint32_t seed) { engine_.seed(seed); }
    float Range(float min, float max);
    // [min, max); returns min when max <= min.
    int Range(int min, int max);

private:
    std::mt19937 engine_;
};

// The running engine's random source, for game code.
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
};

}  // namespace platform

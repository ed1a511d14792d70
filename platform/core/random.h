#pragma once
// One seeded uniform source: float ranges include both ends, int ranges exclude the upper end.
// Values are mapped from the engine's bits by the game itself, never by a standard library's
// distribution (whose results each library chooses), so every build plays the same game for a
// seed.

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
    // A 24-bit step on [0, 1], both ends included: as fine as a float's fraction.
    double UnitClosed();
    // Uniform on [0, count), count >= 1, without the bias of a bare modulo.
    std::uint32_t Below(std::uint32_t count);

    // mt19937's output is fixed by the standard, bit for bit, in every library.
    std::mt19937 engine_;
};

// The running engine's random source, for game code.
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
};

}  // namespace platform

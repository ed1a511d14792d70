#include "platform/sdl/wave_tables.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace platform {

namespace {

constexpr double kPi = std::numbers::pi;
// A triangle's partials fall as 1/k²: past this one they are more than 80 dB down.
constexpr int kTrianglePartials = 101;

}  // namespace

WaveTables::WaveTables(double sampleRate) : sampleRate_(sampleRate) {
    const int most = static_cast<int>(std::min(kTopPartial, 0.45 * sampleRate_));
    // Every count up to 16, then steps of about 6 %: the ceiling moves by as little.
    for (int rung = 1; rung <= most; rung = std::max(rung + 1, rung * 106 / 100)) {
        ladder_.push_back(rung);
    }
}

double WaveTables::Sample(Shape shape, double duty, double frequency, double phase) {
    if (last_.table == nullptr || last_.shape != shape || last_.duty != duty ||
        last_.frequency != frequency) {
        last_ = {shape, duty, frequency, &Table(shape, duty, PartialsFor(frequency))};
    }
    const std::vector<float>& table = *last_.table;
    const double at = phase * kTableSize;
    const auto index = static_cast<int>(at) & (kTableSize - 1);
    const double fraction = at - std::floor(at);
    const double here = table[static_cast<std::size_t>(index)];
    const double next = table[static_cast<std::size_t>((index + 1) & (kTableSize - 1))];
    return here + (next - here) * fraction;
}

int WaveTables::PartialsFor(double frequency) const {
    const double ceiling = std::min(kTopPartial, 0.45 * sampleRate_);
    const int exact = std::max(1, static_cast<int>(ceiling / std::max(frequency, 1.0)));
    return *std::prev(std::upper_bound(ladder_.begin(), ladder_.end(), exact));
}

const std::vector<float>& WaveTables::Table(Shape shape, double duty, int partials) {
    const auto dutyKey =
        shape == Shape::Pulse ? static_cast<std::int64_t>(std::lround(duty * 1e6)) : 0;
    const int count = shape == Shape::Triangle ? std::min(partials, kTrianglePartials) : partials;
    const Key key{shape, dutyKey, count};
    auto it = tables_.find(key);
    if (it == tables_.end()) {
        it = tables_.emplace(key, Build(shape, duty, count)).first;
    }
    return it->second;
}

std::vector<float> WaveTables::Build(Shape shape, double duty, int partials) {
    // Every partial is read from one sine table at whole-number steps, exactly.
    std::vector<double> sine(kTableSize);
    for (int n = 0; n < kTableSize; ++n) {
        sine[static_cast<std::size_t>(n)] = std::sin(2.0 * kPi * n / kTableSize);
    }
    const auto sineAt = [&](long long step) {
        return sine[static_cast<std::size_t>(step & (kTableSize - 1))];
    };
    std::vector<double> sum(kTableSize, 0.0);
    for (int k = 1; k <= partials; ++k) {
        // The wave as a cos b·sin sum of its Fourier series, without the constant term.
        double cosine = 0.0;
        double sinus = 0.0;
        if (shape == Shape::Pulse) {
            // +1 for the first `duty` of the cycle, -1 for the rest.
            cosine = 2.0 * std::sin(2.0 * kPi * k * duty) / (kPi * k);
            sinus = 2.0 * (1.0 - std::cos(2.0 * kPi * k * duty)) / (kPi * k);
        } else if (k % 2 == 1) {
            // -1 at the start of the cycle, +1 half way.
            cosine = -8.0 / (kPi * kPi * k * k);
        }
        if (cosine == 0.0 && sinus == 0.0) {
            continue;
        }
        // Lanczos' sigma factor tapers the top partials: the edges ring 1 % past full scale
        // instead of 9 %, which is headroom the mix keeps.
        const double x = kPi * k / (partials + 1);
        const double sigma = std::sin(x) / x;
        cosine *= sigma;
        sinus *= sigma;
        for (int n = 0; n < kTableSize; ++n) {
            const long long step = static_cast<long long>(k) * n;
            sum[static_cast<std::size_t>(n)] +=
                cosine * sineAt(step + kTableSize / 4) + sinus * sineAt(step);
        }
    }
    return {sum.begin(), sum.end()};
}

}  // namespace platform

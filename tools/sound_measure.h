#pragma once
// Measures for the sound tests: a windowed spectrum, DC, the largest sample-to-sample step, and
// loudness read with libebur128 (BS.1770) the way a meter reads a stereo recording.

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace sound_measure {

// Magnitudes in dB (full-scale sine = 0) of `size` samples from `from` (a power of two), under a
// four-term Blackman-Harris window, whose side lobes lie 92 dB down.
inline std::vector<double> SpectrumDb(const std::vector<float>& samples, std::size_t from,
                                      std::size_t size) {
    std::vector<std::complex<double>> bins(size);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        const double x =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        windowSum += w;
        bins[i] = samples[from + i] * w;
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(bins[i], bins[j]);
        }
    }
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> turn(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto a = bins[start + k];
                const auto b = bins[start + k + length / 2] * turn;
                bins[start + k] = a + b;
                bins[start + k + length / 2] = a - b;
                turn *= step;
            }
        }
    }
    std::vector<double> db(size / 2);
    for (std::size_t k = 0; k < db.size(); ++k) {
        db[k] = 20.0 * std::log10(std::abs(bins[k]) * 2.0 / windowSum + 1e-30);
    }
    return db;
}

inline double Dc(const std::vector<float>& samples) {
    double sum = 0.0;
    for (const float s : samples) {
        sum += s;
    }
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

inline double SamplePeak(const std::vector<float>& samples) {
    double peak = 0.0;
    for (const float s : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return peak;
}

// The largest |x[i] - x[i-1]| for i in [from, to).
inline double LargestStep(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double step = 0.0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < samples.size(); ++i) {
        step = std::max(step, static_cast<double>(std::fabs(samples[i] - samples[i - 1])));
    }
    return step;
}

// A meter fed a mono signal on both channels of a stereo stream, as the game plays it.
class StereoMeter {
public:
    explicit StereoMeter(int rate)
        : rate_(static_cast<std::size_t>(rate)),
          state_(ebur128_init(2, static_cast<unsigned long>(rate),
                              EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK |
                                  EBUR128_MODE_SAMPLE_PEAK)) {}
    ~StereoMeter() { ebur128_destroy(&state_); }
    StereoMeter(const StereoMeter&) = delete;
    StereoMeter& operator=(const StereoMeter&) = delete;

    // Fed in tenths of a second, so the short-term maximum sees every step a meter shows.
    void Add(const std::vector<float>& mono) {
        const std::size_t block = rate_ / 10;
        std::vector<float> frames;
        for (std::size_t start = 0; start < mono.size(); start += block) {
            const std::size_t count = std::min(block, mono.size() - start);
            frames.resize(count * 2);
            for (std::size_t i = 0; i < count; ++i) {
                frames[2 * i] = frames[2 * i + 1] = mono[start + i];
            }
            ebur128_add_frames_float(state_, frames.data(), count);
            double shortTerm = -HUGE_VAL;
            if (ebur128_loudness_shortterm(state_, &shortTerm) == EBUR128_SUCCESS) {
                shortTermMax_ = std::max(shortTermMax_, shortTerm);
            }
        }
    }
    double Integrated() const { return Read(ebur128_loudness_global); }
    double ShortTermMax() const { return shortTermMax_; }
    // Loudness over the last `ms` milliseconds, up to the short-term 3 s.
    double Window(unsigned long ms) const {
        double value = -HUGE_VAL;
        ebur128_loudness_window(state_, ms, &value);
        return value;
    }
    double TruePeakDb() const {
        double peak = 0.0;
        ebur128_true_peak(state_, 0, &peak);
        return 20.0 * std::log10(peak + 1e-30);
    }

private:
    double Read(int (*reader)(ebur128_state*, double*)) const {
        double value = -HUGE_VAL;
        reader(state_, &value);
        return value;
    }
    std::size_t rate_;
    ebur128_state* state_;
    double shortTermMax_ = -HUGE_VAL;
};

}  // namespace sound_measure

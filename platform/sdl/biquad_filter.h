/*
 * Computes its coefficients once, divided through by a0, then filters sample by sample in double
 * precision from the last two inputs and outputs.
 */
#pragma once
// A second-order Butterworth filter, low- or high-pass, run over samples in place.

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

class BiquadFilter {
public:
    enum class Kind { LowPass, HighPass };

    BiquadFilter(Kind kind, double cutoff, double sampleRate) {
        const double w = 2.0 * std::numbers::pi * cutoff / sampleRate;
        // This is sin(w) / 2Q with Q = 0.7071, the Butterworth value, at which the response has no
        // peak near the cutoff.
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double cosine = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double edge = kind == Kind::LowPass ? 1.0 - cosine : 1.0 + cosine;
        b0_ = edge / 2.0 / a0;
        b1_ = (kind == Kind::LowPass ? edge : -edge) / a0;
        b2_ = b0_;
        a1_ = -2.0 * cosine / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double Next(double in) {
        const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = in;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

    // The history carries over between calls, so one signal may be passed in consecutive blocks; a
    // separate signal needs its own filter.
    void Run(std::vector<float>& samples) {
        for (float& sample : samples) {
            sample = static_cast<float>(Next(sample));
        }
    }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace platform

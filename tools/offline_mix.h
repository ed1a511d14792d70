#pragma once
// The game's mix rendered offline, by the rules the SDL backend plays it: each player holds one
// clip at a time; a clip that is stopped or replaced fades out over the backend's fade while
// the next rises over its short start; the sum is clipped to 16 bits as the device gets it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace offline_mix {

class OfflineMix {
public:
    enum class Player { Music, Effects };

    OfflineMix(int rate, double fadeSeconds, double startSeconds)
        : rate_(rate), fadeFrames_(fadeSeconds * rate), startFrames_(startSeconds * rate) {}

    // `clip` must outlive the mix.
    void Start(Player player, const std::vector<float>& clip, float volume, bool loop,
               double atSeconds) {
        const std::size_t at = Frame(atSeconds);
        EndPlaying(player, at);
        parts_.push_back({player, &clip, volume, loop, at, kNever});
    }
    void Stop(Player player, double atSeconds) { EndPlaying(player, Frame(atSeconds)); }

    // `seconds` of the mix, mono, as the 16-bit device stream would carry it.
    std::vector<float> Render(double seconds) const {
        std::vector<double> sum(Frame(seconds), 0.0);
        for (const Part& part : parts_) {
            for (std::size_t i = part.start; i < sum.size(); ++i) {
                const std::size_t offset = i - part.start;
                if (!part.loop && offset >= part.clip->size()) {
                    break;
                }
                const double gain = Gain(part, i);
                if (gain <= 0.0 && i > part.end) {
                    break;
                }
                sum[i] += (*part.clip)[offset % part.clip->size()] * part.volume * gain;
            }
        }
        std::vector<float> out(sum.size());
        for (std::size_t i = 0; i < sum.size(); ++i) {
            out[i] = static_cast<float>(
                std::clamp(std::round(sum[i] * 32767.0), -32768.0, 32767.0) / 32768.0);
        }
        return out;
    }

private:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    struct Part {
        Player player;
        const std::vector<float>* clip;
        float volume;
        bool loop;
        std::size_t start;
        std::size_t end;  // where its fade out begins
    };

    std::size_t Frame(double seconds) const {
        return static_cast<std::size_t>(std::max(0.0, seconds) * rate_);
    }
    void EndPlaying(Player player, std::size_t at) {
        for (Part& part : parts_) {
            if (part.player == player && part.end == kNever) {
                part.end = at;
            }
        }
    }
    double Gain(const Part& part, std::size_t frame) const {
        const double rise = std::min(1.0, static_cast<double>(frame - part.start) / startFrames_);
        if (frame < part.end) {
            return rise;
        }
        return std::max(0.0, rise - static_cast<double>(frame - part.end) / fadeFrames_);
    }

    int rate_;
    double fadeFrames_;
    double startFrames_;
    std::vector<Part> parts_;
};

}  // namespace offline_mix

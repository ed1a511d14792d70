#pragma once
// The game's clips loaded from their descriptions, and the play screen's sound over a level as
// an offline mix: the theme (the boss theme from the boss's release on), a rune now and then,
// a lost star, and the jingle at the end over the theme's fade.

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "tools/offline_mix.h"
#include "tools/sound_measure.h"

namespace sound_plan {

// The play mix's target: the theme alone a little under it, so the effects bring the whole
// level to it. Effects sound this many LU above the theme over their own length.
constexpr double kThemeLoudness = -18.7;
constexpr double kEffectLift = 4.0;
// The menus' theme plays alone: at the target itself, within 1 LU of the play mix either way.
constexpr double kMenuLoudness = -18.0;
// No clip is made louder than peaks at this, so none is clipped and the mix keeps headroom.
constexpr double kFitPeak = 0.9;

struct Clip {
    std::string name;
    nlohmann::json description;
    std::vector<float> samples;
    // The effects player's volume for it, as the sound manager's table sets it; 1 for music.
    float volume = 1.0f;
    bool music = false;

    // The loudness its gain is fitted to: as played and over its own length for an effect.
    double Target() const {
        if (name == "menu_music") {
            return kMenuLoudness;
        }
        return music ? kThemeLoudness : kThemeLoudness + kEffectLift;
    }
};

// The effects at the volumes the sound manager plays them, and the three themes.
inline const std::map<std::string, float>& PlayerVolumes() {
    static const std::map<std::string, float> volumes{
        {"click", 1.0f}, {"grab_rune", 0.3f},  {"lose_star", 1.0f},  {"win", 0.3f},
        {"lose", 0.3f},  {"main_music", 1.0f}, {"boss_music", 1.0f}, {"menu_music", 1.0f},
    };
    return volumes;
}

// A theme's integrated loudness over one pass of its loop.
inline double ThemeLoudness(const std::vector<float>& samples) {
    sound_measure::StereoMeter meter(platform::ClipSynthesizer::kSampleRate);
    meter.Add(samples);
    return meter.Integrated();
}

// A clip's loudness at `volume` over its own length, however short: a window as long as the
// clip up to the meter's short-term 3 s, the gated integrated loudness past that.
inline double ClipLoudness(const std::vector<float>& samples, float volume) {
    std::vector<float> played = samples;
    for (float& s : played) {
        s *= volume;
    }
    constexpr unsigned long kShortTermMs = 3000;
    const auto ms = std::max<unsigned long>(
        1, static_cast<unsigned long>(1000.0 * static_cast<double>(samples.size()) /
                                      platform::ClipSynthesizer::kSampleRate));
    sound_measure::StereoMeter meter(platform::ClipSynthesizer::kSampleRate);
    meter.Add(played);
    return ms <= kShortTermMs ? meter.Window(ms) : meter.Integrated();
}

inline std::map<std::string, Clip> LoadClips(const std::filesystem::path& audioDir) {
    std::map<std::string, Clip> clips;
    for (const auto& [name, volume] : PlayerVolumes()) {
        std::ifstream file(audioDir / (name + ".json"));
        if (!file) {
            throw std::runtime_error("missing " + name + ".json");
        }
        Clip clip{name, nlohmann::json::parse(file), {}, volume, name.ends_with("_music")};
        std::string error;
        auto samples = platform::ClipSynthesizer::Render(clip.description, error);
        if (!samples) {
            throw std::runtime_error(name + ": " + error);
        }
        clip.samples = std::move(*samples);
        clips.emplace(name, std::move(clip));
    }
    return clips;
}

inline offline_mix::OfflineMix NewMix() {
    return offline_mix::OfflineMix(platform::ClipSynthesizer::kSampleRate,
                                   platform::SdlAudioBackend::kFadeSeconds,
                                   platform::SdlAudioBackend::kStartSeconds);
}

// `seconds` of the play screen: runes every 5 s from the countdown's end, a star lost every
// 13 s, the boss theme from 20 s on a boss level, and the end (win, or lose on a boss level)
// five seconds before the rendering stops, where the theme fades out.
inline std::vector<float> RenderLevel(const std::map<std::string, Clip>& clips, bool boss,
                                      double seconds) {
    using Player = offline_mix::OfflineMix::Player;
    offline_mix::OfflineMix mix = NewMix();
    const double end = seconds - 5.0;
    // The effects in the order they sound: each cuts the one before.
    std::multimap<double, std::string> effects{{end, boss ? "lose" : "win"}};
    for (double at = 4.0; at < end; at += 5.0) {
        effects.emplace(at, "grab_rune");
    }
    for (double at = 9.0; at < end; at += 13.0) {
        effects.emplace(at, "lose_star");
    }
    mix.Start(Player::Music, clips.at("main_music").samples, 1.0f, true, 0.0);
    if (boss) {
        mix.Start(Player::Music, clips.at("boss_music").samples, 1.0f, true, 20.0);
    }
    mix.Stop(Player::Music, end);
    for (const auto& [at, name] : effects) {
        const Clip& clip = clips.at(name);
        mix.Start(Player::Effects, clip.samples, clip.volume, false, at);
    }
    return mix.Render(seconds);
}

}  // namespace sound_plan

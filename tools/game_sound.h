#pragma once
// The game's own sound over levels: the built-in player plays them on the headless host while a
// stand-in backend notes every start and stop at its time in the game; the offline mix renders
// those by the SDL backend's rules.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/standard_services.h"
#include "platform/world/audio_source.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tools/sound_plan.h"

namespace game_sound {

using Player = offline_mix::OfflineMix::Player;

constexpr double kFps = 60.0;

// Notes what the game plays, and answers whether a clip still plays from its length.
class SoundEventLog final : public platform::AudioBackend {
public:
    struct Event {
        double at;
        bool start;
        std::string clip;
        float volume;
        bool loop;
    };

    SoundEventLog(platform::Engine& engine, const std::map<std::string, sound_plan::Clip>& clips)
        : engine_(engine), clips_(clips) {}

    void Play(platform::AudioSource& source) override {
        const Event event{Now(), true, source.clip(), source.mute() ? 0.0f : source.volume(),
                          source.loop()};
        events_.push_back(event);
        playing_[&source] = event;
    }
    void Stop(platform::AudioSource& source) override { End(source); }
    void Update(platform::AudioSource&) override {}
    bool IsPlaying(const platform::AudioSource& source) const override {
        const auto it = playing_.find(&source);
        if (it == playing_.end()) {
            return false;
        }
        const auto clip = clips_.find(it->second.clip);
        return it->second.loop ||
               (clip != clips_.end() &&
                Now() - it->second.at < static_cast<double>(clip->second.samples.size()) /
                                            platform::ClipSynthesizer::kSampleRate);
    }
    void SetMasterVolume(float) override {}
    void Release(platform::AudioSource& source) override { End(source); }

    const std::vector<Event>& events() const { return events_; }

private:
    double Now() const { return engine_.clock().realtimeSinceStartup(); }
    void End(const platform::AudioSource& source) {
        const auto it = playing_.find(&source);
        if (it != playing_.end()) {
            events_.push_back({Now(), false, it->second.clip, 0.0f, false});
            playing_.erase(it);
        }
    }

    platform::Engine& engine_;
    const std::map<std::string, sound_plan::Clip>& clips_;
    std::vector<Event> events_;
    std::map<const platform::AudioSource*, Event> playing_;
};

// Levels `first` to `last` played in turn by the built-in player, with a fresh data dir.
inline std::vector<SoundEventLog::Event> PlayLevels(
    const std::map<std::string, sound_plan::Clip>& clips, int first, int last,
    const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.echoLogToStderr = false;
    options.services = platform::OpenStandardServices;
    options.dataDir = dataDir;
    options.seed = 3;
    platform::Engine engine(options);
    engine.appSettings().Set("network", "off");
    RegisterGame(engine);
    // The level itself, not the tutorial's separate flow.
    engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
    Variables::CurrentCharacter = 0;
    SoundEventLog log(engine, clips);
    engine.audio().SetBackend(&log);
    platform::HeadlessHost host(engine);
    std::ostringstream results;
    RunAutoplay(engine, host, kFps, first, last, results);
    engine.audio().SetBackend(nullptr);
    return log.events();
}

// `seconds` of the mix the events make, from the first of them.
inline std::vector<float> Render(const std::map<std::string, sound_plan::Clip>& clips,
                                 const std::vector<SoundEventLog::Event>& events, double seconds) {
    offline_mix::OfflineMix mix = sound_plan::NewMix();
    const double origin = events.empty() ? 0.0 : events.front().at;
    for (const SoundEventLog::Event& event : events) {
        const auto clip = clips.find(event.clip);
        if (clip == clips.end()) {
            continue;
        }
        const Player player = clip->second.music ? Player::Music : Player::Effects;
        if (event.start) {
            mix.Start(player, clip->second.samples, event.volume, event.loop, event.at - origin);
        } else {
            mix.Stop(player, event.at - origin);
        }
    }
    return mix.Render(seconds);
}

}  // namespace game_sound

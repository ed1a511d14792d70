#pragma once
// Sound through SDL_mixer: each audio source gets a mixer channel of its own, and each clip is
// synthesised from its description the first time it plays (once more for each pitch).

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/audio.h"

struct Mix_Chunk;

namespace platform {

class Assets;

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the audio device, or the silent dummy one when there is none.
    explicit SdlAudioBackend(const Assets& assets);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False when not even the dummy device could be opened; every call then does nothing.
    bool ok() const { return open_; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Update(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetMasterVolume(float volume) override;
    void Release(AudioSource& source) override;

    // The chunk of `clip` at `pitch`, made when first asked for; nullptr when the clip has no
    // usable description (logged once).
    Mix_Chunk* Chunk(std::string_view clip, float pitch);

private:
    struct Clip {
        std::vector<float> samples;         // empty when the description is missing or broken
        std::map<int, Mix_Chunk*> byPitch;  // pitch in hundredths
    };
    struct Channel {
        int index = -1;
        Mix_Chunk* chunk = nullptr;
    };

    bool OpenDevice();
    static bool TryOpen(std::string& reason);
    Clip& LoadClip(std::string_view clip);
    int ChannelOf(const AudioSource& source);

    const Assets& assets_;
    bool open_ = false;
    std::unordered_map<std::string, Clip> clips_;
    std::unordered_map<const AudioSource*, Channel> channels_;
    std::vector<int> freeChannels_;
    int allocated_ = 0;
};

}  // namespace platform

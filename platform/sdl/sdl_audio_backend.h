#pragma once
// Sound through SDL_mixer: each audio source gets a mixer channel of its own. Every clip of the
// audio folder is made ready on a worker thread from the start, from the file the build
// rendered it to or, where there is none, synthesised from its description; a clip asked for
// before it is ready is waited for. Other pitches are resampled when first asked for.

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/audio.h"

struct Mix_Chunk;

namespace platform {

class Assets;

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the audio device, or the silent dummy one when there is none. `packagedSounds`: the
    // folder of the clips the build rendered (ClipSynthesizer::PackagedName); empty for none.
    explicit SdlAudioBackend(const Assets& assets, std::filesystem::path packagedSounds = {});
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
    // Clips synthesised so far because the build had not rendered them, for tests.
    int synthesised() const;

private:
    struct Clip {
        std::vector<float> samples;         // empty when the description is missing or broken
        std::map<int, Mix_Chunk*> byPitch;  // pitch in hundredths
    };
    struct Channel {
        int index = -1;
        Mix_Chunk* chunk = nullptr;
    };

    // A clip made ready on the worker: its samples, its chunk at its own pitch, and what went
    // wrong (logged by the main thread when the clip is first asked for).
    struct Prepared {
        std::vector<float> samples;
        Mix_Chunk* chunk = nullptr;
        std::string problem;
    };

    bool OpenDevice();
    static bool TryOpen(std::string& reason);
    Clip& LoadClip(std::string_view clip);
    int ChannelOf(const AudioSource& source);
    // The worker: every clip in `names`, in turn, until all are ready or the backend closes.
    void PrepareAll(std::vector<std::string> names);
    Prepared Prepare(const std::string& name);
    static Mix_Chunk* ChunkOf(const std::vector<std::uint8_t>& wav);

    const Assets& assets_;
    const std::filesystem::path packagedSounds_;
    bool open_ = false;
    std::unordered_map<std::string, Clip> clips_;
    // Shared with the worker under mutex_: the clips it will make, those it has made and not
    // yet handed over, and whether it should stop.
    mutable std::mutex mutex_;
    std::condition_variable prepared_;
    std::unordered_map<std::string, bool> preparing_;  // name, and whether it is ready
    std::unordered_map<std::string, Prepared> ready_;
    int synthesised_ = 0;
    bool closing_ = false;
    std::thread worker_;
    std::unordered_map<const AudioSource*, Channel> channels_;
    std::vector<int> freeChannels_;
    int allocated_ = 0;
};

}  // namespace platform

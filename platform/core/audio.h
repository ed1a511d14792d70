#pragma once
// The app's audio: the master volume, the backend that makes sound, and a record of what played.

#include <string>
#include <vector>

namespace platform {

class AudioSource;

// Implemented by a host that produces real sound; the headless host has none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // Volume or pitch of a playing source changed.
    virtual void Update(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // The source goes away; forget it.
    virtual void Release(AudioSource& source) = 0;
};

class Audio {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
        int frame;
    };

    // The record keeps this many of the latest plays, so a long session neither grows it nor
    // allocates for it.
    static constexpr std::size_t kRecordedPlays = 1024;

    Audio() {
        played_.reserve(kRecordedPlays);
        unheard_.reserve(kExpectedUnheard);
    }

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    AudioBackend* backend() const { return backend_; }
    // A backend set after sources were started (the first screen loads before the window
    // opens) is given those sources to play.
    void SetBackend(AudioBackend* backend);

    // A source started with no backend to hear it, and one that stopped or went away since.
    void StartedUnheard(AudioSource& source);
    void Forget(const AudioSource& source);

    // The latest starts of sources, oldest first, for automation and tests.
    void RecordPlay(Played played);
    const std::vector<Played>& played() const { return played_; }

private:
    // Room for a screen's sources started before a backend, so that play does not grow it.
    static constexpr std::size_t kExpectedUnheard = 64;

    float masterVolume_ = 1.0f;
    AudioBackend* backend_ = nullptr;
    std::vector<Played> played_;
    std::vector<AudioSource*> unheard_;
};

}  // namespace platform

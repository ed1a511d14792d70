#pragma once
// SDL_mixer, opened when the sound starts (after the first picture) rather than linked: its
// decoders bring some forty libraries (fluidsynth, glib, pulse, sndfile) the loader would
// otherwise map and bind before the first frame.

#include <SDL_mixer.h>

#include <string>

namespace platform {

class MixerLibrary {
public:
    // The soname the development package links; SDL_mixer 2 has kept it throughout.
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

    // The library, opened on the first call and kept for the process. Its functions may be
    // called only when `isReady()`.
    static const MixerLibrary& Instance();

    // Opens `soname` and finds every function the sound uses.
    explicit MixerLibrary(const char* soname);

    bool isReady() const { return failure_.empty(); }
    // Why the library could not be opened, or empty.
    const std::string& failure() const { return failure_; }

    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_ExpireChannel) expireChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    decltype(&Mix_SetPostMix) setPostMix = nullptr;

private:
    // Finds every function in `soname`; the reason it could not, or empty.
    std::string Load(const char* soname);

    std::string failure_;
};

}  // namespace platform

/*
 * Fills the same table of pointers from functions linked into the program, so callers go through
 * one interface in either build.
 */
#include "platform/sdl/mixer_library.h"

namespace platform {

// The page links SDL_mixer into its module: there is nothing to open.
const MixerLibrary& MixerLibrary::Instance() {
    static const MixerLibrary library(kSoname);
    return library;
}

MixerLibrary::MixerLibrary(const char* soname) : failure_(Load(soname)) {}

// Runs while failure_ is initialised, after the pointers' nullptr defaults; the soname is ignored.
std::string MixerLibrary::Load(const char*) {
    openAudioDevice = &Mix_OpenAudioDevice;
    closeAudio = &Mix_CloseAudio;
    querySpec = &Mix_QuerySpec;
    allocateChannels = &Mix_AllocateChannels;
    loadWavRw = &Mix_LoadWAV_RW;
    quickLoadRaw = &Mix_QuickLoad_RAW;
    freeChunk = &Mix_FreeChunk;
    playChannel = &Mix_PlayChannel;
    haltChannel = &Mix_HaltChannel;
    expireChannel = &Mix_ExpireChannel;
    playing = &Mix_Playing;
    getChunk = &Mix_GetChunk;
    volume = &Mix_Volume;
    registerEffect = &Mix_RegisterEffect;
    setPostMix = &Mix_SetPostMix;
    // An empty text means no failure, so isReady() holds.
    return {};
}

}  // namespace platform

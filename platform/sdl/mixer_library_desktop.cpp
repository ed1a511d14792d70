/*
 * Binds the mixer's functions at run time. The first Instance() call builds the one shared object,
 * whose constructor runs Load; Load fills the function pointers and returns a failure text. That
 * text is kept in failure_, and isReady() is true only while it is empty.
 */
#include "platform/sdl/mixer_library.h"

#include "platform/core/shared_library.h"

namespace platform {

const MixerLibrary& MixerLibrary::Instance() {
    // Never closed: its audio thread and chunks may outlive any one backend.
    static const MixerLibrary library(kSoname);
    return library;
}

// failure_ is declared after the pointers, so their nullptr initialisers have already run when
// Load fills them. Declared before them, it would have its work reset to null.
MixerLibrary::MixerLibrary(const char* soname) : failure_(Load(soname)) {}

std::string MixerLibrary::Load(const char* soname) {
    std::string failure;
    void* library = SharedLibrary::Open(soname, "Sound needs", failure);
    if (library == nullptr) {
        return failure;
    }
    // The chain stops at the first name not found. Pointers bound before it are not cleared, so
    // only isReady(), not a null test on a pointer, tells whether a call is allowed.
    const bool found = SharedLibrary::Find(library, "Mix_OpenAudioDevice", openAudioDevice) &&
                       SharedLibrary::Find(library, "Mix_CloseAudio", closeAudio) &&
                       SharedLibrary::Find(library, "Mix_QuerySpec", querySpec) &&
                       SharedLibrary::Find(library, "Mix_AllocateChannels", allocateChannels) &&
                       SharedLibrary::Find(library, "Mix_LoadWAV_RW", loadWavRw) &&
                       SharedLibrary::Find(library, "Mix_QuickLoad_RAW", quickLoadRaw) &&
                       SharedLibrary::Find(library, "Mix_FreeChunk", freeChunk) &&
                       SharedLibrary::Find(library, "Mix_PlayChannel", playChannel) &&
                       SharedLibrary::Find(library, "Mix_HaltChannel", haltChannel) &&
                       SharedLibrary::Find(library, "Mix_ExpireChannel", expireChannel) &&
                       SharedLibrary::Find(library, "Mix_Playing", playing) &&
                       SharedLibrary::Find(library, "Mix_GetChunk", getChunk) &&
                       SharedLibrary::Find(library, "Mix_Volume", volume) &&
                       SharedLibrary::Find(library, "Mix_RegisterEffect", registerEffect) &&
                       SharedLibrary::Find(library, "Mix_SetPostMix", setPostMix);
    if (!found) {
        SharedLibrary::Close(library);
        return std::string(soname) + " lacks a function the sound uses";
    }
    return {};
}

}  // namespace platform

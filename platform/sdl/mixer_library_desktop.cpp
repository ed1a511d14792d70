#include "platform/sdl/mixer_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// Points `function` at the library's symbol `name`; false when the library lacks it.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const MixerLibrary& MixerLibrary::Instance() {
    // Never closed: its audio thread and chunks may outlive any one backend.
    static const MixerLibrary library(kSoname);
    return library;
}

MixerLibrary::MixerLibrary(const char* soname) : failure_(Load(soname)) {}

std::string MixerLibrary::Load(const char* soname) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        return std::string("Sound needs ") + soname + ", which could not be loaded" +
               (reason != nullptr ? std::string(": ") + reason : std::string());
    }
    const bool found =
        Find(library, "Mix_OpenAudioDevice", openAudioDevice) &&
        Find(library, "Mix_CloseAudio", closeAudio) && Find(library, "Mix_QuerySpec", querySpec) &&
        Find(library, "Mix_AllocateChannels", allocateChannels) &&
        Find(library, "Mix_LoadWAV_RW", loadWavRw) &&
        Find(library, "Mix_QuickLoad_RAW", quickLoadRaw) &&
        Find(library, "Mix_FreeChunk", freeChunk) &&
        Find(library, "Mix_PlayChannel", playChannel) &&
        Find(library, "Mix_HaltChannel", haltChannel) &&
        Find(library, "Mix_ExpireChannel", expireChannel) &&
        Find(library, "Mix_Playing", playing) && Find(library, "Mix_GetChunk", getChunk) &&
        Find(library, "Mix_Volume", volume) &&
        Find(library, "Mix_RegisterEffect", registerEffect) &&
        Find(library, "Mix_SetPostMix", setPostMix);
    if (!found) {
        dlclose(library);
        return std::string(soname) + " lacks a function the sound uses";
    }
    return {};
}

}  // namespace platform

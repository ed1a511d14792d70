// SDL_mixer opened at run time: what a missing or wrong library reports, and that the one the
// game opens is the one the build was made against.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "platform/sdl/mixer_library.h"

namespace {

using platform::MixerLibrary;

TEST(MixerLibraryTest, AMissingOrWrongLibraryLeavesTheSoundOffAndSaysWhy) {
    struct Case {
        const char* soname;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"libgreyhide-no-such-mixer.so.0",
         "libgreyhide-no-such-mixer.so.0, which could not be loaded"},
        // SDL itself opens but has none of the mixer's functions.
        {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 lacks a function the sound uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        const MixerLibrary library(c.soname);
        EXPECT_FALSE(library.isReady());
        EXPECT_NE(library.failure().find(c.reasonHas), std::string::npos) << library.failure();
    }
}

TEST(MixerLibraryTest, TheOpenedLibraryIsTheOneTheBuildLinksAgainst) {
    const MixerLibrary& library = MixerLibrary::Instance();
    ASSERT_TRUE(library.isReady()) << library.failure();
    EXPECT_EQ(&MixerLibrary::Instance(), &library);
    // The test program links the mixer itself; opening its soname must find those very
    // functions, not a second copy with its own state.
    EXPECT_EQ(library.openAudioDevice, &Mix_OpenAudioDevice);
    EXPECT_EQ(library.playChannel, &Mix_PlayChannel);
    EXPECT_EQ(library.setPostMix, &Mix_SetPostMix);
    EXPECT_EQ(library.registerEffect, &Mix_RegisterEffect);
}

}  // namespace

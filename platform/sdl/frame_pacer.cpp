#include "platform/sdl/frame_pacer.h"

#include <SDL.h>

// The wait itself is each build's own: a sleep and a spin on the desktop (frame_pacer_wait.cpp),
// a sleep that hands the page back to the browser in the web build.

namespace platform {

namespace {

// Where the slack starts, before any sleep was seen.
constexpr double kFirstSlack = 0.001;

}  // namespace

FramePacer::FramePacer(double framesPerSecond)
    : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
      frameSeconds_(1.0 / framesPerSecond),
      due_(Now() + frameSeconds_),
      slack_(kFirstSlack) {}

double FramePacer::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
}

}  // namespace platform

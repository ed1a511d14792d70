// In the browser a frame's wait must hand the page back to the browser (its events, its
// drawing, its timers): an Asyncify sleep on the browser's timer. A spin, as the desktop does
// for the last moment, would hold the page; the sleep ends early by the timer's recent lateness
// instead, and the due times stay on their grid, so a timer that fires late anyway shortens the
// next frame's sleep by as much.

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/frame_pacer.h"

namespace platform {

namespace {

// Browsers hold timers back by up to 4 ms once they nest.
constexpr double kMaxSlack = 0.004;
constexpr double kSlackDecay = 0.95;
// How often a game taken over by another tab looks whether it may go on.
constexpr unsigned kHaltedSleepMs = 500;

// The JavaScript is kept as written: the formatter would split its operators.
// clang-format off
// Another tab has the game now (page_environment.js): this one must neither draw nor store.
EM_JS(bool, greyhide_page_halted, (), {
    return Module["greyhide"] !== undefined && Module["greyhide"]["halted"] === true;
});
// clang-format on

}  // namespace

void FramePacer::Wait() {
    while (greyhide_page_halted()) {
        emscripten_sleep(kHaltedSleepMs);
        due_ = Now();
    }
    const double now = Now();
    if (now >= due_) {
        due_ = now + frameSeconds_;
        emscripten_sleep(0);  // a late frame still lets the page run its events
        return;
    }
    const double milliseconds = std::floor(std::max(due_ - now - slack_, 0.0) * 1000.0);
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    const double overslept = Now() - now - milliseconds / 1000.0;
    slack_ = std::clamp(std::max(overslept, slack_ * kSlackDecay), 0.0, kMaxSlack);
    due_ += frameSeconds_;
}

}  // namespace platform

#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

// The desktop's wait: a sleep ending a little early, then short sleeps for what is left, and
// yields only for the last few microseconds, which no sleep can hit: on a loaded machine the
// early end grows to 2 ms, and yielding through all of it took an idle game's processor time to
// twice a sleeping loop's.

namespace platform {

namespace {

constexpr double kMinSlack = 0.0002;
constexpr double kMaxSlack = 0.002;
// The slack follows the worst recent oversleep and creeps back down when sleeps are good.
constexpr double kSlackDecay = 0.95;
// Below this, what is left of the wait is yielded away rather than slept.
constexpr double kYieldBelow = 0.00005;

}  // namespace

void FramePacer::Wait() {
    double now = Now();
    if (now >= due_) {
        due_ = now + frameSeconds_;
        return;
    }
    const double sleep = due_ - now - slack_;
    if (sleep > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        const double woke = Now();
        const double overslept = woke - (now + sleep);
        slack_ = std::clamp(std::max(overslept, slack_ * kSlackDecay), kMinSlack, kMaxSlack);
        now = woke;
    }
    while (now < due_) {
        const double left = due_ - now;
        if (left > kYieldBelow) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - kYieldBelow));
        } else {
            std::this_thread::yield();
        }
        now = Now();
    }
    due_ += frameSeconds_;
}

}  // namespace platform

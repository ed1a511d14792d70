#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

// The desktop's wait: a sleep ending a little early, then yields.

namespace platform {

namespace {

constexpr double kMinSlack = 0.0002;
constexpr double kMaxSlack = 0.002;
// The slack follows the worst recent oversleep and creeps back down when sleeps are good.
constexpr double kSlackDecay = 0.95;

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
        std::this_thread::yield();
        now = Now();
    }
    due_ += frameSeconds_;
}

}  // namespace platform

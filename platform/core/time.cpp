/*
 * Turns each frame's real duration into game time and gives game code static access to the current
 * engine's clock. Advance alone moves the times and the frame count; the Time functions just
 * forward.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

void Clock::Advance(double realDeltaSeconds) {
    // A negative step counts as zero, so neither time runs backwards.
    const double real = std::max(0.0, realDeltaSeconds);
    unscaledDeltaTime_ = static_cast<float>(real);
    const float scale = held() ? 0.0f : timeScale_;
    // The cap comes before the scale: a 2 s stall at scale 0.5 adds 1/3 * 0.5, about 0.167 s, of
    // game time, while real time gains the full 2 s.
    deltaTime_ = static_cast<float>(std::min(real, kMaxDeltaTime) * scale);
    time_ += deltaTime_;
    realTime_ += real;
    ++frameCount_;
}

float Time::deltaTime() {
    return Engine::Current().clock().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime();
}
double Time::time() {
    return Engine::Current().clock().time();
}
double Time::realtimeSinceStartup() {
    return Engine::Current().clock().realtimeSinceStartup();
}
int Time::frameCount() {
    return Engine::Current().clock().frameCount();
}
float Time::timeScale() {
    return Engine::Current().clock().timeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().clock().SetTimeScale(scale);
}

}  // namespace platform

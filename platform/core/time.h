#pragma once
// Frame time and the game clock under the global game-time scale.

namespace platform {

class Clock {
public:
    // Longest game step of one frame, so a stall does not throw objects across the field.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    void Advance(double realDeltaSeconds);

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double realtimeSinceStartup() const { return realTime_; }
    int frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // The last writer wins.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    int frameCount_ = 0;
    float timeScale_ = 1.0f;
};

// The running engine's clock, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace platform

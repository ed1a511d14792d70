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
    // The scale the game has set; the last writer wins, also while the clock is held.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // A full-screen ad holds the game clock, as a phone's system does when it puts the game
    // behind one: no game time passes until every hold is released, whatever scale is set
    // meanwhile. Real time runs on.
    void Hold() { ++holds_; }
    void Release() { holds_ = holds_ > 0 ? holds_ - 1 : 0; }
    bool held() const { return holds_ > 0; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    int frameCount_ = 0;
    float timeScale_ = 1.0f;
    int holds_ = 0;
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

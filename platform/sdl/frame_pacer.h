#pragma once
// Holds a loop to a frame rate: after each frame it sleeps until the next frame is due, waking
// a little early and yielding the last moment away, since a plain sleep tends to overshoot.

#include <cstdint>

namespace platform {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);

    // Sleeps until the next frame is due; returns at once when the frame ran late, and starts
    // the count again from now, so that a hitch is not paid back by a burst of frames.
    void Wait();

    double frameSeconds() const { return frameSeconds_; }

private:
    double Now() const;

    double frequency_;
    double frameSeconds_;
    double due_;
    // How long before the due time the sleep ends: the oversleep seen lately, within bounds.
    double slack_;
};

}  // namespace platform

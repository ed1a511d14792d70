#pragma once
// What a host does for one frame: its input, the engine's frame, and (SDL host) drawing.

namespace platform {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void StepFrame(double realDeltaSeconds) = 0;
};

}  // namespace platform

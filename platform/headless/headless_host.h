#pragma once
// The host without a window: a frame is the engine's frame alone, nothing is drawn or heard.

#include "platform/automation/frame_driver.h"

namespace platform {

class Engine;

class HeadlessHost final : public FrameDriver {
public:
    explicit HeadlessHost(Engine& engine) : engine_(engine) {}

    void StepFrame(double realDeltaSeconds) override;

private:
    Engine& engine_;
};

}  // namespace platform

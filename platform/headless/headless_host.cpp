#include "platform/headless/headless_host.h"

#include "platform/core/engine.h"

namespace platform {

void HeadlessHost::StepFrame(double realDeltaSeconds) {
    engine_.Frame(realDeltaSeconds);
}

}  // namespace platform

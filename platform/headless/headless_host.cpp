#include "platform/headless/headless_host.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/services/web_client.h"

namespace platform {

void HeadlessHost::StepFrame(double realDeltaSeconds) {
    engine_.Frame(realDeltaSeconds);
    // Frames here take no wall time; give web answers the frame's time to arrive.
    if (WebClient* web = engine_.FindModule<WebClient>()) {
        web->WaitForActivity(static_cast<int>(std::lround(realDeltaSeconds * 1000.0)));
    }
}

}  // namespace platform

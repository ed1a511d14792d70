#pragma once
// The engine set-up most tests share: options that keep everything in memory and the log out of
// the test output, and a run of equal frames.

#include "platform/core/engine.h"
#include "platform/services/standard_services.h"

inline platform::EngineOptions QuietOptions() {
    platform::EngineOptions options;
    options.echoLogToStderr = false;
    options.services = platform::OpenStandardServices;
    return options;
}

// `count` frames of `seconds` each.
inline void RunFrames(platform::Engine& engine, int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        engine.Frame(seconds);
    }
}

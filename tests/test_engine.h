#pragma once
// The engine set-up most tests share: options that keep everything in memory and the log out of
// the test output, and a run of equal frames.

#include <string>
#include <vector>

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

// The log lines of unset references and unbound handlers ("Class.Field missing"), in order.
inline std::vector<std::string> MissingLines(platform::Engine& engine) {
    std::vector<std::string> missing;
    for (const std::string& line : engine.log().lines()) {
        if (line.ends_with(" missing")) {
            missing.push_back(line);
        }
    }
    return missing;
}

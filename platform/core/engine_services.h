#pragma once
// The services that keep the player's data, which the engine gets from the layer above it
// through a factory in its options, so that the core does not depend on how they store it.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/analytics_sink.h"
#include "platform/core/preferences.h"

namespace platform {

class LogSink;

// Where each service keeps its data; an empty path keeps that service in memory only.
struct ServiceFiles {
    std::filesystem::path preferences;
    std::filesystem::path analytics;
};

struct EngineServices {
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AnalyticsSink> analytics;
};

// Opens the services on `files`, logging to `log`; throws std::runtime_error naming the path
// when a file cannot be created or written.
using ServiceFactory = std::function<EngineServices(const ServiceFiles& files, LogSink& log)>;

}  // namespace platform

#pragma once
// The services a running game keeps its data in: the SQLite settings store and the JSON-lines
// analytics file. Hand it to the engine as EngineOptions::services.

#include "platform/core/engine_services.h"

namespace platform {

EngineServices OpenStandardServices(const ServiceFiles& files, LogSink& log);

}  // namespace platform

/*
 * Opens the settings store first and then creates the analytics service, so a settings file that
 * cannot be used throws before analytics exists.
 */
#include "platform/services/standard_services.h"

#include "platform/services/analytics_service.h"
#include "platform/services/settings_store.h"

namespace platform {

EngineServices OpenStandardServices(const ServiceFiles& files, LogSink& log) {
    EngineServices services;
    services.preferences = SettingsStore::Open(files.preferences, log);
    services.analytics = std::make_unique<AnalyticsService>(files.analytics);
    return services;
}

}  // namespace platform

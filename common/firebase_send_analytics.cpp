/*
 * Looks up the current engine on each call and stamps the event with the time since startup.
 */
#include "common/firebase_send_analytics.h"

#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"

void FirebaseSendAnalytics::LogEvent(std::string_view message) {
    platform::Engine* engine = platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return;
    }
    engine->analytics().LogEvent(message, platform::Time::realtimeSinceStartup());
}

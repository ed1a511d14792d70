#pragma once
// Where the engine's analytics events go, and the record of them kept for the automation; the
// services layer appends them to a file (AnalyticsService).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsSink {
public:
    struct Event {
        std::string name;
        double realTime;  // seconds since the app started
    };

    virtual ~AnalyticsSink() = default;

    // Callable at any time; never fails towards the caller.
    virtual void LogEvent(std::string_view name, double realTime) = 0;
    // Every event logged since the engine started, oldest first.
    virtual const std::vector<Event>& events() const = 0;
};

}  // namespace platform

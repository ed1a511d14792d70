#pragma once
// The analytics service: each event name is appended, with a timestamp, to a JSON-lines file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsService {
public:
    struct Event {
        std::string name;
        double realTime;  // seconds since the app started
    };

    // An empty path keeps the events in memory only.
    explicit AnalyticsService(std::filesystem::path file);

    // Callable at any time; never fails towards the caller.
    void LogEvent(std::string_view name, double realTime);
    const std::vector<Event>& events() const { return events_; }

private:
    void Append(std::string_view name, double realTime);

    std::filesystem::path file_;
    std::vector<Event> events_;
    bool writeFailureLogged_ = false;  // one log line, not one per event
};

}  // namespace platform

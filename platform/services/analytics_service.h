#pragma once
// The analytics service: each event name is appended, with a timestamp, to a JSON-lines file.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/analytics_sink.h"

namespace platform {

class AnalyticsService final : public AnalyticsSink {
public:
    // Events kept in memory (for the automation's dump) at the least; the file has them all. A
    // long run holds at most twice as many.
    static constexpr std::size_t kKeptEvents = 1000;

    // An empty path keeps the events in memory only.
    explicit AnalyticsService(std::filesystem::path file);

    void LogEvent(std::string_view name, double realTime) override;
    const std::vector<Event>& events() const override { return events_; }

private:
    void Append(std::string_view name, double realTime);
    // Appends the whole line to the file; false when it could not.
    bool AppendLine(const std::string& line) const;

    std::filesystem::path file_;
    std::vector<Event> events_;
    bool writeFailureLogged_ = false;  // one log line, not one per event
};

}  // namespace platform

#include "platform/services/analytics_service.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/private_files.h"

namespace platform {

namespace {

// Wall-clock time as ISO-8601 UTC with milliseconds, e.g. 2024-05-01T12:30:05.042Z.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so both parts of the stamp belong
    // together.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%s.%03dZ", date, static_cast<int>(millis));
    return stamp;
}

}  // namespace

bool AnalyticsService::AppendLine(const std::string& line) const {
    // Private, and never through a link someone put in its place.
    const int fd = PrivateFiles::OpenToAppend(file_);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t step = write(fd, line.data() + written, line.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            break;
        }
        written += static_cast<std::size_t>(step);
    }
    return close(fd) == 0 && written == line.size();
}

AnalyticsService::AnalyticsService(std::filesystem::path file) : file_(std::move(file)) {}

void AnalyticsService::LogEvent(std::string_view name, double realTime) {
    // The oldest go in one step once twice the kept number are held, so each event costs the
    // same on average, and a run of hours does not grow without end.
    if (events_.size() >= 2 * kKeptEvents) {
        events_.erase(events_.begin(), events_.end() - kKeptEvents);
    }
    events_.push_back({std::string(name), realTime});
    if (!file_.empty()) {
        Append(name, realTime);
    }
}

void AnalyticsService::Append(std::string_view name, double realTime) {
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["t"] = realTime;
    line["event"] = std::string(name);
    // Broken UTF-8 in a name must not cost the event, so it is replaced rather than thrown.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    if (!AppendLine(text + '\n') && !writeFailureLogged_) {
        writeFailureLogged_ = true;
        Log::Write("Analytics: cannot write " + file_.string() + "; events are kept in memory");
    }
}

}  // namespace platform

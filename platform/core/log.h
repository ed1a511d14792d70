#pragma once
// The plain-line diagnostic log: no levels, to stderr and a file, its recent lines kept in
// memory for tests and the automation's dump.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class LogSink {
public:
    LogSink() = default;
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    // A file over this size is moved aside when opened, so a long-lived install keeps its
    // recent runs without the log growing for ever (the page copies it whole on every save).
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    // Lines kept in memory: a game left running for days would otherwise grow by every line
    // it ever logged. The file keeps them all.
    static constexpr std::size_t kMaxMemoryLines = 10000;

    // Also appends every later line to this file; returns false when it cannot be opened. A
    // file over kMaxFileBytes first replaces the previous runs' file (log.old.txt for log.txt).
    bool OpenFile(const std::filesystem::path& file);
    static std::filesystem::path OldFilePath(const std::filesystem::path& file);
    // Stops echoing to stderr (tests keep the output quiet).
    void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }

    // Invalid UTF-8 in `text` is kept as U+FFFD.
    void Write(std::string_view text);
    // The last kMaxMemoryLines lines, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echoToStderr_ = true;
};

// Writes to the running engine's log; before an engine exists, to stderr alone.
struct Log {
    static void Write(std::string_view line);
};

}  // namespace platform

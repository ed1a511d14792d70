#include "platform/core/log.h"

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/private_files.h"
#include "platform/core/utf8.h"

namespace platform {

LogSink::~LogSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::filesystem::path LogSink::OldFilePath(const std::filesystem::path& file) {
    std::filesystem::path old = file;
    old.replace_filename(file.stem().string() + ".old" + file.extension().string());
    return old;
}

bool LogSink::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxFileBytes) {
        // A failed move only means the file goes on growing; the log itself still works.
        std::filesystem::rename(file, OldFilePath(file), error);
    }
    // Private, and never through a link someone put in its place.
    const int fd = PrivateFiles::OpenToAppend(file);
    if (fd < 0) {
        return false;
    }
    std::FILE* opened = fdopen(fd, "a");
    if (opened == nullptr) {
        close(fd);
        return false;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    file_ = opened;
    return true;
}

void LogSink::Write(std::string_view text) {
    // A line may quote outside text; kept valid, it prints anywhere (the automation's dump).
    if (lines_.size() == kMaxMemoryLines) {
        lines_.pop_front();
    }
    const std::string& line = lines_.emplace_back(Utf8::Repaired(text));
    if (echoToStderr_) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (file_ != nullptr) {
        std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(file_);
    }
}

void Log::Write(std::string_view line) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->log().Write(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace platform

// The data dir on the machine's own file system. SQLite hands each commit to the file system
// before it returns, so a killed process loses nothing; the sync that makes it survive a power
// cut runs on a thread of its own, so a commit does not hold a frame up for the disk.

#include "platform/core/data_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Syncs one file's data; what went wrong, or empty. A file not there has nothing to sync.
std::string SyncOne(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        return errno == ENOENT ? std::string() : path.string() + ": " + std::strerror(errno);
    }
    const int synced = (flags & O_DIRECTORY) != 0 ? ::fsync(fd) : ::fdatasync(fd);
    const std::string problem =
        synced == 0 ? std::string() : path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return problem;
}

// What went wrong syncing the file, or empty.
std::string SyncFile(const fs::path& file, bool withDirectory) {
    // In WAL mode a commit lives in the -wal file until a checkpoint, which SQLite syncs itself.
    fs::path wal = file;
    wal += "-wal";
    std::string problem = SyncOne(wal, 0);
    if (problem.empty()) {
        problem = SyncOne(file, 0);
    }
    if (problem.empty() && withDirectory) {
        // A new file's name is in the directory, which its own sync does not make lasting.
        problem = SyncOne(file.has_parent_path() ? file.parent_path() : fs::path("."), O_DIRECTORY);
    }
    return problem;
}

// Syncs the files asked for, one after the other; a request made while one is synced is merged
// into one more sync after it, so the last commit is never left out.
class BackgroundSync {
public:
    ~BackgroundSync() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) {
            worker_.join();
        }
    }

    void Request(const fs::path& file) {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable() && !inline_) {
            try {
                worker_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // A build without threads (Node's) syncs in the caller, as SQLite would.
                inline_ = true;
            }
        }
        if (inline_) {
            const bool first = synced_.insert(file.string()).second;
            lock.unlock();
            Report(SyncFile(file, first));
            return;
        }
        pending_.insert(file);
        std::string problem = std::exchange(problem_, {});
        lock.unlock();
        wake_.notify_all();
        Report(problem);
    }

    void Finish() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_.empty() && !syncing_; });
        std::string problem = std::exchange(problem_, {});
        lock.unlock();
        Report(problem);
    }

private:
    // On the thread that asked for syncs (the log is not for other threads), once per problem
    // seen: a commit that did not reach the disk is lost to a power cut.
    void Report(const std::string& problem) {
        if (!problem.empty() && problem != reported_) {
            Log::Write("Settings: a save may not outlast a power cut: cannot sync " + problem);
            reported_ = problem;
        }
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // What is pending is synced before the process ends.
            if (pending_.empty()) {
                return;
            }
            const fs::path file = *pending_.begin();
            pending_.erase(pending_.begin());
            const bool first = synced_.insert(file.string()).second;
            syncing_ = true;
            lock.unlock();
            std::string problem = SyncFile(file, first);
            lock.lock();
            if (!problem.empty()) {
                problem_ = std::move(problem);
            }
            syncing_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::set<fs::path> pending_;
    std::set<std::string> synced_;  // files whose directory entry is synced already
    std::string problem_;           // the sync thread's last problem, not reported yet
    std::string reported_;          // the last problem logged, on the asking thread
    bool syncing_ = false;
    bool stopping_ = false;
    bool inline_ = false;
    std::thread worker_;
};

BackgroundSync& Syncer() {
    static BackgroundSync syncer;
    return syncer;
}

}  // namespace

// NORMAL in WAL mode writes each commit into the file at once but leaves the sync to Flush.
const char* DataStorage::SettingsJournal() {
    return "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL";
}

void DataStorage::Flush(const fs::path& file) {
    Syncer().Request(file);
}

void DataStorage::FinishFlushing() {
    Syncer().Finish();
}

bool DataStorage::SharedWithOtherAccounts() {
    return true;
}

}  // namespace platform

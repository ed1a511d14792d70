/*
 * Takes an exclusive flock on a file in the data dir and keeps its descriptor open as the lock.
 * Take reports through its result whether the lock is held, and fills `error` otherwise; the
 * destructor closes the descriptor, which ends the lock.
 */
#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/private_files.h"

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

DataDirLock::Result DataDirLock::Take(const std::filesystem::path& dataDir, std::string& error) {
    try {
        platform::PrivateFiles::PrepareDir(dataDir);
    } catch (const std::runtime_error& refused) {
        error = refused.what();
        return Result::Unavailable;
    }
    const std::filesystem::path file = dataDir / "lock";
    // Not inherited: a browser opened from the game must not hold the lock after it.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                        platform::PrivateFiles::kFileMode);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to quit.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) {
            error = "another copy of the game is using the data dir " + dataDir.string();
            return Result::HeldElsewhere;
        }
        error = file.string() + ": " + std::strerror(reason);
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Taken;
}

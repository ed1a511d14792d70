#include "platform/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/data_storage.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::runtime_error DirError(const fs::path& dir, const std::string& detail) {
    return std::runtime_error("Cannot use the data dir " + dir.string() + ": " + detail);
}

std::string SystemText(int code) {
    return std::generic_category().message(code);
}

void MakeDir(const fs::path& dir) {
    if (mkdir(dir.c_str(), PrivateFiles::kDirMode) != 0 && errno != EEXIST) {
        throw DirError(dir, SystemText(errno));
    }
}

void MakeMissingDirs(const fs::path& dir) {
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        struct stat found {};
        if (stat(partial.c_str(), &found) != 0) {
            MakeDir(partial);
        }
    }
}

// Opens `file` for writing only if it is a regular file, never through a link. A FIFO would
// block the open without O_NONBLOCK, which is cleared again on the descriptor returned.
int OpenRegular(const fs::path& file, int flags) {
    const int fd = open(file.c_str(), flags | O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                        PrivateFiles::kFileMode);
    if (fd < 0) {
        return -1;
    }
    struct stat found {};
    if (fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        const int reason = S_ISREG(found.st_mode) ? errno : EINVAL;
        close(fd);
        errno = reason;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if ((found.st_mode & 07777) != PrivateFiles::kFileMode) {
        // A file an older build made readable by all is narrowed; one that is not the player's
        // cannot be, and is still written.
        fchmod(fd, PrivateFiles::kFileMode);
    }
    return fd;
}

}  // namespace

void PrivateFiles::PrepareDir(const fs::path& dir) {
    MakeMissingDirs(dir);
    struct stat found {};
    if (stat(dir.c_str(), &found) != 0) {
        throw DirError(dir, SystemText(errno));
    }
    if (!S_ISDIR(found.st_mode)) {
        throw DirError(dir, "not a directory");
    }
    if (!DataStorage::SharedWithOtherAccounts()) {
        return;
    }
    if (found.st_uid != geteuid()) {
        throw DirError(dir, "it belongs to another user, who could change the game's files");
    }
    if ((found.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw DirError(dir, "other users may write to it; make it private (chmod 700 " +
                                dir.string() + ") or choose another");
    }
    if ((found.st_mode & 07777) != kDirMode && chmod(dir.c_str(), kDirMode) != 0) {
        throw DirError(dir, SystemText(errno));
    }
}

int PrivateFiles::OpenToAppend(const fs::path& file) {
    return OpenRegular(file, O_APPEND | O_CREAT);
}

bool PrivateFiles::Restrict(const fs::path& file) {
    const int fd = OpenRegular(file, O_CREAT);
    if (fd < 0) {
        return false;
    }
    return close(fd) == 0;
}

}  // namespace platform

/*
 * Turns a surface into PNG bytes in a string, through a custom SDL stream, and then moves those
 * bytes to disk. Save drives the sequence of target check, encoding, writing, second check and
 * rename, and each step runs only if the one before it succeeded. The string lives in Save and the
 * stream merely points at it, so the disk is not written to until encoding has succeeded.
 */
#include "platform/sdl/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::string& Buffer(SDL_RWops* stream) {
    return *static_cast<std::string*>(stream->hidden.unknown.data1);
}

// A stream that appends to a string: the encoder writes only forwards.
size_t AppendWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    Buffer(stream).append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes; a smaller number would signal an
    // error.
    return count;
}

Sint64 AppendSize(SDL_RWops* stream) {
    return static_cast<Sint64>(Buffer(stream).size());
}

// The position is always the end, so offset 0 from RW_SEEK_CUR or RW_SEEK_END gives the size: 300
// after 300 bytes.
Sint64 AppendSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Only telling the position is supported.
    return offset == 0 && whence != RW_SEEK_SET ? AppendSize(stream) : -1;
}

int AppendClose(SDL_RWops* stream) {
    // Frees the stream alone; the string stays with the caller of Encode.
    SDL_FreeRW(stream);
    return 0;
}

bool Encode(SDL_Surface* surface, std::string& bytes, std::string& error) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        error = SDL_GetError();
        return false;
    }
    stream->hidden.unknown.data1 = &bytes;
    stream->size = AppendSize;
    stream->seek = AppendSeek;
    stream->write = AppendWrite;
    stream->close = AppendClose;
    // The 1 makes SDL_image close the stream, which runs AppendClose, so it must not be freed
    // again here.
    const bool encoded = IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (!encoded) {
        error = IMG_GetError();
    }
    return encoded;
}

std::string SystemError(const std::filesystem::path& file, int code) {
    return file.string() + ": " + std::generic_category().message(code);
}

// Writes every byte and syncs them; false with the reason.
bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    // A name of its own: whatever already lies there (a link planted there) is not written through.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError(file, errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 sets no errno and retrying could loop forever, so it is reported as a full
        // disk.
        if (step <= 0) {
            error = SystemError(file, step < 0 ? errno : ENOSPC);
            close(fd);
            return false;
        }
        // A write may be short: if 4096 of 10000 bytes are taken, the next pass sends the
        // remaining 5904.
        written += static_cast<std::size_t>(step);
    }
    if (fsync(fd) != 0) {
        // The message is built before close, which may overwrite errno.
        error = SystemError(file, errno);
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        error = SystemError(file, errno);
        return false;
    }
    return true;
}

// What lies at a path, in the words of an error.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device node";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

}  // namespace

bool PngWriter::CheckTarget(const std::filesystem::path& file, std::string& error) {
    if (!file.has_filename()) {
        error = file.string() + ": names no file";
        return false;
    }
    struct stat found {};
    // lstat sees a link itself, where stat would report the file behind it.
    if (lstat(file.c_str(), &found) == 0) {
        if (!S_ISREG(found.st_mode)) {
            error = file.string() + " is " + KindOf(found.st_mode) +
                    "; only a regular file is replaced";
            return false;
        }
        return true;
    }
    // ENOENT can also mean a missing folder, so the parent is checked next.
    if (errno != ENOENT) {
        error = SystemError(file, errno);
        return false;
    }
    // A bare "shot.png" has no parent path and is looked up in the working directory.
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : ".";
    struct stat folder {};
    if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        error = parent.string() + ": no such directory (none is made)";
        return false;
    }
    return true;
}

bool PngWriter::Save(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::string bytes;
    if (!CheckTarget(file, error) || !Encode(surface, bytes, error)) {
        return false;
    }
    std::filesystem::path partial = file;
    // With process id 42, "a/shot.png" becomes "a/shot.png.partial-42"; staying in the same folder
    // lets rename replace the target in one step.
    partial += ".partial-" + std::to_string(getpid());
    std::error_code failure;
    if (!WriteWhole(partial, bytes, error)) {
        std::filesystem::remove(partial, failure);
        return false;
    }
    // Looked at again just before the rename, which would replace a node put there meanwhile.
    if (!CheckTarget(file, error)) {
        std::filesystem::remove(partial, failure);
        return false;
    }
    std::filesystem::rename(partial, file, failure);
    if (failure) {
        // The message is taken first because remove reuses `failure`.
        error = file.string() + ": " + failure.message();
        std::filesystem::remove(partial, failure);
        return false;
    }
    return true;
}

}  // namespace platform

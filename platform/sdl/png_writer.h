#pragma once
// Saves a surface as a PNG file whole or not at all: encoded in memory, written under a
// temporary name beside the file, synced, then renamed over it. A full disk leaves no file.
// Only a regular file is ever replaced: a device node, FIFO, socket, symlink or directory at the
// path is refused, and no missing directory is made.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace platform {

struct PngWriter {
    // False with the reason in `error`; the file is then as it was before.
    static bool Save(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);
    // Whether `file` may be written: absent or a regular file, in a directory that exists.
    static bool CheckTarget(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform

#pragma once
// Saves a surface as a PNG file whole or not at all: encoded in memory, written under a
// temporary name beside the file, synced, then renamed over it. A full disk leaves no file.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace platform {

struct PngWriter {
    // False with the reason in `error`; the file is then as it was before.
    static bool Save(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);
};

}  // namespace platform

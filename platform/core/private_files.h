#pragma once
// The player's own files: the data dir and what the game keeps in it are for the player's account
// alone whatever the umask, and a link planted in the data dir is never written through.

#include <filesystem>

namespace platform {

struct PrivateFiles {
    static constexpr unsigned kDirMode = 0700;
    static constexpr unsigned kFileMode = 0600;

    // Makes `dir` and any missing parents kDirMode, and narrows an existing `dir` of the player's
    // to it. Throws std::runtime_error, naming the dir, when it cannot be made or is not a
    // directory, or when another account can write to it (it belongs to another, or its group
    // or everyone may write). Where no other account can reach the files (the page's), only
    // made.
    static void PrepareDir(const std::filesystem::path& dir);
    // Opens `file` to append: created kFileMode, an existing one narrowed to it, never through a
    // symbolic link and only when it is a regular file. A descriptor, or -1 with errno set.
    static int OpenToAppend(const std::filesystem::path& file);
    // Creates `file` empty when absent and narrows it to kFileMode, for files another library
    // opens itself (SQLite makes its journals with the file's own mode). Leaves a symbolic link
    // and its target alone; false when the file could not be made or narrowed.
    static bool Restrict(const std::filesystem::path& file);
};

}  // namespace platform

/*
 * Finds the content directory and reads files beneath it by relative path. The directory is picked
 * in a fixed order: the environment's choice, then the installed location next to the executable,
 * then the build tree.
 */
#include "platform/core/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

std::optional<std::filesystem::path> Assets::PathOf(std::string_view relativePath) const {
    const std::filesystem::path relative(relativePath);
    // Joining an absolute path with `/` would drop contentDir_ altogether, hence the refusal.
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        // Compares whole parts, so "a..b" passes while "ui/../x" is refused even though it would
        // stay inside. Whether the file exists is not checked here.
        if (part == "..") {
            return std::nullopt;
        }
    }
    return contentDir_ / relative;
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath) const {
    const auto path = PathOf(relativePath);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, not nothing.
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Assets::ChooseContentDir(std::string_view fromEnvironment,
                                               const std::filesystem::path& executable,
                                               const std::filesystem::path& buildTree) {
    // Taken as given, without checking that it exists.
    if (!fromEnvironment.empty()) {
        return std::filesystem::path(fromEnvironment);
    }
    if (!executable.empty()) {
        // An installed game lives in <prefix>/bin, its content in <prefix>/share/greyhide.
        const std::filesystem::path installed =
            executable.parent_path().parent_path() / "share" / "greyhide" / "content";
        // With the error code, a missing or unreadable directory counts as false instead of
        // throwing, and the build tree is used.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    return buildTree;
}

std::filesystem::path Assets::DefaultContentDir() {
    const char* fromEnvironment = std::getenv("GREYHIDE_CONTENT_DIR");
    std::error_code error;
    // Resolves symbolic links, so a link to the game elsewhere still finds its content.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // A null from getenv must not reach the string_view, and a failed link read passes an empty
    // path, which skips the installed location.
    return ChooseContentDir(fromEnvironment != nullptr ? fromEnvironment : "",
                            error ? std::filesystem::path() : executable, GREYHIDE_CONTENT_DIR);
}

}  // namespace platform

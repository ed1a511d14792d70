#include "platform/core/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::filesystem::path> Assets::PathOf(std::string_view relativePath) const {
    const std::filesystem::path relative(relativePath);
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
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
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Assets::DefaultContentDir() {
    if (const char* fromEnvironment = std::getenv("GREYHIDE_CONTENT_DIR")) {
        if (*fromEnvironment != '\0') {
            return fromEnvironment;
        }
    }
    return GREYHIDE_CONTENT_DIR;
}

}  // namespace platform

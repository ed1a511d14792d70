#pragma once
// Packaged assets: files under the content folder, read by their relative path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Assets {
public:
    explicit Assets(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    const std::filesystem::path& contentDir() const { return contentDir_; }
    // The full path of a packaged file; refuses paths that climb out of the content folder.
    std::optional<std::filesystem::path> PathOf(std::string_view relativePath) const;
    std::optional<std::string> ReadText(std::string_view relativePath) const;

    // GREYHIDE_CONTENT_DIR from the environment, else the installed content beside the running
    // executable (../share/greyhide/content), else the folder the build was made from.
    static std::filesystem::path DefaultContentDir();
    // The same choice from given parts, so that it can be checked without a real install: an
    // empty override or executable path counts as absent.
    static std::filesystem::path ChooseContentDir(std::string_view fromEnvironment,
                                                  const std::filesystem::path& executable,
                                                  const std::filesystem::path& buildTree);

private:
    std::filesystem::path contentDir_;
};

}  // namespace platform

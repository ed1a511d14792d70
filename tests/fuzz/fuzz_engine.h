#pragma once
// What the fuzz targets share: a quiet in-memory engine running the game with its network off
// (so no fuzzed address is ever fetched), and a content folder whose files a target replaces.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/services/standard_services.h"
#include "scenes/game_setup.h"

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::unique_ptr<platform::Engine> MakeGameEngine(
    const std::filesystem::path& contentDir = platform::Assets::DefaultContentDir()) {
    platform::EngineOptions options;
    options.contentDir = contentDir;
    options.echoLogToStderr = false;
    options.services = platform::OpenStandardServices;
    auto engine = std::make_unique<platform::Engine>(options);
    engine->device().SetNetworkReachable(false);
    RegisterGame(*engine);
    return engine;
}

inline void RunFrames(platform::Engine& engine, int count) {
    for (int i = 0; i < count && !engine.device().quitRequested(); ++i) {
        engine.Frame(1.0 / 30.0);
    }
}

// A copy of the packaged content made of links to the real files, made once per process; a
// target writes its input over one of them.
class ContentMirror {
public:
    ContentMirror()
        : root_(std::filesystem::temp_directory_path() /
                ("greyhide_fuzz_content_" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        const fs::path source = platform::Assets::DefaultContentDir();
        fs::remove_all(root_);
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path target = root_ / fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                fs::create_directories(target.parent_path());
                fs::create_symlink(entry.path(), target);
            }
        }
    }
    ~ContentMirror() { std::filesystem::remove_all(root_); }

    const std::filesystem::path& root() const { return root_; }

    // Runs `use` while `bytes` stand in for the file at `relativePath`, then puts the real
    // file back.
    template <class Use>
    void With(std::string_view relativePath, std::string_view bytes, Use&& use) const {
        const std::filesystem::path file = root_ / relativePath;
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        use();
        std::filesystem::remove(file);
        std::filesystem::create_symlink(platform::Assets::DefaultContentDir() / relativePath, file);
    }

private:
    std::filesystem::path root_;
};

// The first byte of the input picks which of `files` the rest of it stands in for; `play` then
// gets a fresh game on that content and the byte's remaining choice (the byte divided by the
// number of files).
template <std::size_t N, class Play>
void PlayWithReplacedFile(const std::array<std::string_view, N>& files, const std::uint8_t* data,
                          std::size_t size, Play&& play) {
    static const ContentMirror content;
    if (size == 0) {
        return;
    }
    content.With(files[data[0] % N], AsText(data + 1, size - 1), [&] {
        const auto engine = MakeGameEngine(content.root());
        play(*engine, static_cast<unsigned>(data[0] / N));
    });
}

}  // namespace fuzz

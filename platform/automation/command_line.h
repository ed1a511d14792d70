#pragma once
// The greyhide command line: host, data dir, language, seed, frame rate, settings overrides,
// first screen, and the script or the autoplay bot that drives the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LaunchOptions {
    struct SettingOverride {
        std::string key;
        std::string value;
    };
    struct LevelRange {
        int first = 0;
        int last = 0;
    };

    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> language;
    std::optional<std::uint32_t> seed;
    double fps = 60.0;
    std::vector<SettingOverride> settings;  // in command-line order
    std::optional<std::string> screen;
    std::optional<std::string> script;  // a file, or "-" for standard input
    bool autoplay = false;
    std::optional<LevelRange> levels;
    bool verbose = false;  // the log on stderr too, not only in log.txt
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    static constexpr double kMaxFps = 1000.0;

    // Parses the arguments after the program name; nullopt, with the reason in `error`, for
    // an unknown flag, a missing value or a value that does not fit.
    static std::optional<LaunchOptions> Parse(std::span<const std::string> args,
                                              std::string& error);
    static std::string Usage();

    // A locale the device can take: "en", "ru", "pt-BR", "zh_TW.UTF-8", "zh-Hant".
    static bool IsLanguageCode(std::string_view text);
};

}  // namespace platform

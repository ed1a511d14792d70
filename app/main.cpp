// greyhide: parses the command line, finds the data dir, starts the engine and the game, then
// lets a script (or a few seconds of plain running) drive the chosen host.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay_command.h"
#include "app/data_dir_lock.h"
#include "autoplay/auto_player.h"
#include "platform/automation/ad_commands.h"
#include "platform/automation/command_line.h"
#include "platform/automation/script_runner.h"
#include "platform/automation/ui_commands.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/standard_services.h"
#include "scenes/game_setup.h"
#include "state/variables.h"

#if GREYHIDE_HAS_SDL
#include "platform/sdl/sdl_run.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kExitStartFailed = 1;  // also a game that stopped with an error
constexpr int kExitWindowFailed = 1;
constexpr int kExitBadInput = 2;

// Without a script the game runs this long and prints its state, so `make play` shows life.
constexpr std::string_view kDefaultScript = "wait 3\ndump\n";

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// --data-dir, else GREYHIDE_DATA_DIR, else the per-user data folder of the XDG layout.
std::optional<std::filesystem::path> ResolveDataDir(const platform::LaunchOptions& options) {
    if (options.dataDir) {
        return options.dataDir;
    }
    if (auto fromEnvironment = Environment("GREYHIDE_DATA_DIR")) {
        return std::filesystem::path(*fromEnvironment);
    }
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "greyhide";
    }
    if (auto home = Environment("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "greyhide";
    }
    return std::nullopt;
}

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void ApplySettings(platform::Engine& engine, const platform::LaunchOptions& options) {
    for (const auto& setting : options.settings) {
        engine.appSettings().Set(setting.key, setting.value);
        if (setting.key == "network") {
            engine.device().SetNetworkReachable(setting.value == "on");
        }
    }
}

bool LoadFirstScreen(platform::Engine& engine, const platform::LaunchOptions& options) {
    return options.screen ? engine.LoadScreen(*options.screen) : engine.LoadScreen(0);
}

// The commands of the runtime modules beyond the core's own.
void AddModuleCommands(platform::ScriptRunner& runner) {
    platform::RegisterUiCommands(runner);
    platform::RegisterAdCommands(runner);
    RegisterAutoplayCommand(runner);
}

// Pixel buffers (pictures, prepared copies, text) are mapped on their own and given back to the
// system when freed. Left alone, glibc raises this bound past the first large buffer freed and
// keeps every later one in a heap it seldom returns.
void GiveBackLargeBuffers() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

int Fail(int code, const std::string& message) {
    std::cerr << "greyhide: " << message << '\n';
    return code;
}

int Run(const platform::LaunchOptions& options) {
    if (options.levels && !options.autoplay) {
        return Fail(kExitBadInput, "--levels goes with --autoplay");
    }
    // A level past the last has no target: the player would run until its time limit.
    if (options.levels && options.levels->last >= Variables::LevelsMax) {
        return Fail(kExitBadInput, "--levels wants levels from 0 to " +
                                       std::to_string(Variables::LevelsMax - 1) + ", not " +
                                       std::to_string(options.levels->first) + "-" +
                                       std::to_string(options.levels->last));
    }
    std::ifstream scriptFile;
    if (options.script && *options.script != "-") {
        scriptFile.open(*options.script);
        if (!scriptFile) {
            return Fail(kExitBadInput, "cannot read the script " + *options.script);
        }
    }
    const auto dataDir = ResolveDataDir(options);
    if (!dataDir) {
        return Fail(kExitStartFailed, "no data dir: set HOME, GREYHIDE_DATA_DIR or --data-dir");
    }

    // Held until Run returns, past the engine's last write.
    DataDirLock lock;
    std::string lockError;
    if (lock.Take(*dataDir, lockError) == DataDirLock::Result::HeldElsewhere) {
        return Fail(kExitStartFailed, lockError);
    }

    platform::EngineOptions engineOptions;
    engineOptions.dataDir = *dataDir;
    engineOptions.services = platform::OpenStandardServices;
    engineOptions.seed = options.seed.value_or(ClockSeed());
    // The log is for whoever looks into log.txt; the terminal hears it only when asked.
    engineOptions.echoLogToStderr = options.verbose;
    std::optional<platform::Engine> engine;
    try {
        engine.emplace(engineOptions);
    } catch (const std::runtime_error& error) {
        return Fail(kExitStartFailed, error.what());
    }
    engine->device().SetLanguage(options.language.value_or(platform::Device::SystemLocale()));
    ApplySettings(*engine, options);

    RegisterGame(*engine);
    if (!LoadFirstScreen(*engine, options)) {
        return options.screen ? Fail(kExitBadInput, "no screen named " + *options.screen)
                              : Fail(kExitStartFailed, "no screen 0 is registered");
    }

    std::istream* script = !options.script          ? nullptr
                           : *options.script == "-" ? &std::cin
                                                    : &scriptFile;
    // The built-in player plays the chosen levels in turn (all of them by default).
    const platform::LaunchOptions::LevelRange levels =
        options.levels.value_or(platform::LaunchOptions::LevelRange{0, Variables::LevelsMax - 1});
    const auto autoplay = [&](platform::FrameDriver& driver) {
        return RunAutoplay(*engine, driver, options.fps, levels.first, levels.last, std::cout);
    };
#if GREYHIDE_HAS_SDL
    if (!options.headless) {
        platform::SdlRunOptions sdl;
        sdl.fps = options.fps;
        sdl.script = script;  // none: play in the window until the player quits
        sdl.out = &std::cout;
        sdl.addCommands = AddModuleCommands;
        if (options.autoplay) {
            sdl.drive = autoplay;
        }
        const int code = platform::RunSdl(*engine, sdl);
        if (code != kExitWindowFailed) {
            return code;
        }
        std::cerr << "greyhide: no window could be opened; running headless\n";
    }
#else
    if (!options.headless) {
        std::cerr << "greyhide: built without a window; running headless\n";
    }
#endif

    platform::HeadlessHost host(*engine);
    if (options.autoplay) {
        return autoplay(host);
    }
    platform::ScriptRunner runner(*engine, host, options.fps);
    AddModuleCommands(runner);
    std::istringstream defaultScript{std::string(kDefaultScript)};
    std::istream& input = script != nullptr ? *script : defaultScript;
    const platform::ScriptRunner::Result result = runner.Run(input, std::cout);
    if (!result.ok) {
        std::cerr << result.message << '\n';
        return kExitBadInput;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    GiveBackLargeBuffers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = platform::CommandLine::Parse(args, error);
    if (!options) {
        std::cerr << "greyhide: " << error << "\n\n" << platform::CommandLine::Usage();
        return kExitBadInput;
    }
    if (options->help) {
        std::cout << platform::CommandLine::Usage();
        return EXIT_SUCCESS;
    }
    if (options->version) {
        std::cout << "greyhide " << GREYHIDE_VERSION << '\n';
        return EXIT_SUCCESS;
    }
    try {
        return Run(*options);
    } catch (const std::exception& error) {
        return Fail(kExitStartFailed, error.what());
    }
}

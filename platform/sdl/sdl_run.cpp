#include "platform/sdl/sdl_run.h"

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/automation/script_runner.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdl/outside_commands.h"
#include "platform/sdl/sdl_commands.h"

namespace platform {

namespace {

constexpr int kExitNoWindow = 1;
constexpr int kExitScriptFailed = 2;
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// "window.width" and "window.height" from the settings (`--set window.width=1920`), where they
// are sensible sizes; else the given one.
int WindowSide(Engine& engine, std::string_view key, int fallback) {
    const double value = engine.appSettings().GetNumber(key, fallback);
    if (value >= kMinWindowSide && value <= kMaxWindowSide) {
        return static_cast<int>(value);
    }
    Log::Write("Settings: " + std::string(key) + " must be from " + std::to_string(kMinWindowSide) +
               " to " + std::to_string(kMaxWindowSide));
    return fallback;
}

// The commands a script or the page's JavaScript may use: the runner's own, the other modules'
// and the window's.
void AddCommands(ScriptRunner& runner, SdlHost& host, const SdlRunOptions& options) {
    if (options.addCommands) {
        options.addCommands(runner);
    }
    RegisterSdlCommands(runner, host);
}

// Plays until the player quits, serving commands from outside the game between frames where
// the build has a source of them.
void PlayInteractively(Engine& engine, SdlHost& host, const SdlRunOptions& options) {
    const std::unique_ptr<OutsideCommands> outside = OutsideCommands::Open();
    if (outside == nullptr) {
        host.RunInteractive(host.FrameCap());
        return;
    }
    ScriptRunner runner(engine, host, options.fps);
    AddCommands(runner, host, options);
    host.RunInteractive(host.FrameCap(), 0.0, [&outside, &runner] { outside->Serve(runner); });
}

}  // namespace

int RunSdl(Engine& engine, const SdlRunOptions& options) {
    SdlHostOptions hostOptions = options.host;
    hostOptions.width = WindowSide(engine, "window.width", hostOptions.width);
    hostOptions.height = WindowSide(engine, "window.height", hostOptions.height);
    std::optional<SdlHost> host;
    try {
        host.emplace(engine, hostOptions);
    } catch (const std::runtime_error& failure) {
        std::cerr << "greyhide: " << failure.what() << '\n';
        return kExitNoWindow;
    }
    if (options.drive) {
        return options.drive(*host);
    }
    if (options.script == nullptr) {
        PlayInteractively(engine, *host, options);
        return 0;
    }
    ScriptRunner runner(engine, *host, options.fps);
    AddCommands(runner, *host, options);
    const ScriptRunner::Result result =
        runner.Run(*options.script, options.out != nullptr ? *options.out : std::cout);
    if (!result.ok) {
        std::cerr << result.message << '\n';
        return kExitScriptFailed;
    }
    return 0;
}

}  // namespace platform

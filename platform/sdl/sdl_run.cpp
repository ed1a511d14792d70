#include "platform/sdl/sdl_run.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/headless/script_runner.h"
#include "platform/sdl/sdl_commands.h"

namespace platform {

namespace {

constexpr int kExitNoWindow = 1;
constexpr int kExitScriptFailed = 2;

}  // namespace

int RunSdl(Engine& engine, const SdlRunOptions& options) {
    std::optional<SdlHost> host;
    try {
        host.emplace(engine, options.host);
    } catch (const std::runtime_error& failure) {
        std::cerr << "greyhide: " << failure.what() << '\n';
        return kExitNoWindow;
    }
    if (options.script == nullptr) {
        host->RunInteractive(options.fps);
        return 0;
    }
    ScriptRunner runner(engine, *host, options.fps);
    if (options.addCommands) {
        options.addCommands(runner);
    }
    RegisterSdlCommands(runner, *host);
    const ScriptRunner::Result result =
        runner.Run(*options.script, options.out != nullptr ? *options.out : std::cout);
    if (!result.ok) {
        std::cerr << result.message << '\n';
        return kExitScriptFailed;
    }
    return 0;
}

}  // namespace platform

#include "platform/sdl/sdl_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/automation/script_runner.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

void RegisterSdlCommands(ScriptRunner& runner, SdlHost& host) {
    runner.AddCommand(
        "screenshot",
        [&host](ScriptRunner&, const ScriptRunner::Args& args) -> ScriptRunner::Error {
            const std::string_view name = args.RestFrom(0);
            if (name.empty()) {
                return "usage: screenshot FILE";
            }
            const std::filesystem::path file{std::string(name)};
            if (file.has_parent_path()) {
                std::error_code ignored;
                std::filesystem::create_directories(file.parent_path(), ignored);
            }
            std::string error;
            if (!host.SaveScreenshot(file, error)) {
                return "screenshot: cannot save " + file.string() + ": " + error;
            }
            return std::nullopt;
        });
}

}  // namespace platform

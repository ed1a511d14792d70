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
#include "platform/core/object.h"
#include "platform/sdl/no_display_error.h"
#include "platform/sdl/outside_commands.h"
#include "platform/sdl/sdl_buffer_pages.h"
#include "platform/sdl/sdl_commands.h"
#include "platform/sdl/window_system.h"
#include "platform/ui/label.h"

namespace platform {

namespace {

constexpr int kExitNoWindow = 1;
constexpr int kExitScriptFailed = 2;
constexpr int kExitNoDisplay = 3;

// "window.width" or "window.height" from the settings (`--set window.width=1920`), where it is
// given and a sensible size.
std::optional<int> WindowSide(Engine& engine, std::string_view key) {
    if (!engine.appSettings().Find(key)) {
        return std::nullopt;
    }
    const double value = engine.appSettings().GetNumber(key, 0.0);
    if (value >= WindowPlacement::kMinSide && value <= WindowPlacement::kMaxSide) {
        return static_cast<int>(value);
    }
    Log::Write("Settings: " + std::string(key) + " must be from " +
               std::to_string(WindowPlacement::kMinSide) + " to " +
               std::to_string(WindowPlacement::kMaxSide));
    return std::nullopt;
}

// A window the player plays in opens as they left it; a script's opens at the size the
// settings give, the same on every run. A size given in the settings wins over the remembered.
void PlaceWindow(Engine& engine, const SdlRunOptions& options, SdlHostOptions& host) {
    const std::optional<int> width = WindowSide(engine, "window.width");
    const std::optional<int> height = WindowSide(engine, "window.height");
    host.width = width.value_or(host.width);
    host.height = height.value_or(host.height);
    host.rememberPlacement = options.script == nullptr && WindowSystem::KeepsPlacement();
    if (!host.rememberPlacement) {
        return;
    }
    WindowPlacement fallback;
    fallback.bounds.width = host.width;
    fallback.bounds.height = host.height;
    WindowPlacement placement = WindowPlacement::Load(engine.settings(), fallback);
    placement.bounds.width = width.value_or(placement.bounds.width);
    placement.bounds.height = height.value_or(placement.bounds.height);
    host.placement = placement;
}

// `label NAME TEXT`: the active label NAME shows TEXT, so any script's drawing can be looked at
// in a real window (a character no font draws is logged as the frame is drawn).
ScriptRunner::Error SetLabelText(ScriptRunner& runner, const ScriptRunner::Args& args) {
    if (args.size() < 2) {
        return "usage: label NAME TEXT";
    }
    const std::string name(args[0]);
    const Object* object = runner.engine().Find(name);
    Label* label = object != nullptr ? object->GetComponent<Label>() : nullptr;
    if (label == nullptr) {
        return "label: no active label named '" + name + "'";
    }
    label->SetText(std::string(args.RestFrom(1)));
    return std::nullopt;
}

// The commands a script or the page's JavaScript may use: the runner's own, the other modules'
// and the window's.
void AddCommands(ScriptRunner& runner, SdlHost& host, const SdlRunOptions& options) {
    if (options.addCommands) {
        options.addCommands(runner);
    }
    RegisterSdlCommands(runner, host);
    runner.AddCommand("label", SetLabelText);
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
    if (const std::optional<std::string> missing = WindowSystem::MissingDisplay()) {
        std::cerr << "greyhide: " << *missing << "; --headless runs without a window\n";
        return kExitNoDisplay;
    }
    UseHugePagesForLargeSdlBuffers();
    SdlHostOptions hostOptions = options.host;
    PlaceWindow(engine, options, hostOptions);
    std::optional<SdlHost> host;
    try {
        host.emplace(engine, hostOptions);
    } catch (const NoDisplayError& failure) {
        std::cerr << "greyhide: " << failure.what() << "; --headless runs without a window\n";
        return kExitNoDisplay;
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

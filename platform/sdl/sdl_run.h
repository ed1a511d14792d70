#pragma once
// The app's ways into the SDL host: play in a window, or run an automation script with the
// real drawing (fixed frame time, every frame drawn, screenshots possible).

#include <functional>
#include <iosfwd>

#include "platform/sdl/sdl_host.h"

namespace platform {

class Engine;
class ScriptRunner;

struct SdlRunOptions {
    // The fixed frame rate of a script or the built-in player. Playing in the window follows
    // the display instead, or "window.maxFps" when set above 0.
    double fps = 60.0;
    // The automation script; nullptr plays interactively until the player quits (serving, in
    // the browser, the page's own commands between frames).
    std::istream* script = nullptr;
    // Where the script's replies go; std::cout when nullptr.
    std::ostream* out = nullptr;
    // Drives the window's frames instead of a script or a player (the built-in player); its
    // result is the exit code.
    std::function<int(FrameDriver&)> drive;
    // Adds the commands of the other modules (press, drag, swipe, ads, ...) to the runner.
    std::function<void(ScriptRunner&)> addCommands;
    SdlHostOptions host;
};

// Exit codes: 0 done, 1 the window could not be opened, 2 a script command failed, 3 there is
// no display to open a window on. Failures are written to stderr, one line each.
int RunSdl(Engine& engine, const SdlRunOptions& options);

}  // namespace platform

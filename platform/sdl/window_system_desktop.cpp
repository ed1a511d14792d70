// The desktop's window systems: X11 (asked through Xlib whether a window manager runs) and
// Wayland, and ALSA under SDL's sound (reached at run time, as SDL itself reaches it).

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/window_system.h"

namespace platform {

namespace {

bool EnvironmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// An EWMH window manager keeps a window of its own named on the root window.
bool RootNamesWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool named = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

// ALSA's handler type is variadic; one that drops every message.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void WindowSystem::Prepare(const std::string& appId) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    // Without a Wayland session SDL would still try it after X11 fails, and libwayland prints
    // its complaint about XDG_RUNTIME_DIR to the terminal.
    if (!EnvironmentHas("SDL_VIDEODRIVER") && !EnvironmentHas("WAYLAND_DISPLAY") &&
        EnvironmentHas("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

std::optional<std::string> WindowSystem::MissingDisplay() {
    if (EnvironmentHas("SDL_VIDEODRIVER") || EnvironmentHas("DISPLAY") ||
        EnvironmentHas("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool WindowSystem::DriverChosenByUser() {
    return EnvironmentHas("SDL_VIDEODRIVER");
}

bool WindowSystem::OnlyStandInDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || DriverChosenByUser()) {
        return false;
    }
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool WindowSystem::HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return false;  // offscreen, dummy: nothing answers a fullscreen request there
    }
    if (info.subsystem != SDL_SYSWM_X11) {
        return true;  // Wayland's compositor is its window manager
    }
    return RootNamesWindowManager(info.info.x11.display);
}

bool WindowSystem::KeepsPlacement() {
    return true;
}

void WindowSystem::QuietSoundLibrary() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    // The handle stays open: SDL opens the same library, and the handler must outlive it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(DropAlsaMessage);
    }
}

}  // namespace platform

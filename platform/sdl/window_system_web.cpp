// In a browser the page is the window system: always a display, a fullscreen the browser
// grants, a canvas the page sizes, and no sound library of the machine's.

#include "platform/sdl/window_system.h"

namespace platform {

void WindowSystem::Prepare(const std::string&) {}

std::optional<std::string> WindowSystem::MissingDisplay() {
    return std::nullopt;
}

bool WindowSystem::DriverChosenByUser() {
    return true;  // the page's build names its one driver
}

bool WindowSystem::OnlyStandInDriver() {
    return false;
}

bool WindowSystem::HasWindowManager(SDL_Window*) {
    return true;
}

bool WindowSystem::KeepsPlacement() {
    return false;
}

void WindowSystem::QuietSoundLibrary() {}

}  // namespace platform

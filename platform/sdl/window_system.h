#pragma once
// What the machine's window system and sound library need beyond SDL's own calls: the
// application's name for the desktop, whether a display and a window manager are there, and
// keeping the sound library's own chatter off the terminal.

#include <optional>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowSystem {
    // Before SDL's video starts: names the window's class (X11 WM_CLASS, the Wayland app id)
    // after `appId`, so desktops match the window to its desktop entry, and keeps SDL from
    // trying window systems the session does not run. A name set by the user is kept.
    static void Prepare(const std::string& appId);
    // Why no window can be shown, before SDL is asked: no display named and no video driver
    // chosen; nothing when one may be there.
    static std::optional<std::string> MissingDisplay();
    // True when SDL_VIDEODRIVER names the video driver to use.
    static bool DriverChosenByUser();
    // True when SDL fell back to a video driver that shows nothing (offscreen, dummy) without
    // the user asking for it: there is no display to show a window on.
    static bool OnlyStandInDriver();
    // True when a window manager runs (always on Wayland and in a browser); without one a
    // fullscreen request goes unanswered and the window must be sized by hand.
    static bool HasWindowManager(SDL_Window* window);
    // Whether a window's size and place are the player's to keep between starts (a desktop
    // window, not a page's canvas).
    static bool KeepsPlacement();
    // Before SDL opens a sound device: the sound library's messages about devices it cannot
    // open stay off the terminal (SDL's own message says the same, once, in the log).
    static void QuietSoundLibrary();
};

}  // namespace platform

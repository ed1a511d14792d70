#pragma once
// Where the desktop window stands: its windowed size and place, its display and whether it is
// fullscreen, kept in the settings store between starts and fitted to the screens there are.

#include <span>

namespace platform {

class Preferences;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;

    // The windowed size and place; a window never placed is centred on its display.
    ScreenRect bounds;
    bool placed = false;
    int display = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;

    // The stored placement over `fallback`; values out of range read as the fallback's.
    static WindowPlacement Load(const Preferences& store, const WindowPlacement& fallback);
    void Save(Preferences& store) const;

    // The same placement kept within the visible screens (their usable bounds, index by SDL
    // display number): a display that is gone gives way to the first; a window larger than
    // its display shrinks to it; one partly or wholly off its display moves back onto it.
    WindowPlacement FittedTo(std::span<const ScreenRect> displays) const;
};

}  // namespace platform

/*
 * Turns the window's remembered size, place, display and fullscreen state into values that suit
 * the screens present. Load lays the stored values over a fallback and checks what it can without
 * knowing the screens. FittedTo settles the rest against the displays and returns a corrected
 * copy. Save writes the keys Load reads, so the two must change together.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <string_view>

#include "platform/core/preferences.h"

namespace platform {

namespace {

constexpr std::string_view kX = "Window.X";
constexpr std::string_view kY = "Window.Y";
constexpr std::string_view kWidth = "Window.Width";
constexpr std::string_view kHeight = "Window.Height";
constexpr std::string_view kDisplay = "Window.Display";
constexpr std::string_view kFullscreen = "Window.Fullscreen";

// A side out of range is replaced, not clamped: a stored 20 gives the fallback, not 64.
int SideOr(const Preferences& store, std::string_view key, int fallback) {
    const int side = store.GetInt(key, fallback);
    return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide ? side : fallback;
}

// The range [low, high] may be empty when the window is wider than its display; low wins then.
int ClampLowFirst(int value, int low, int high) {
    // For a 64-wide window on a 50-wide display at 0, high is -14 and the result 0; std::clamp is
    // undefined for such a range.
    return std::max(low, std::min(value, high));
}

}  // namespace

WindowPlacement WindowPlacement::Load(const Preferences& store, const WindowPlacement& fallback) {
    WindowPlacement placement = fallback;
    placement.bounds.width = SideOr(store, kWidth, fallback.bounds.width);
    placement.bounds.height = SideOr(store, kHeight, fallback.bounds.height);
    if (store.HasKey(kX) && store.HasKey(kY)) {
        placement.bounds.x = store.GetInt(kX, 0);
        placement.bounds.y = store.GetInt(kY, 0);
        placement.placed = true;
    }
    // Only the lower bound can be checked here; FittedTo knows how many displays there are.
    placement.display = std::max(0, store.GetInt(kDisplay, fallback.display));
    placement.fullscreen = store.GetInt(kFullscreen, fallback.fullscreen ? 1 : 0) == 1;
    return placement;
}

void WindowPlacement::Save(Preferences& store) const {
    store.SetInt(kWidth, bounds.width);
    store.SetInt(kHeight, bounds.height);
    if (placed) {
        store.SetInt(kX, bounds.x);
        store.SetInt(kY, bounds.y);
    } else {
        // Keys left from an earlier save would make the next Load report a placed window.
        store.DeleteKey(kX);
        store.DeleteKey(kY);
    }
    store.SetInt(kDisplay, display);
    store.SetInt(kFullscreen, fullscreen ? 1 : 0);
}

WindowPlacement WindowPlacement::FittedTo(std::span<const ScreenRect> displays) const {
    if (displays.empty()) {
        return *this;
    }
    WindowPlacement fitted = *this;
    if (display < 0 || display >= static_cast<int>(displays.size())) {
        fitted.display = 0;
        // The stored position belonged to the display that is gone, so the window is centred
        // instead.
        fitted.placed = false;
    }
    const ScreenRect& screen = displays[static_cast<std::size_t>(fitted.display)];
    // The inner max keeps the upper bound from falling below kMinSide, which std::clamp requires.
    fitted.bounds.width = std::clamp(bounds.width, kMinSide, std::max(kMinSide, screen.width));
    fitted.bounds.height = std::clamp(bounds.height, kMinSide, std::max(kMinSide, screen.height));
    if (fitted.placed) {
        fitted.bounds.x =
            ClampLowFirst(bounds.x, screen.x, screen.x + screen.width - fitted.bounds.width);
        fitted.bounds.y =
            ClampLowFirst(bounds.y, screen.y, screen.y + screen.height - fitted.bounds.height);
    } else {
        fitted.bounds.x = screen.x + (screen.width - fitted.bounds.width) / 2;
        fitted.bounds.y = screen.y + (screen.height - fitted.bounds.height) / 2;
    }
    return fitted;
}

}  // namespace platform

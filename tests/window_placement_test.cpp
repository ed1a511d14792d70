// The window's remembered placement: what the settings store keeps, how a placement is fitted
// back onto the screens a later start finds, and the offscreen host opening, fullscreening and
// saving its window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_placement.h"
#include "tests/test_engine.h"

namespace {

using platform::ScreenRect;
using platform::WindowPlacement;

// Marks the placement as placed, so fitting tries to keep its x and y. Fullscreen is left as the
// type sets it, and tests that need it switch it on afterwards.
WindowPlacement Placed(int x, int y, int width, int height, int display = 0) {
    WindowPlacement placement;
    placement.bounds = {x, y, width, height};
    placement.placed = true;
    placement.display = display;
    return placement;
}

// Leaves placed unset, so the origin here is no real position: on a 1920 x 1040 screen fitting
// centres this window at 320, 160.
WindowPlacement Default() {
    WindowPlacement placement;
    placement.bounds = {0, 0, 1280, 720};
    return placement;
}

// gtest builds a new fixture for each test, so the placement one test stores in its engine's
// settings is not what the next one's engine starts from in memory.
class WindowPlacementStoreTest : public ::testing::Test {
protected:
    platform::Engine engine_{QuietOptions()};
};

TEST_F(WindowPlacementStoreTest, NothingStoredReadsAsTheFallback) {
    EXPECT_EQ(WindowPlacement::Load(engine_.settings(), Default()), Default());
}

TEST_F(WindowPlacementStoreTest, SavedPlacementReadsBackWhole) {
    // Every value here differs from the fallback's, so a field that Save or Load dropped would
    // show in the comparison. The negative x is a legal place: a screen may lie to the left of the
    // first one.
    WindowPlacement saved = Placed(-300, 40, 1600, 900, 1);
    saved.fullscreen = true;
    saved.Save(engine_.settings());
    EXPECT_EQ(WindowPlacement::Load(engine_.settings(), Default()), saved);
}

TEST_F(WindowPlacementStoreTest, UnplacedWindowForgetsAnOldPlace) {
    // The first save leaves a position in the store. The second one, of an unplaced window, has to
    // undo it, or Load would bring back 10, 20 as a remembered place.
    Placed(10, 20, 800, 600).Save(engine_.settings());
    WindowPlacement centred = Default();
    centred.Save(engine_.settings());
    const WindowPlacement read = WindowPlacement::Load(engine_.settings(), Default());
    EXPECT_FALSE(read.placed);
    EXPECT_EQ(read, centred);
}

TEST_F(WindowPlacementStoreTest, SidesOutOfRangeReadAsTheFallback) {
    struct Case {
        int width;
        int height;
    };
    // Each side is judged alone against the range 64 to 8192. 100000 x 500 reads as 1280 x 500:
    // the width falls back, the height is kept. With -5 x 9000 both sides fall back.
    for (const Case& stored : {Case{0, 720}, Case{10, 10}, Case{100000, 500}, Case{-5, 9000}}) {
        // Written straight to the keys instead of through Save, so that the store can hold sizes
        // no real window would have.
        engine_.settings().SetInt("Window.Width", stored.width);
        engine_.settings().SetInt("Window.Height", stored.height);
        const WindowPlacement read = WindowPlacement::Load(engine_.settings(), Default());
        const bool widthFits = stored.width >= 64 && stored.width <= 8192;
        const bool heightFits = stored.height >= 64 && stored.height <= 8192;
        EXPECT_EQ(read.bounds.width, widthFits ? stored.width : 1280) << stored.width;
        EXPECT_EQ(read.bounds.height, heightFits ? stored.height : 720) << stored.height;
    }
}

TEST_F(WindowPlacementStoreTest, StrayTypesAndNegativeDisplayAreIgnored) {
    // A string under a number's key, a negative screen index and a number under a flag's key. Each
    // one is passed over by itself and gives the fallback's value; in particular 7 does not count
    // as true.
    engine_.settings().SetString("Window.Width", "wide");
    engine_.settings().SetInt("Window.Display", -2);
    engine_.settings().SetInt("Window.Fullscreen", 7);
    const WindowPlacement read = WindowPlacement::Load(engine_.settings(), Default());
    EXPECT_EQ(read.bounds.width, 1280);
    EXPECT_EQ(read.display, 0);
    EXPECT_FALSE(read.fullscreen);
}

// Two screens side by side, the second one smaller and lower, as usable bounds.
const std::vector<ScreenRect> kTwoScreens = {{0, 0, 1920, 1040}, {1920, 200, 1280, 984}};

TEST(WindowPlacementFitTest, FitsEachCase) {
    struct Case {
        std::string name;
        WindowPlacement wanted;
        std::vector<ScreenRect> screens;
        ScreenRect expected;
        // Index into the case's own screens, not the index the placement was saved with.
        int expectedDisplay;
        // False when the place was not kept and the window was centred instead. Being pushed back
        // onto its own screen still counts as placed.
        bool expectedPlaced;
    };
    // A window is pushed back just far enough to lie inside its screen. Off the right edge: x =
    // 1920 - 800 = 1120. Far away on the second screen: x = 1920 + 1280 - 800 = 2400 and y = 200 +
    // 984 - 600 = 584. Centring splits the spare room: with the second screen gone, x = (1366 -
    // 800) / 2 = 283 and y = (768 - 600) / 2 = 84. The smallest side, 64, wins over the screen's
    // size, so the 40 x 30 screen gets a window that sticks out.
    const std::vector<Case> cases = {
        {"inside its screen stays",
         Placed(100, 50, 800, 600),
         kTwoScreens,
         {100, 50, 800, 600},
         0,
         true},
        {"on the second screen stays",
         Placed(2000, 300, 800, 600, 1),
         kTwoScreens,
         {2000, 300, 800, 600},
         1,
         true},
        {"off the right edge comes back",
         Placed(1800, 50, 800, 600),
         kTwoScreens,
         {1120, 50, 800, 600},
         0,
         true},
        {"above the top comes down",
         Placed(100, -500, 800, 600),
         kTwoScreens,
         {100, 0, 800, 600},
         0,
         true},
        {"far away comes onto its screen",
         Placed(9000, 9000, 800, 600, 1),
         kTwoScreens,
         {2400, 584, 800, 600},
         1,
         true},
        {"larger than its screen shrinks to it",
         Placed(0, 0, 2560, 1440, 1),
         kTwoScreens,
         {1920, 200, 1280, 984},
         1,
         true},
        {"a screen that is gone gives way to the first, centred",
         Placed(2000, 300, 800, 600, 1),
         {{0, 0, 1366, 768}},
         {283, 84, 800, 600},
         0,
         false},
        {"never placed is centred", Default(), kTwoScreens, {320, 160, 1280, 720}, 0, false},
        {"a tiny screen still gets the smallest window",
         Placed(0, 0, 800, 600),
         {{0, 0, 40, 30}},
         {0, 0, 64, 64},
         0,
         true},
    };
    for (const Case& c : cases) {
        const WindowPlacement fitted = c.wanted.FittedTo(c.screens);
        EXPECT_EQ(fitted.bounds, c.expected) << c.name;
        EXPECT_EQ(fitted.display, c.expectedDisplay) << c.name;
        EXPECT_EQ(fitted.placed, c.expectedPlaced) << c.name;
    }
}

TEST(WindowPlacementFitTest, FullscreenIsKeptAndNoScreensChangeNothing) {
    // Far outside both screens, so any fitting would move it. With an empty list the result must
    // equal the input, odd position included, since there is nothing to fit it to.
    WindowPlacement wanted = Placed(5000, 5000, 800, 600);
    wanted.fullscreen = true;
    EXPECT_TRUE(wanted.FittedTo(kTwoScreens).fullscreen);
    EXPECT_EQ(wanted.FittedTo({}), wanted);
}

// ---- The SDL host's window, offscreen ---------------------------------------------------------

class WindowHostTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its engine are built. SDL settles on a video driver
    // when video starts, so the choice has to be made before a host opens a window.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    // Turns on saving as well as passing the placement in. An empty optional would stand for a
    // first start with nothing remembered.
    platform::SdlHostOptions Remembering(std::optional<WindowPlacement> placement) const {
        platform::SdlHostOptions options = platform::test::OffscreenHostOptions(640, 360);
        options.placement = placement;
        options.rememberPlacement = true;
        return options;
    }
    // Call it only while a host is alive: SDL knows no displays before video is started, and the
    // rectangle would then stay all zero.
    static SDL_Rect Display() {
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        return bounds;
    }

    platform::Engine engine_{QuietOptions()};
};

// Offscreen nothing manages windows, so fullscreen is the borderless display-sized window:
// the picture is drawn at the window's real size, never at the display's inside a smaller one.
TEST_F(WindowHostTest, FullscreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
    platform::SdlHost host(engine_, platform::test::OffscreenHostOptions(640, 360));
    host.SetFullscreen(true);
    const SDL_Rect display = Display();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(host.window(), &width, &height);
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    // The output size is what the host draws at. Comparing it with the window's size, and not only
    // with the display's, catches a picture scaled to the wrong one of the two.
    EXPECT_EQ(host.outputWidth(), width) << "drawn at the window's own size";
    EXPECT_EQ(host.outputHeight(), height);

    // Leaving fullscreen has to bring back the size from before it, so the host must keep 640 x
    // 360 while the window covers the display.
    host.SetFullscreen(false);
    SDL_GetWindowSize(host.window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    EXPECT_EQ(host.outputWidth(), 640);
}

TEST_F(WindowHostTest, ARememberedPlacementIsFittedOpenedAndSavedOnClosing) {
    WindowPlacement wanted;
    wanted.bounds = {50000, 20, 700, 400};  // far off every screen
    wanted.placed = true;
    {
        // The host lives only inside this block, because the placement is saved when it closes.
        // Reading the settings before the closing brace would miss it.
        platform::SdlHost host(engine_, Remembering(wanted));
        const SDL_Rect display = Display();
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(host.window(), &x, &y);
        // The window's right edge ends on the display's right edge, so x is that edge less the 700
        // width. The y of 20 already fitted and stays.
        EXPECT_EQ(x, display.x + display.w - 700) << "brought back onto the screen";
        EXPECT_EQ(y, 20);
        // Closed while fullscreen on purpose: the window then has the display's size, and the save
        // must still write the 700 x 400 it had before, with the fullscreen flag beside it.
        host.SetFullscreen(true);
    }
    const WindowPlacement saved = WindowPlacement::Load(engine_.settings(), Default());
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_EQ(saved.bounds.width, 700) << "the windowed size, not the fullscreen one";
    EXPECT_EQ(saved.bounds.height, 400);
}

TEST_F(WindowHostTest, AScriptsWindowRemembersNothing) {
    { platform::SdlHost host(engine_, platform::test::OffscreenHostOptions(640, 360)); }
    // These options come without rememberPlacement being switched on, so opening and closing the
    // host must not leave even a width in the settings.
    EXPECT_FALSE(engine_.settings().HasKey("Window.Width"));
}

}  // namespace

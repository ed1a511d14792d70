// Desktop controls on the play screen: keys and the wheel step the grey, a gamepad axis sets it,
// P and the pad's Start pause; all of it through the scrollbar, as a drag; and the SDL host's
// translation of its events, a hot-plugged virtual pad included.
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/desktop_input.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/ui/scrollbar.h"
#include "play_screen_fixture.h"

namespace {

using platform::DesktopInput;
using platform::InputKey;

// The tests on this fixture call the input module directly, with no SDL event involved, and read
// the result from the play screen's scrollbar and from the controller's static grey. They start
// from a running level with the bar at half, so a step either way has room to show.
class DesktopControlsTest : public PlayScreenTest {
protected:
    DesktopInput& input() { return engine.Module<DesktopInput>(); }
    float Bar() const { return controller->GradientScrollbar->value(); }
    // The bar is set last, once the level is open and the countdown over, so 0.5 is the value the
    // input meets.
    void Playing() {
        OpenStill(2);
        PastCountdown();
        controller->GradientScrollbar->SetValue(0.5f);
    }
};

// A key moves the bar by 0.05 and the wheel by 0.05 a notch, so half a notch down from 0.5 gives
// 0.475. Forty notches would add 2.0 and stop at the end, 1.0. The axis ignores where the bar was:
// its position becomes the grey.
TEST_F(DesktopControlsTest, KeysAndTheWheelStepTheGreyAndAPadAxisSetsIt) {
    struct Case {
        const char* name;
        void (*act)(DesktopInput&);
        float grey;
    };
    const Case cases[] = {
        {"left", [](DesktopInput& in) { in.PressKey(InputKey::Left); }, 0.45f},
        {"a", [](DesktopInput& in) { in.PressKey(InputKey::A); }, 0.45f},
        {"right", [](DesktopInput& in) { in.PressKey(InputKey::Right); }, 0.55f},
        {"d", [](DesktopInput& in) { in.PressKey(InputKey::D); }, 0.55f},
        {"wheel up two", [](DesktopInput& in) { in.TurnWheel(2.0f); }, 0.6f},
        {"wheel down half", [](DesktopInput& in) { in.TurnWheel(-0.5f); }, 0.475f},
        {"wheel far past the end", [](DesktopInput& in) { in.TurnWheel(40.0f); }, 1.0f},
        {"pad axis", [](DesktopInput& in) { in.MovePadAxis(0.9f); }, 0.9f},
        {"pad axis at rest", [](DesktopInput& in) { in.MovePadAxis(0.0f); }, 0.0f},
    };
    Playing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Steps count from the current value, so each case starts again from the middle.
        controller->GradientScrollbar->SetValue(0.5f);
        c.act(input());
        EXPECT_NEAR(Bar(), c.grey, 1e-5);
        EXPECT_NEAR(GameController::gradientValue, c.grey, 1e-5) << "as the scrollbar reports it";
    }
}

// Each input would move an uncovered bar from 0.5: the key to 0.55, the wheel by 0.15 more, the
// axis straight to 1.0. The comparison is exact because nothing may write to the bar at all.
TEST_F(DesktopControlsTest, TheGreyStaysWhereADragCouldNotReachIt) {
    struct Case {
        const char* name;
        void (*cover)(DesktopControlsTest&);
    };
    const Case cases[] = {
        {"pause window", [](DesktopControlsTest& t) { t.controller->OnClick_Pause(); }},
        {"interstitial",
         [](DesktopControlsTest& t) {
             auto& ads = t.engine.Module<platform::InterstitialAdService>();
             ads.ForceFill(true);
             auto ad = ads.CreateInterstitial("unit");
             ad->LoadAd({});
             // The ad has to be up, or the input would meet an uncovered screen.
             ASSERT_TRUE(ad->Show());
         }},
        {"end window",
         [](DesktopControlsTest& t) {
             t.WinLevel();
             t.PastEndSequence();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the level afresh for each case, since the one before left its cover up.
        Playing();
        c.cover(*this);
        input().PressKey(InputKey::Right);
        input().TurnWheel(3.0f);
        input().MovePadAxis(1.0f);
        EXPECT_EQ(Bar(), 0.5f);
    }
}

TEST_F(DesktopControlsTest, PAndThePadsStartTogglePauseOnlyWhilePlaying) {
    for (const InputKey key : {InputKey::P, InputKey::PadStart}) {
        // The round for the first key ends paused, so the second key needs a newly opened level.
        OpenStill(1);
        input().PressKey(key);  // during the countdown, as the pause button
        EXPECT_FALSE(Shown(controller->PauseWindow));
        PastCountdown();
        input().PressKey(key);
        EXPECT_TRUE(Shown(controller->PauseWindow));
        EXPECT_EQ(TimeScale(), 0.0f);
        input().PressKey(key);
        EXPECT_FALSE(Shown(controller->PauseWindow)) << "a second press resumes";
        EXPECT_EQ(TimeScale(), 1.0f);
        input().PressKey(key);
        EXPECT_TRUE(Shown(controller->PauseWindow)) << "and a third pauses again";
    }
}

TEST_F(DesktopControlsTest, AScreenLeftBehindHearsNoMore) {
    Playing();
    ASSERT_TRUE(engine.LoadScreen("Levels"));
    // Read from the static, not through the bar, which belongs to the screen just left. A handler
    // still connected would raise it by 0.05 on the key below.
    const float grey = GameController::gradientValue;
    input().PressKey(InputKey::Right);
    input().PressKey(InputKey::P);
    EXPECT_EQ(GameController::gradientValue, grey);
}

// ---- The SDL host's translation -------------------------------------------------------------

class SdlControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }
    SdlControlsTest() {
        // The host is built here, after the drivers were chosen for the suite. The handlers then
        // record what the input module reports, in order of arrival.
        host.emplace(engine, platform::test::OffscreenHostOptions(320, 180));
        DesktopInput& input = engine.Module<DesktopInput>();
        input.onKeyDown().Connect([this](InputKey key) { keys.push_back(key); });
        input.onWheel().Connect([this](float notches) { wheel.push_back(notches); });
        input.onPadAxis().Connect([this](float position) { axis.push_back(position); });
    }
    // Hands the event straight to the host, past SDL's queue, so no pumping is needed. Only the
    // key code and the repeat flag are filled in.
    void Key(SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.repeat = repeat ? 1 : 0;
        host->HandleEvent(event);
    }

    // Comes before the host, which is given a reference to it, so it is built first and destroyed
    // last.
    platform::Engine engine{QuietOptions()};
    std::optional<platform::SdlHost> host;
    std::vector<InputKey> keys;
    std::vector<float> wheel;
    std::vector<float> axis;
};

// Eight presses give six entries: a held Left counts again, while the repeated P and the unmapped
// Q add nothing.
TEST_F(SdlControlsTest, KeysBecomeTheGamesKeysAndPauseDoesNotRepeat) {
    Key(SDLK_LEFT);
    Key(SDLK_LEFT, true);
    Key(SDLK_a);
    Key(SDLK_RIGHT);
    Key(SDLK_d);
    Key(SDLK_p);
    Key(SDLK_p, true);
    Key(SDLK_q);
    EXPECT_EQ(keys, (std::vector<InputKey>{InputKey::Left, InputKey::Left, InputKey::A,
                                           InputKey::Right, InputKey::D, InputKey::P}));
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(engine.device().backKeyPressed()) << "the back key keeps its own way";
    EXPECT_EQ(keys.size(), 6u);
}

// Three events give two entries: half a notch on a flipped wheel arrives as -0.5, and a zero turn
// is not reported.
TEST_F(SdlControlsTest, TheWheelGivesNotchesUpAndAFlippedWheelIsTurnedRound) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = 1.0f;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    host->HandleEvent(event);
    event.wheel.preciseY = 0.5f;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    host->HandleEvent(event);
    event.wheel.preciseY = 0.0f;  // a sideways scroll
    host->HandleEvent(event);
    EXPECT_EQ(wheel, (std::vector<float>{1.0f, -0.5f}));
}

// A virtual pad plugged in while the game runs: its trigger and stick set the grey, Start
// pauses, and it can be pulled out again.
TEST_F(SdlControlsTest, AHotPluggedPadIsHeard) {
    // The offscreen window never has the focus, without which SDL drops pad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    // Virtual joysticks depend on the SDL build and platform, so their absence skips the test
    // instead of failing it.
    if (index < 0 || !SDL_IsGameController(index)) {
        GTEST_SKIP() << "no virtual pads here: " << SDL_GetError();
    }
    // Delivers the device-added event, on which the host opens the pad.
    host->PumpEvents();
    // SDL finds a joystick by instance id only once it has been opened, and the test never opens
    // it itself. The pointer is borrowed from the host's open pad and must not be closed here.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the host opened the pad";
    // Setting a virtual axis only stores the value; the update turns it into events, and the pump
    // passes those to the host. The order matters.
    const auto move = [&](SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        SDL_JoystickUpdate();
        host->PumpEvents();
    };
    move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    move(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the stick's dead zone
    move(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // Three moves, two reports: the small stick move is dropped. A fully pulled trigger gives 1.0
    // and the stick's left end 0.0.
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_FLOAT_EQ(axis[0], 1.0f);
    EXPECT_NEAR(axis[1], 0.0f, 1e-4);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickUpdate();
    host->PumpEvents();
    EXPECT_EQ(keys, std::vector<InputKey>{InputKey::PadStart});
    SDL_JoystickDetachVirtual(index);
    host->PumpEvents();
    EXPECT_EQ(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)), nullptr);
}

}  // namespace

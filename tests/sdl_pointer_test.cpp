// The SDL host's one pointer (touch and mouse alike) and its window resizes, in an offscreen
// window with the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "tests/test_engine.h"

namespace {

using platform::Canvas;
using platform::Engine;
using platform::EventSystem;
using platform::Image;
using platform::PointerEvent;
using platform::RectTransform;
using platform::SdlHost;
using platform::SdlHostOptions;

// Feeds hand-made SDL events straight to the host and checks what reaches one control that covers
// the whole window, and where the pointer ends up. The fixture builds the engine, the host and
// that control, then steps one frame before a test sends anything. The first test runs a table of
// event sequences through one host, so state carries over unless each case clears it. The second
// resizes the window, steps a frame, then checks the reported sizes, the drawn corners and a click
// in the last corner.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// Counts the presses and releases that reach the control under the pointer.
class PressCounter : public platform::Component, public platform::PointerHandler {
public:
    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }

    int downs = 0;
    int ups = 0;
};

// Builds SDL events as the platform's back end would send them.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    // Touch positions are fractions of the window, not pixels: x 0.25 in the 400-pixel window is
    // pixel 100. The touch device is the same for every finger, so only the finger id tells two
    // apart.
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// `touch`: the copy SDL makes of a touch as a mouse.
SDL_Event Mouse(Uint32 type, int x, int y, bool touch = false) {
    // Positions here are in window pixels, unlike those of Finger.
    SDL_Event event{};
    event.type = type;
    // This id is the only thing that tells SDL's copy of a touch from a real mouse; the rest of
    // the event is alike.
    const Uint32 which = touch ? SDL_TOUCH_MOUSEID : 0;
    // Motion and button events are different members of one union, so the fields must be written
    // through the member that matches the type. Every type but motion is filled in as a
    // left-button event.
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

class SdlPointerTest : public ::testing::Test {
protected:
    // Runs once before the first fixture is constructed, so the drivers are chosen before a host
    // exists.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    SdlPointerTest() {
        host_.emplace(engine_, platform::test::OffscreenHostOptions(kWidth, kHeight));
        // A control over the whole window takes every press.
        Object& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Object& field = canvas.CreateChild("Field");
        RectTransform& rect = RectTransform::Of(field);
        // Anchors at opposite corners with no extra size keep the control as large as the canvas
        // at any window size, which the resize test relies on.
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        // Left without a sprite or a colour, the image is drawn plain white, and the resize test
        // looks for that white in the corners.
        field.AddComponent<Image>();
        counter_ = &field.AddComponent<PressCounter>();
        host_->StepFrame(1.0 / 60.0);
    }
    ~SdlPointerTest() override { host_.reset(); }

    using Object = platform::Object;

    EventSystem& events() { return engine_.Module<EventSystem>(); }

    // Declared before the host, which is built on it and so must be destroyed first.
    Engine engine_{QuietOptions()};
    std::optional<SdlHost> host_;
    PressCounter* counter_ = nullptr;  // lives as long as the engine's screen
};

TEST_F(SdlPointerTest, TouchAndMouseDriveOnePointer) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        int downs;
        int ups;
        bool held;
        float x;  // where the pointer is at the end, in window pixels
    };
    // In the first case the finger lands at 0.25 * 400 = 100 and lifts at 0.5 * 400 = 200; the
    // three mouse copies add nothing, leaving one press, one release and x 200. In the second,
    // finger 2 goes to 0.9 (pixel 360) while x stays at finger 1's 100.
    const Case cases[] = {
        {"a touch presses once, not again as SDL's copy of it as a mouse",
         {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, true),
          Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), Mouse(SDL_MOUSEMOTION, 200, 100, true),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 200, 100, true)},
         1,
         1,
         false,
         200.0f},
        {"a second finger neither presses nor moves the held pointer",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f),
          Finger(SDL_FINGERMOTION, 2, 0.9f, 0.5f), Finger(SDL_FINGERUP, 2, 0.9f, 0.5f)},
         1,
         0,
         true,
         100.0f},
        {"the first finger lets go after the second came and went",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f),
          Finger(SDL_FINGERUP, 2, 0.75f, 0.5f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         1,
         1,
         false,
         200.0f},
        {"the mouse is left out while a finger holds the pointer",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Mouse(SDL_MOUSEMOTION, 300, 100),
          Mouse(SDL_MOUSEBUTTONDOWN, 300, 100), Mouse(SDL_MOUSEBUTTONUP, 300, 100)},
         1,
         0,
         true,
         100.0f},
        {"a finger is left out while the mouse button is held",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.75f, 0.5f), Mouse(SDL_MOUSEMOTION, 150, 100),
          Mouse(SDL_MOUSEBUTTONUP, 150, 100)},
         1,
         1,
         false,
         150.0f},
        {"the mouse moves the pointer unpressed, and a release without a press is no release",
         {Mouse(SDL_MOUSEMOTION, 50, 100), Mouse(SDL_MOUSEBUTTONUP, 60, 100)},
         0,
         0,
         false,
         50.0f},
        {"losing the focus lets go of a held press where the pointer was",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
          Window(SDL_WINDOWEVENT_FOCUS_LOST), Finger(SDL_FINGERUP, 1, 0.75f, 0.5f),
          Window(SDL_WINDOWEVENT_FOCUS_GAINED), Mouse(SDL_MOUSEBUTTONDOWN, 300, 100)},
         2,
         1,
         true,
         300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SDL_Event& event : c.events) {
            host_->HandleEvent(event);
        }
        EXPECT_EQ(counter_->downs, c.downs);
        EXPECT_EQ(counter_->ups, c.ups);
        EXPECT_EQ(events().pointerHeld(), c.held);
        EXPECT_NEAR(events().pointerScreenPosition().x, c.x, 0.01f);
        // The next case starts with nothing held.
        host_->HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
        // The counters are cleared after the focus loss, not before: a case that ends held gets
        // its release from that event, and it would otherwise count towards the next case.
        counter_->downs = 0;
        counter_->ups = 0;
    }
}

// A window resized (by the player, or the browser's window around the page) is drawn and hit
// at its new size from the next frame on.
TEST_F(SdlPointerTest, AResizedWindowIsDrawnAndHitAtItsNewSize) {
    struct Size {
        int width;
        int height;
    };
    // The first size is narrower but taller than the starting window; the second then grows both
    // ways.
    for (const Size size : {Size{200, 300}, Size{640, 360}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SDL_SetWindowSize(host_->window(), size.width, size.height);
        // The engine's device takes the new size during this step, so the checks must come after
        // it.
        host_->StepFrame(1.0 / 60.0);
        EXPECT_EQ(host_->outputWidth(), size.width);
        EXPECT_EQ(host_->outputHeight(), size.height);
        EXPECT_EQ(engine_.device().screenWidth(), size.width);
        EXPECT_EQ(engine_.device().screenHeight(), size.height);
        // The white control reaches the new corners.
        host_->Draw();
        for (const SDL_Point corner :
             {SDL_Point{0, 0}, SDL_Point{size.width - 1, size.height - 1}}) {
            Uint32 pixel = 0;
            // One pixel of four bytes is read at a time, which is why the pitch below is 4.
            const SDL_Rect one{corner.x, corner.y, 1, 1};
            ASSERT_EQ(
                SDL_RenderReadPixels(host_->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4),
                0);
            // The mask drops the alpha byte, so only the colour is compared.
            EXPECT_EQ(pixel & 0xFFFFFFu, 0xFFFFFFu) << corner.x << "," << corner.y;
        }
        // The whole-window control is under the new bottom-right corner.
        host_->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, size.width - 1, size.height - 1));
        // Letting go here leaves nothing held when the next size is pressed.
        host_->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, size.width - 1, size.height - 1));
        EXPECT_EQ(counter_->downs, 1);
        EXPECT_NEAR(events().pointerScreenPosition().x, static_cast<float>(size.width - 1), 0.01f);
        counter_->downs = 0;
    }
}

}  // namespace

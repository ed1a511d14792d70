// Menus without a pointer: the focus navigator's walk, press and front order on a small
// fixture, and every screen's and template's authored focus order, which must name every
// control a player can press there, each once, and name nothing that is not a control.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "offscreen_host.h"
#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/sdl/sdl_host.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/focus_order.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "scenes/game_setup.h"
#include "scenes/rate_template.h"
#include "tests/test_engine.h"

namespace {

using platform::Button;
using platform::FocusNavigator;
using platform::FocusOrder;
using platform::Object;
using platform::Selectable;
using Step = FocusNavigator::Step;

// ---- The navigator on a fixture ---------------------------------------------------------------

class FocusNavigatorTest : public ::testing::Test {
protected:
    // Every test here starts from one canvas holding three buttons in a Screen order. A click on a
    // button appends its name to `pressed`, so a test can read which buttons were clicked and in
    // what sequence.
    FocusNavigatorTest() {
        canvas.AddComponent<platform::Canvas>();
        for (const char* name : {"First", "Second", "Third"}) {
            Button& button = AddButton(canvas, name);
            // `name` is captured by value. It points to a string literal, so it stays valid after
            // the loop ends, and each listener keeps its own name.
            button.onClick().AddListener([this, name] { pressed.push_back(name); });
        }
        // No object is called "Missing", so each walk over this order also checks that a name
        // matching nothing is stepped over: the step after First lands on Second.
        screenOrder.SetOrder(FocusOrder::Layer::Screen, {"First", "Missing", "Second", "Third"});
    }

    static Button& AddButton(Object& parent, const std::string& name) {
        Object& object = parent.CreateChild(name);
        platform::RectTransform::Of(object).SetSizeDelta({100.0f, 50.0f});
        object.AddComponent<platform::Image>();
        return object.AddComponent<Button>();
    }

    // An empty string stands for no visible focus. That is unambiguous here because every object
    // in the fixture has a name.
    std::string FocusedName() {
        Selectable* focused = navigator().Focused();
        return focused == nullptr ? "" : focused->gameObject().name();
    }
    FocusNavigator& navigator() { return engine.Module<FocusNavigator>(); }

    // The declaration order matters: `canvas` is created from `engine`, and `screenOrder` is added
    // to `canvas`, in their initializers. Moving either above what it depends on would use an
    // object that is not yet built.
    platform::Engine engine{QuietOptions()};
    Object& canvas = engine.CreateObject("Canvas");
    FocusOrder& screenOrder = canvas.AddComponent<FocusOrder>();
    std::vector<std::string> pressed;
};

TEST_F(FocusNavigatorTest, NothingIsShownUntilAKeyMovesTheFocus) {
    EXPECT_EQ(FocusedName(), "");
    EXPECT_FALSE(navigator().FocusedScreenRect());
    // Press reports true although nothing is clicked, because showing the focus already uses up
    // the input. A second press would be the one that clicks.
    EXPECT_TRUE(navigator().Press()) << "the first press shows the focus";
    EXPECT_TRUE(pressed.empty()) << "and presses nothing";
    EXPECT_EQ(FocusedName(), "First");
    EXPECT_TRUE(navigator().FocusedScreenRect());
}

TEST_F(FocusNavigatorTest, StepsWalkTheOrderRoundItsEndsSkippingWhatCannotBeReached) {
    canvas.FindChild("Second")->GetComponent<Button>()->SetInteractable(false);
    // With Second not interactable, only First and Third can be reached. The first Next shows
    // First, the second passes Missing and Second to Third, the third wraps to First. Previous
    // then wraps back to Third and steps to First.
    const std::vector<std::pair<Step, std::string>> walk = {
        {Step::Next, "First"},     {Step::Next, "Third"},     {Step::Next, "First"},
        {Step::Previous, "Third"}, {Step::Previous, "First"},
    };
    for (const auto& [step, expected] : walk) {
        ASSERT_TRUE(navigator().Move(step));
        EXPECT_EQ(FocusedName(), expected);
    }
    // First is now the only stop left, so a step goes all the way round and ends where it began.
    canvas.FindChild("Third")->SetActive(false);
    navigator().Move(Step::Next);
    EXPECT_EQ(FocusedName(), "First") << "one reachable control keeps the focus";
}

TEST_F(FocusNavigatorTest, PressClicksTheFocusedControl) {
    navigator().Move(Step::Next);
    // Two steps are needed: the first only brings the focus up on First, the second moves it past
    // Missing to Second.
    navigator().Move(Step::Next);
    ASSERT_TRUE(navigator().Press());
    EXPECT_EQ(pressed, std::vector<std::string>{"Second"});
}

TEST_F(FocusNavigatorTest, TogglesFlipAndSlidersSlide) {
    Object& box = canvas.CreateChild("Box");
    platform::RectTransform::Of(box).SetSizeDelta({40.0f, 40.0f});
    box.AddComponent<platform::Image>();
    auto& toggle = box.AddComponent<platform::Toggle>();
    Object& bar = canvas.CreateChild("Bar");
    platform::RectTransform::Of(bar).SetSizeDelta({300.0f, 40.0f});
    bar.AddComponent<platform::Image>();
    auto& slider = bar.AddComponent<platform::Slider>();
    slider.SetMaxValue(10.0f);
    slider.SetValue(5.0f);
    // This replaces the fixture's order, so the walk is now Box then Bar and the three buttons are
    // out of it.
    screenOrder.SetOrder(FocusOrder::Layer::Screen, {"Box", "Bar"});

    EXPECT_FALSE(navigator().Slide(0.1f)) << "nothing focused";
    navigator().Move(Step::Next);
    // The Move before it already made the focus visible, so this press acts on the toggle instead
    // of merely showing the focus.
    navigator().Press();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FALSE(navigator().Slide(0.1f)) << "a toggle does not slide";
    navigator().Move(Step::Next);
    // Slide takes a fraction of the slider's range, not a value. On a range of 0 to 10, 0.1 adds
    // 1, so 5 becomes 6. The later -1.0 would give -4 and is held at the minimum, 0.
    EXPECT_TRUE(navigator().Slide(0.1f));
    EXPECT_FLOAT_EQ(slider.value(), 6.0f);
    navigator().Slide(-1.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST_F(FocusNavigatorTest, AWindowShownOverTheScreenTakesTheFocusAndGivesItBack) {
    navigator().Move(Step::Next);
    Object& window = canvas.CreateChild("Window");
    // The window is hidden before it gets its order, so the Front check below shows that an order
    // on an inactive object does not come to the front.
    window.SetActive(false);
    AddButton(window, "Close");
    window.AddComponent<FocusOrder>().SetOrder(FocusOrder::Layer::Window, {"Close"});
    EXPECT_EQ(navigator().Front(), &screenOrder);

    // No navigator call comes between showing the window and reading the focus, so the navigator
    // has to notice the new front order when it is asked, not only on the next step.
    window.SetActive(true);
    EXPECT_EQ(FocusedName(), "") << "the screen's control is behind the window now";
    navigator().Move(Step::Next);
    EXPECT_EQ(FocusedName(), "Close");
    navigator().Move(Step::Next);
    EXPECT_EQ(FocusedName(), "Close");

    window.SetActive(false);
    EXPECT_EQ(navigator().Front(), &screenOrder);
    // The screen's focus was on First before the window opened, so this step shows it there again
    // and does not go on to Second.
    navigator().Move(Step::Next);
    EXPECT_EQ(FocusedName(), "First");
}

// A screen on two canvases (an offer's button drawn over the map) is walked as one.
TEST_F(FocusNavigatorTest, AScreensOrdersOnSeveralCanvasesWalkAsOne) {
    Object& overlay = engine.CreateObject("Overlay");
    overlay.AddComponent<platform::Canvas>();
    AddButton(overlay, "Offer");
    overlay.AddComponent<FocusOrder>().SetOrder(FocusOrder::Layer::Screen, {"Offer"});
    std::vector<std::string> walk;
    // Four controls are reachable across the two canvases, so the fifth step proves that the walk
    // wraps from the last canvas back to the first.
    for (int step = 0; step < 5; ++step) {
        navigator().Move(Step::Next);
        walk.push_back(FocusedName());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"First", "Second", "Third", "Offer", "First"}));
}

TEST_F(FocusNavigatorTest, ThePointerHidesTheFocus) {
    navigator().Move(Step::Next);
    navigator().HideFocus();
    EXPECT_EQ(FocusedName(), "");
    // Hiding keeps the place. The next step only shows First again; had it counted as a move, the
    // focus would be on Second.
    navigator().Move(Step::Next);
    EXPECT_EQ(FocusedName(), "First") << "shown again where it was left";
}

TEST_F(FocusNavigatorTest, LeftAndRightAreTheGamesOnlyWhereTheOrderKeepsThem) {
    EXPECT_FALSE(navigator().LeftRightFree());
    screenOrder.SetKeepsLeftRight(true);
    EXPECT_TRUE(navigator().LeftRightFree());
    // Turning the canvas off takes its order out of the front. With no menu to claim left and
    // right, they are free for the game.
    canvas.SetActive(false);
    EXPECT_TRUE(navigator().LeftRightFree()) << "nothing in front";
}

// ---- The SDL host's keys and pad buttons ----------------------------------------------------

class FocusKeysTest : public FocusNavigatorTest {
protected:
    // GoogleTest runs this once before it constructs any fixture of the suite, so the drivers are
    // chosen before the constructor below creates a host.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }
    FocusKeysTest() {
        // The host is a member of the derived fixture, so it is built after the base's engine and
        // destroyed before it. It must not outlive the engine it was given.
        host.emplace(engine, platform::test::OffscreenHostOptions(320, 180));
        // This records the keys that get through to the game. A key used up by the menus leaves no
        // entry, which is how the tests tell the two apart.
        engine.Module<platform::DesktopInput>().onKeyDown().Connect(
            [this](platform::InputKey key) { gameKeys.push_back(key); });
    }
    // The event goes straight to the host and not through SDL's queue, so its effect can be
    // checked on the very next line. Fields not set here stay zero.
    void Key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        host->HandleEvent(event);
    }
    void Pad(SDL_GameControllerButton button) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = static_cast<Uint8>(button);
        host->HandleEvent(event);
    }

    std::optional<platform::SdlHost> host;
    std::vector<platform::InputKey> gameKeys;
};

TEST_F(FocusKeysTest, ArrowsTabAndEnterWalkAndPressAndTheFrameIsDrawn) {
    // The first draw settles the picture, so the next DrawIfChanged has nothing to do. Only then
    // does a true result after the key show that the focus frame alone caused a redraw.
    host->Draw();
    EXPECT_FALSE(host->DrawIfChanged());
    Key(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "First");
    EXPECT_TRUE(host->DrawIfChanged()) << "the focus frame shows";
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Second");
    Key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(FocusedName(), "First");
    // Up steps back from First and wraps to Third; Right then steps forward and wraps to First
    // again.
    Key(SDLK_UP);
    EXPECT_EQ(FocusedName(), "Third");
    Key(SDLK_RIGHT);
    EXPECT_EQ(FocusedName(), "First") << "menus take left and right too";
    Key(SDLK_RETURN);
    Key(SDLK_SPACE);
    EXPECT_EQ(pressed, (std::vector<std::string>{"First", "First"}));
    // Every key above was taken by the menu, so none may also reach the game.
    EXPECT_TRUE(gameKeys.empty());
}

TEST_F(FocusKeysTest, ThePadWalksPressesAndGoesBack) {
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedName(), "Second");
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, std::vector<std::string>{"Second"});
    // B is checked through the device's back key, not through `pressed`, and Start has no menu
    // meaning here, so it is passed on to the game.
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(engine.device().backKeyPressed());
    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(gameKeys, std::vector<platform::InputKey>{platform::InputKey::PadStart});
}

TEST_F(FocusKeysTest, OnAPlayFieldLeftAndRightStayTheGamesKeys) {
    screenOrder.SetKeepsLeftRight(true);
    // Down still belongs to the menu and shows First. The three left and right inputs that follow
    // must leave it there, and the pad's right arrives as the same InputKey as the keyboard's.
    Key(SDLK_DOWN);
    Key(SDLK_LEFT);
    Key(SDLK_RIGHT);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(FocusedName(), "First");
    EXPECT_EQ(gameKeys,
              (std::vector<platform::InputKey>{platform::InputKey::Left, platform::InputKey::Right,
                                               platform::InputKey::Right}));
}

TEST_F(FocusKeysTest, APointerPressHidesTheFocus) {
    Key(SDLK_DOWN);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    host->HandleEvent(event);
    EXPECT_EQ(FocusedName(), "");
}

// ---- Every screen's authored order ------------------------------------------------------------

std::string PathOf(const Object& object) {
    // Builds the path from the root down by recursing to the parent first, giving for example
    // "Canvas/Window/Close". A root yields just its name.
    return object.parent() == nullptr ? object.name()
                                      : PathOf(*object.parent()) + "/" + object.name();
}

// A control whose graphics all let hits through (a progress bar) is no control to a player.
bool TakesHits(const Object& object) {
    std::vector<platform::Graphic*> graphics;
    object.GetComponentsInChildren<platform::Graphic>(graphics, true);
    // any_of is false for an empty list, so a control with no graphic at all also counts as one
    // the pointer cannot reach.
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const platform::Graphic* graphic) { return graphic->raycastTarget(); });
}

// The controls under `object` that a player can reach by pointer (any but a scrollbar's or a
// slider's own parts), with the nearest order above each.
void CollectControls(const Object& object, const FocusOrder* order,
                     std::map<const FocusOrder*, std::vector<const Selectable*>>& out,
                     std::vector<std::string>& orphans, const std::string& where) {
    // `order` is a by-value parameter, so an object's own order applies to itself and what lies
    // below it, while its siblings keep the order from above.
    if (const FocusOrder* own = object.GetComponent<FocusOrder>()) {
        order = own;
        // Indexing creates an empty entry even when no control follows. Without it, an order with
        // no controls under it would never be visited, and its stale names would go unreported.
        out[order];
    }
    // A control that is not interactable when the check runs is not required to be in the order.
    if (const Selectable* control = object.GetComponent<Selectable>();
        control != nullptr && control->interactable() && TakesHits(object)) {
        if (order == nullptr) {
            orphans.push_back(where + ": " + PathOf(object) + " is under no focus order");
        } else {
            out[order].push_back(control);
        }
    }
    // The walk goes into children without asking whether they are active, so windows that are
    // still hidden are held to the same rule.
    for (const auto& child : object.children()) {
        CollectControls(*child, order, out, orphans, where);
    }
}

// Each order names each of its controls exactly once and nothing else.
void ExpectOrdersCover(const Object& root, const std::string& where) {
    std::map<const FocusOrder*, std::vector<const Selectable*>> byOrder;
    std::vector<std::string> problems;
    // Starting with no order means a control above or beside every order is reported as an orphan.
    // Those messages go into the same list as the ones found below.
    CollectControls(root, nullptr, byOrder, problems, where);
    for (const auto& [order, controls] : byOrder) {
        // A multiset keeps repeats, so the count tells a missing name (0) from a proper one (1)
        // and a repeated one (2 or more).
        std::multiset<std::string> named(order->names().begin(), order->names().end());
        for (const Selectable* control : controls) {
            const std::string& name = control->gameObject().name();
            if (named.count(name) == 0) {
                problems.push_back(where + ": " + order->gameObject().name() + "'s order lacks " +
                                   name);
            }
        }
        // This goes through the authored list itself, so a name written twice is reported twice,
        // once for each entry.
        for (const std::string& name : order->names()) {
            if (named.count(name) != 1) {
                problems.push_back(where + ": " + name + " is named more than once");
            }
            if (order->Find(name) == nullptr) {
                problems.push_back(where + ": " + order->gameObject().name() + " names " + name +
                                   ", no control under it");
            }
        }
    }
    // The message is built only when the check fails, since GoogleTest evaluates what is streamed
    // only then. Gathering all problems first lets one run list every one of them.
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string text;
        for (const std::string& problem : problems) {
            text += problem + "\n";
        }
        return text;
    }();
}

class AuthoredFocusOrderTest : public ::testing::Test {
protected:
    // Members are initialised before the constructor body, so the engine exists here although it
    // is declared below. Registration must come before a test loads a screen or template.
    AuthoredFocusOrderTest() { RegisterGame(engine); }
    platform::Engine engine{QuietOptions()};
};

TEST_F(AuthoredFocusOrderTest, EveryScreenNamesEveryControlOnIt) {
    for (const char* screen : {"StartScreen", "Levels", "Choose", "Game"}) {
        ASSERT_TRUE(engine.LoadScreen(screen));
        // The check looks at the screen as it stands after two updates, so controls set up or
        // switched off during those frames are judged in that state.
        RunFrames(engine, 2, 1.0 / 60.0);
        // Each root is checked by itself, so a root without any order passes only if it holds no
        // reachable control.
        for (const auto& root : engine.roots()) {
            ExpectOrdersCover(*root, screen);
        }
    }
}

// The first start's consent window is in front, and its policy text reads page by page.
TEST_F(AuthoredFocusOrderTest, TheConsentWindowIsInFrontAndItsPolicyScrolls) {
    ASSERT_TRUE(engine.LoadScreen("StartScreen"));
    RunFrames(engine, 2, 1.0 / 60.0);
    FocusNavigator& navigator = engine.Module<FocusNavigator>();
    ASSERT_NE(navigator.Front(), nullptr);
    EXPECT_EQ(navigator.Front()->gameObject().name(), "Window");
    // "Window" alone is too general a name to tell which window is in front; the parent's name
    // settles it.
    EXPECT_EQ(navigator.Front()->gameObject().parent()->name(), "PrivacyWindow");
    std::vector<platform::ScrollView*> views;
    navigator.Front()->gameObject().GetComponentsInChildren<platform::ScrollView>(views);
    ASSERT_FALSE(views.empty());
    const float top = views.front()->verticalNormalizedPosition();
    ASSERT_TRUE(navigator.Scroll(1.0f));
    const float down = views.front()->verticalNormalizedPosition();
    // The normalized position falls as the text moves down, so a positive Scroll must lower it.
    EXPECT_LT(down, top);
    // Only one step down was made, so five steps up overshoot by four. The position must stop
    // exactly at its starting value.
    navigator.Scroll(-5.0f);
    EXPECT_FLOAT_EQ(views.front()->verticalNormalizedPosition(), top) << "back at the top";
}

TEST_F(AuthoredFocusOrderTest, EveryTemplateNamesEveryControlInIt) {
    // The icon is a control on the start screen's own order, not a window.
    for (const std::string_view path :
         {std::string_view(kRateTemplatePath), std::string_view(PomvexAds::kTemplatePath),
          std::string_view(PomvexAdsSchedulerIcon::kIntersitialTemplatePath)}) {
        const platform::Template* found = engine.templates().Load(path);
        ASSERT_NE(found, nullptr) << path;
        // The copy is checked from its own root, so the template must bring its own order, and
        // copies left from earlier passes do not affect the result.
        Object& copy = engine.Instantiate(*found);
        ExpectOrdersCover(copy, std::string(path));
    }
}

}  // namespace

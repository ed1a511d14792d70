// Every screen and window at every window shape from 4:3 to 21:9 and phones, read from the
// objects' rectangles: nothing the player must see or press lies outside the window, windows
// keep a margin of 4 % of the window's height, the banner covers no control, no window and no
// play object, and the hero stands whole in the camera's view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads.h"
#include "enemies/level_content_manager.h"
#include "frontend/start_screen_manager.h"
#include "platform/core/engine.h"
#include "platform/services/ad_overlay.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/world/camera_view.h"
#include "platform/world/sprite_renderer.h"
#include "play/game_controller.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;
using platform::Rect;
using platform::RectTransform;

constexpr double kFrame = 1.0 / 60.0;
// Rounding of the layout, in canvas units.
constexpr float kSlack = 0.5f;
constexpr float kWorldSlack = 0.01f;    // world units
constexpr float kWindowMargin = 0.04f;  // of the window's height

// A window size in pixels. Tests also pick entries of the table below by index, so changing its
// order changes what they run at.
struct Shape {
    int width;
    int height;
};

// 4:3 twice, 16:10, 16:9 twice, the 19.5:9 phones and 21:9 twice.
constexpr Shape kShapes[] = {{1024, 768},  {1280, 960}, {1440, 900},  {1280, 720}, {1920, 1080},
                             {2340, 1080}, {844, 390},  {2560, 1080}, {3440, 1440}};

// True when the rectangles share more than the slack on both axes. With `a` from 0 to 100 and `b`
// starting at 99.6, 99.6 + 0.5 is not below 100, so they count as touching only.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// Each edge of `inner` may stick out by up to `slack`. Callers that measure in world units pass
// their own, because the default of half a canvas unit would be far too loose there.
bool Inside(const Rect& inner, const Rect& outer, float slack = kSlack) {
    return inner.x + slack >= outer.x && inner.y + slack >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Moves the corner in by `by` and takes twice that off each size, so all four edges move: 100 x 50
// inset by 2 becomes 96 x 46.
Rect Inset(const Rect& rect, float by) {
    return {rect.x + by, rect.y + by, rect.width - 2.0f * by, rect.height - 2.0f * by};
}

// For failure messages only. Fractions are cut off, so a rectangle that fails by less than a unit
// can print the same numbers as its limit.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " +
           std::to_string(static_cast<int>(r.height)) + ")";
}

// `path` is a name, or a name and the path of a child under it ("PauseWindow/Panel").
Object* FindPath(const Engine& engine, std::string_view path) {
    // Splits at the first slash alone: "RateWindow/Windows/SmallWindow" looks up the root
    // "RateWindow" and hands "Windows/SmallWindow" to FindChild. With no slash, substr takes the
    // whole name.
    const std::size_t slash = path.find('/');
    // The root is found even when inactive, so a window that is still closed can be reached. A
    // missing root gives null.
    Object* root = engine.FindIncludingInactive(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) {
        return root;
    }
    return root->FindChild(std::string(path.substr(slash + 1)));
}

// Walks up from the parent, so a mask on the object itself does not count; only one above it can
// clip it.
bool UnderMask(const Object& object) {
    for (const Object* up = object.parent(); up != nullptr; up = up->parent()) {
        if (up->GetComponent<platform::RectMask>() != nullptr) {
            return true;
        }
    }
    return false;
}

// Owns one engine with the whole game registered. A test first drives it to a state with Open,
// Play or Show, then calls the Expect methods, which only read the objects as they stand after the
// last frame.
class ScreenGeometry {
public:
    explicit ScreenGeometry(Shape shape) : engine(Options()) {
        // The size is set before any screen is loaded, so screens are built for this shape from
        // the start.
        engine.device().SetScreenSize(shape.width, shape.height);
        engine.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        RegisterGame(engine);
        // Saved with the tutorial done, so that levels start as they do for a returning player.
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        // These are statics and outlive the engine, so each new geometry sets them again;
        // otherwise the previous case would decide what this one shows.
        Variables::CurrentCharacter = 0;
        Variables::InfinityLvl = false;
        ADS::countADS = 0;
        ADS::Only5Video = 0;
    }
    // Also a static: a level played here must not leave its value to the next geometry.
    ~ScreenGeometry() { GameController::gradientValue = 0.5f; }

    static platform::EngineOptions Options() {
        platform::EngineOptions options = QuietOptions();
        // A fixed seed makes each run meet the same random choices, so a failure can be repeated.
        options.seed = 5;
        return options;
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // Rounds to the nearest frame: 4.2 seconds are 252 frames and 0.6 are 36. Without the 0.5, a
    // quotient just under a whole number would lose a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Call it before opening the start screen. The "Consent" case leaves it out, and there
    // PrivacyWindow is expected to be up.
    void Consented() { engine.settings().SetInt("PrivacyPolicyApplyWindow.Appear", 1); }

    void Open(const char* screen) {
        // A failed ASSERT leaves this method alone, not the test, so the caller carries on after
        // it.
        ASSERT_TRUE(engine.LoadScreen(screen));
        Frames(3);
    }
    // Through the level map, as a player goes, so that the banner comes up with the level.
    void Play(int level) {
        Consented();
        Open("Levels");
        Variables::CurrentLevel = level;
        ADS::countADS = 0;
        // Needs the map loaded, since the ADS object is looked up on it and used without a null
        // check.
        engine.FindObjectOfType<ADS>()->ShowInterstitialAndLoadScene("Game");
        // The play screen does not have to be there at once: this waits up to 120 frames, or 2
        // seconds, and stops as soon as a controller exists.
        for (int i = 0; i < 120 && engine.FindObjectOfType<GameController>() == nullptr; ++i) {
            Frames(1);
        }
        controller = engine.FindObjectOfType<GameController>();
        ASSERT_NE(controller, nullptr);
        Seconds(4.2);  // past the countdown
    }
    void Show(const char* name) {
        // Looks among inactive objects too, because the windows opened this way start closed. The
        // frame afterwards lets the change take effect before anything is measured.
        Object* object = engine.FindIncludingInactive(name);
        ASSERT_NE(object, nullptr) << name;
        object->SetActive(true);
        Frames(1);
    }

    // What a player must see or press: every shown control and every label with text, each
    // inside its canvas (what a scroll view masks is inside its view instead).
    void ExpectControlsInside() {
        for (const platform::Canvas* canvas : engine.FindObjectsOfType<platform::Canvas>()) {
            // Each canvas has its own units, so its objects are held against its own rectangle and
            // not against the window's pixels.
            const Rect screen = canvas->rect();
            std::vector<platform::Selectable*> controls;
            canvas->gameObject().GetComponentsInChildren(controls);
            for (const platform::Selectable* control : controls) {
                ExpectInside(control->gameObject(), screen);
            }
            std::vector<platform::Label*> labels;
            canvas->gameObject().GetComponentsInChildren(labels);
            for (const platform::Label* label : labels) {
                // A label without text shows nothing, so its box may lie anywhere.
                if (!label->text().empty()) {
                    ExpectInside(label->gameObject(), screen);
                }
            }
        }
    }
    void ExpectInside(const Object& object, const Rect& screen) {
        // What is masked is cut to its view and what is inactive is not drawn, so neither can fail
        // here.
        if (UnderMask(object) || !object.activeInHierarchy()) {
            return;
        }
        // The cast is needed because RectTransform::Of takes a mutable object; the rectangle is
        // only read.
        const Rect rect = RectTransform::Of(const_cast<Object&>(object)).WorldRect();
        EXPECT_TRUE(Inside(rect, screen))
            << object.name() << " " << Describe(rect) << " outside " << Describe(screen);
    }

    // The window's panels keep 4 % of the window's height from every edge.
    void ExpectWindowsInMargins(const std::vector<std::string>& panels) {
        // An empty list checks nothing, which is what the cases without a window pass.
        for (const std::string& path : panels) {
            Object* panel = FindPath(engine, path);
            ASSERT_NE(panel, nullptr) << path;
            EXPECT_TRUE(panel->activeInHierarchy()) << path;
            const platform::Canvas* canvas = panel->GetComponentInParent<platform::Canvas>();
            const Rect screen = canvas->rect();
            const Rect rect = RectTransform::Of(*panel).WorldRect();
            // The margin comes from the height for the sides as well: on a canvas 1080 units high
            // it is 43.2 units at all four edges, less the half unit of slack.
            EXPECT_TRUE(Inside(rect, Inset(screen, screen.height * kWindowMargin)))
                << path << " " << Describe(rect) << " in " << Describe(screen);
            ExpectClearOfBanner(rect, path);
        }
    }

    const platform::Canvas* BannerCanvas() {
        // Null stands for "no banner showing", whether its root is missing or merely inactive. The
        // banner checks take null as nothing to test.
        Object* root = engine.Find("AdBannerCanvas");
        return root != nullptr && root->activeInHierarchy() ? root->GetComponent<platform::Canvas>()
                                                            : nullptr;
    }
    Rect BannerRect() {
        // Call it only once BannerCanvas has returned a canvas: the path is followed without a
        // null check.
        return RectTransform::Of(*FindPath(engine, "AdBannerCanvas/AdBanner")).WorldRect();
    }

    void ExpectClearOfBanner(const Rect& rect, const std::string& what) {
        // Passes when no banner is up, so it cannot show that one appeared;
        // TheBannerIsUpDuringALevel covers that.
        if (BannerCanvas() == nullptr) {
            return;
        }
        EXPECT_FALSE(Overlap(rect, BannerRect()))
            << what << " " << Describe(rect) << " under the banner " << Describe(BannerRect());
    }

    // No control of the screen lies under the banner.
    void ExpectControlsClearOfBanner() {
        const platform::Canvas* banner = BannerCanvas();
        if (banner == nullptr) {
            return;
        }
        for (const platform::Canvas* canvas : engine.FindObjectsOfType<platform::Canvas>()) {
            // The banner's own canvas is left out, since anything pressable on it would count as
            // lying under itself.
            if (canvas == banner) {
                continue;
            }
            std::vector<platform::Selectable*> controls;
            canvas->gameObject().GetComponentsInChildren(controls);
            for (const platform::Selectable* control : controls) {
                Object& object = control->gameObject();
                ExpectClearOfBanner(RectTransform::Of(object).WorldRect(), object.name());
            }
        }
    }

    // The world's visible rectangle through the screen's camera.
    Rect View() {
        // The camera gives a height and a centre. The width follows from the window's aspect, so a
        // view 9 units high is 12 wide at 1024 x 768, and its left edge is 6 left of the centre.
        const float aspect = static_cast<float>(engine.device().screenWidth()) /
                             static_cast<float>(engine.device().screenHeight());
        const platform::CameraView::View view = platform::CameraView::ViewOf(engine, aspect);
        const float width = view.height * aspect;
        return {view.centre.x - width * 0.5f, view.centre.y - view.height * 0.5f, width,
                view.height};
    }

    // The hero whole in view; every play object in view whole in it and over the banner.
    void ExpectFieldClear() {
        const Rect view = View();
        const bool playing = engine.FindObjectOfType<GameController>() != nullptr;
        // With no banner the limit is the bottom of the view, so the same comparison below then
        // checks that objects are not cut off at the bottom.
        float bannerTop = view.y;
        if (const platform::Canvas* banner = BannerCanvas()) {
            const Rect rect = BannerRect();
            // Carries the banner's top from canvas units to world units as a share of the height.
            // A top at 108 of 1080 in a view 10 high that starts at -5 gives -5 + 0.1 * 10 = -4.
            bannerTop = view.y + (rect.y + rect.height) / banner->rect().height * view.height;
        }
        for (const platform::SpriteRenderer* sprite :
             engine.FindObjectsOfType<platform::SpriteRenderer>()) {
            const Object& object = sprite->gameObject();
            // The field's backdrop lies below 0; play objects at 0 and above.
            if (!object.activeInHierarchy() || sprite->sortingOrder() < 0 ||
                sprite->color().a <= 0.0f) {
                continue;
            }
            const Rect rect = sprite->WorldRect();
            // On the play screen; the character screen's strip scrolls heroes past its edges.
            const bool hero = sprite->sortingOrder() >= 20 && playing;
            const float middle = rect.x + rect.width * 0.5f;
            // Others count once their middle is within the view's width, so they may still poke
            // out at the sides. The hero is never skipped, or one standing outside the view would
            // pass.
            if (!hero && (middle < view.x || middle > view.x + view.width)) {
                continue;  // still coming in, or gone past
            }
            if (hero) {
                EXPECT_TRUE(Inside(rect, view, kWorldSlack))
                    << object.name() << " of the hero cut off";
            }
            // Applies to the hero and the others alike, with no slack: even touching the banner's
            // top or the top of the view fails.
            EXPECT_GT(rect.y, bannerTop) << object.name() << " under the banner";
            EXPECT_LT(rect.y + rect.height, view.y + view.height) << object.name();
        }
    }

    // An ad's way out is a thumb wide: 48 window pixels (points on a phone) or more.
    void ExpectThumbSizedClose() {
        // Whichever of the two is absent is skipped, so this can run on screens that show no ad.
        for (const char* name : {"AdClose", "AdSkip"}) {
            if (Object* close = engine.Find(name)) {
                const platform::Canvas* canvas = close->GetComponentInParent<platform::Canvas>();
                const Rect rect = RectTransform::Of(*close).WorldRect();
                // Sizes are in canvas units and the scale factor turns them into window pixels: 64
                // units at a factor of 0.75 are exactly 48 and pass.
                EXPECT_GE(rect.width * canvas->scaleFactor(), 48.0f) << name;
                EXPECT_GE(rect.height * canvas->scaleFactor(), 48.0f) << name;
            }
        }
    }

    // Run for each case whatever it shows; checks with nothing to look at pass. `panels` names the
    // windows that must be open at this moment.
    void ExpectAll(const std::vector<std::string>& panels) {
        ExpectThumbSizedClose();
        ExpectControlsInside();
        ExpectWindowsInMargins(panels);
        ExpectControlsClearOfBanner();
        ExpectFieldClear();
    }

    Engine engine;
    // Null until Play has found the play screen's controller, so cases that use it must call Play
    // first.
    GameController* controller = nullptr;
};

// `reach` takes a fresh geometry to the state under test, and `panels` are FindPath paths of the
// windows that state must show.
struct ScreenCase {
    const char* name;
    std::function<void(ScreenGeometry&)> reach;
    std::vector<std::string> panels;
};

const std::vector<ScreenCase>& ScreenCases() {
    // Built on the first call and kept, so the returned reference stays good while the test loops
    // over it.
    static const std::vector<ScreenCase> cases = {
        {"Start",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
         },
         {}},
        {"Map",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("Levels");
         },
         {}},
        {"Characters",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("Choose");
         },
         {}},
        {"Offer",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
             g.engine.FindObjectOfType<StartScreenManager>()->OnClick_OpenADSWindow();
             g.Frames(2);
         },
         {"ADSWindow/Panel"}},
        {"PlayMidLevel",
         [](ScreenGeometry& g) {
             g.Play(2);
             // Adds to the 4.2 seconds of Play, so the field is measured about ten seconds in,
             // when play objects have had time to enter.
             g.Seconds(6.0);
         },
         {}},
        {"Pause",
         [](ScreenGeometry& g) {
             g.Play(2);
             g.controller->OnClick_Pause();
             g.Frames(2);
         },
         {"PauseWindow/Panel"}},
        {"Win",
         [](ScreenGeometry& g) {
             g.Play(1);
             // The level's own content is switched off, leaving the calls below to settle the
             // outcome.
             g.engine.FindObjectOfType<LevelContentManager>()->gameObject().SetActive(false);
             // Reports as many avoided enemies as the controller's own target asks, so the case
             // still wins if that number is changed.
             for (int i = 0; i < g.controller->avoidEnemyTarget[1]; ++i) {
                 g.controller->AvoidEnemy(EnemyType::type1);
             }
             g.Seconds(1.5);
         },
         {"WinWindow/Panel"}},
        {"Revive",
         [](ScreenGeometry& g) {
             g.Play(1);
             g.engine.FindObjectOfType<LevelContentManager>()->gameObject().SetActive(false);
             // The same three losses as in "Lose", but with FirstGameOver left as the level set
             // it, which brings up the offer to revive instead of the end.
             for (int i = 0; i < 3; ++i) {
                 g.controller->PlayerLose(false);
             }
             g.Seconds(0.6);
         },
         {"ADSWindow/Panel"}},
        {"Lose",
         [](ScreenGeometry& g) {
             g.Play(1);
             g.engine.FindObjectOfType<LevelContentManager>()->gameObject().SetActive(false);
             // Marks the first game over as used, so the third loss leads to LoseWindow and not to
             // the revive offer.
             g.controller->FirstGameOver = false;
             for (int i = 0; i < 3; ++i) {
                 g.controller->PlayerLose(false);
             }
             // The window gets 1.5 seconds to come up before its panel is measured.
             g.Seconds(1.5);
         },
         {"LoseWindow/Panel"}},
        {"Rating",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
             g.engine.FindObjectOfType<StartScreenManager>()->OnClick_Rate();
             g.Frames(2);
         },
         {"RateWindow/Windows/SmallWindow"}},
        {"Consent", [](ScreenGeometry& g) { g.Open("StartScreen"); }, {"PrivacyWindow/Window"}},
        {"PolicyView",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
             g.Show("PolicyLookWindow");
             g.Frames(2);
         },
         {"PolicyLookWindow/Window"}},
        {"Interstitial",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
             g.engine.Module<platform::AdOverlay>().ShowInterstitial([] {}, [] {});
             g.Frames(1);
         },
         {}},
        {"Video",
         [](ScreenGeometry& g) {
             g.Consented();
             g.Open("StartScreen");
             // The countdown is then set by hand, which spares running seconds of frames before
             // the button can be measured.
             g.engine.Module<platform::AdOverlay>().ShowVideo(5, [] {});
             g.engine.Module<platform::AdOverlay>().SetCountdown(2);  // the way out is up
             g.Frames(1);
         },
         {}},
    };
    return cases;
}

TEST(ScreenGeometryTest, EveryScreenHoldsAtEveryShape) {
    for (const Shape& shape : kShapes) {
        for (const ScreenCase& screen : ScreenCases()) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            // A new engine for every pair of shape and screen, so saved settings and open windows
            // do not carry over. It is destroyed at the end of the pass, before the next one is
            // made.
            ScreenGeometry geometry(shape);
            screen.reach(geometry);
            geometry.ExpectAll(screen.panels);
        }
    }
}

// Guards the other banner checks, which all pass when there is no banner. It uses the 1024 x 768
// shape.
TEST(ScreenGeometryTest, TheBannerIsUpDuringALevel) {
    ScreenGeometry geometry(kShapes[0]);
    geometry.Play(2);
    EXPECT_NE(geometry.BannerCanvas(), nullptr);
}

}  // namespace

namespace {

// The smaller faults of the screens, each read from the objects.
class ScreenDetailsTest : public ::testing::Test {
protected:
    // The fourth shape, 1280 x 720. The fixture is made anew for each test, so each starts with no
    // screen loaded.
    ScreenGeometry geometry{kShapes[3]};
};

TEST_F(ScreenDetailsTest, TheReviveOfferDimsTheFrozenGame) {
    geometry.Play(1);
    geometry.engine.FindObjectOfType<LevelContentManager>()->gameObject().SetActive(false);
    for (int i = 0; i < 3; ++i) {
        geometry.controller->PlayerLose(false);
    }
    geometry.Seconds(0.6);
    Object* offer = FindPath(geometry.engine, "ADSWindow");
    // Stops here if the offer is missing, since the next line reads its picture through the
    // pointer.
    ASSERT_TRUE(offer != nullptr && offer->activeInHierarchy());
    // The dimming is the window's own picture over the field, so its alpha must be at least one
    // half.
    EXPECT_GE(offer->GetComponent<platform::Image>()->color().a, 0.5f);
}

// A canvas draws its effects after all its pictures, so a won level's burst on the map must
// stand on a canvas under the one of the map's windows.
TEST_F(ScreenDetailsTest, TheMapsWindowsDrawOverTheWonLevelsBurst) {
    geometry.Consented();
    geometry.Open("Levels");
    // Closed windows are found as well, so the canvases can be compared without opening anything.
    // A wrong path would be a null dereference and not a failed check.
    const auto canvasOf = [&](const char* path) {
        return FindPath(geometry.engine, path)->GetComponentInParent<platform::Canvas>();
    };
    const platform::Canvas* burst = canvasOf("LoadLevel0/WinEffect");
    for (const char* window : {"ADSWindow", "LoadingWindow"}) {
        SCOPED_TRACE(window);
        // Must be strictly greater, because equal orders would not settle which canvas is drawn
        // last.
        EXPECT_GT(canvasOf(window)->sortingOrder(), burst->sortingOrder());
    }
}

// The locked picture carries its lock in the lower right corner, inside the square from 125
// to 171 of its 180 units; the numbers 10 to 12 stay clear of it.
TEST_F(ScreenDetailsTest, TheLevelNumbersStayClearOfTheLock) {
    geometry.Consented();
    geometry.Open("Levels");
    // The names count from 0, so these are the buttons with the numbers 10, 11 and 12.
    for (const char* name : {"LoadLevel9", "LoadLevel10", "LoadLevel11"}) {
        SCOPED_TRACE(name);
        Object& button = *FindPath(geometry.engine, name);
        const Rect face = RectTransform::Of(button).WorldRect();
        // Heights here run upwards while the picture's square is given from the top, so its lower
        // edge is 180 - 171 = 9 up, and its side is 171 - 125 = 46. On a face of 180 units the
        // lock covers 125 to 171 across and 9 to 55 up.
        const Rect lock{face.x + face.width * 125.0f / 180.0f, face.y + face.height * 9.0f / 180.0f,
                        face.width * 46.0f / 180.0f, face.height * 46.0f / 180.0f};
        Object& number = *button.FindChild("Number");
        const platform::Label& label = *number.GetComponent<platform::Label>();
        const Rect box = RectTransform::Of(number).WorldRect();
        const platform::Vector2 middle = box.center();
        const float width = label.preferredWidth();
        const float height = label.preferredHeight();
        // The text's own size laid around the middle of its box, because the box may be larger
        // than the text and overlap the lock harmlessly. This holds for centred text; another
        // alignment would need another rectangle.
        const Rect ink{middle.x - width * 0.5f, middle.y - height * 0.5f, width, height};
        EXPECT_FALSE(Overlap(ink, lock)) << Describe(ink) << " over the lock " << Describe(lock);
    }
}

// Captions of the play screen's buttons keep below the button's highlight band and inside the
// button, in Russian too, where "NEXT LEVEL" takes two lines.
TEST_F(ScreenDetailsTest, TwoLineCaptionsKeepTheirPadding) {
    // Set before Play loads any screen, so the captions are laid out in Russian from the start.
    geometry.engine.device().SetLanguage("ru");
    geometry.Play(2);
    geometry.Frames(2);
    constexpr float kBand = 32.0f;  // the top of a 120-unit button
    std::vector<platform::Label*> labels;
    // All four are opened together, which in play would not happen, so that one pass measures the
    // captions of every window.
    for (const char* window : {"PauseWindow", "WinWindow", "LoseWindow", "ADSWindow"}) {
        FindPath(geometry.engine, window)->SetActive(true);
    }
    // The opened windows need frames to lay themselves out before their boxes can be read.
    geometry.Frames(2);
    geometry.engine.FindObjectOfType<platform::Canvas>()->gameObject().GetComponentsInChildren(
        labels);
    int captions = 0;
    for (const platform::Label* label : labels) {
        const Object& object = label->gameObject();
        // A caption is an object named "Text" directly under something pressable; other labels,
        // such as titles, are passed over.
        if (object.name() != "Text" ||
            object.parent()->GetComponent<platform::Selectable>() == nullptr) {
            continue;
        }
        SCOPED_TRACE(object.parent()->name() + " \"" + label->text() + "\"");
        ++captions;
        const Rect button = RectTransform::Of(*object.parent()).WorldRect();
        const Rect box = RectTransform::Of(const_cast<Object&>(object)).WorldRect();
        // The band scales with the button: 32 units at a height of 120, 16 at 60. On the full-size
        // button the caption's box must end at 88 units or lower.
        EXPECT_LE(box.y + box.height, button.y + button.height - kBand * button.height / 120.0f);
        EXPECT_TRUE(Inside(box, button));
        // Asks for the height the text takes when wrapped to the box's width, so a second line
        // that spills out of the box fails even though the box itself fits.
        EXPECT_LE(label->preferredHeight(box.width), box.height);
    }
    // Keeps the test from passing on nothing: if the captions were renamed or moved to another
    // canvas, the loop would match none.
    EXPECT_GE(captions, 6);
}

}  // namespace

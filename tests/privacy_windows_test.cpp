// The privacy windows as the first screen builds them: the consent window of a first start and
// its flows, the personalised-ads box, the policy text, and the policy view's withdrawal; plus
// the window as the gate of a screen change, on a small screen of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "privacy/personolized_ads_check.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_policy_apply_window.h"
#include "privacy/privacy_policy_look_window.h"
#include "privacy/set_policy_text.h"
#include "scenes/game_setup.h"
#include "tests/test_engine.h"

namespace {

// Frames() steps the engine by this much; tests that count seconds call RunFrames() themselves
// with steps of 0.1, so that 39 steps make 3.9 s.
constexpr double kFrame = 1.0 / 30.0;
// The consent window stores its answer under one of two settings keys: this one becomes 1 when the
// policy is accepted, the other when it is declined. A key that was never written means that this
// answer was not given.
constexpr std::string_view kAppear = "PrivacyPolicyApplyWindow.Appear";
constexpr std::string_view kCancel = "PrivacyPolicyApplyWindow.Cancel";

// Expected texts come from the table the windows use, so a change of wording breaks no test. The
// lookup is in English, which agrees with the language the fixture sets.
const std::string& Text(std::string_view key) {
    return PrivacyLocalizator::GetTextValueForLanguage(key, PrivacyLocalizator::Language::English);
}

// Each test gets a new fixture and with it a new engine, so it begins without a stored decision.
// The ad counters, the banner and the language are statics that outlive a test, which is why the
// constructor puts the counters and the language back.
class PrivacyWindowsTest : public ::testing::Test {
protected:
    PrivacyWindowsTest() {
        // The texts are asked for in English whatever the machine's locale.
        PrivacyLocalizator::activeLanguage = PrivacyLocalizator::Language::English;
        // Set together with the language: ThePolicyIsReadInTheLanguageOfTheWindow leaves Russian
        // behind in these statics.
        PrivacyLocalizator::LanguageDefined = true;
        // A test that raises the counter, as the interstitial one does with 4, would otherwise
        // pass its value on to the next.
        ADS::countADS = 0;
        ADS::Only5Video = 0;
        platform::AppSettings& settings = engine.appSettings();
        // Ads load without a wait and interstitials come back empty unless a test asks for them.
        // The promotion address below is on the loopback interface, so no request leaves the
        // machine.
        settings.Set("ads.loadSeconds", "0");
        settings.Set("ads.interstitialFill", "false");
        settings.Set("pomvex.baseUrl", "http://127.0.0.1:9");
        RegisterGame(engine);
    }

    // Loads the start screen afresh. A second call within a test stands for the next start of the
    // game: the objects are rebuilt while the stored settings stay. A failed ASSERT leaves this
    // helper but not the test that called it.
    void Enter() {
        ASSERT_TRUE(engine.LoadScreen("StartScreen"));
        // The search takes in inactive objects because after a decision the window is present but
        // hidden.
        window = engine.FindIncludingInactive("PrivacyWindow");
        ASSERT_NE(window, nullptr);
    }
    void Frames(int count) { RunFrames(engine, count, kFrame); }

    // The name has to exist on the loaded screen, active or not, since callers use the result
    // straight away.
    platform::Object& Named(std::string_view name) {
        platform::Object* object = engine.FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Asks about the whole chain of parents, so an active object under a hidden one counts as not
    // shown. Tests that mean the object's own switch ask activeSelf() instead.
    bool Shown(std::string_view name) { return Named(name).activeInHierarchy(); }
    // Looks for the base type Selectable, so the one helper serves the buttons and the tick boxes
    // alike.
    bool Interactable(std::string_view name) {
        return Named(name).GetComponent<platform::Selectable>()->interactable();
    }
    // This reads the line of the consent window; the policy view has a label of the same name,
    // which WithdrawalTest reaches through LoadingLine().
    std::string LineText() {
        return Named("PolicyEnterText").GetComponent<platform::Label>()->text();
    }
    platform::Vector2 Centre(std::string_view name) {
        return platform::RectTransform::Of(Named(name)).WorldRect().center();
    }
    // What a finger on the control would reach.
    platform::Component* Reached(std::string_view name) {
        // Because the event system does the hit test, a control with something over it does not
        // come back from here. That is how tests tell whether a window is in the way.
        return engine.Module<platform::EventSystem>().PressTargetAt(Centre(name));
    }
    // A finger pressed and lifted on the control, through the event path a player uses.
    void Tap(std::string_view name) {
        // Checked before the press: if the control were covered, the finger would land on
        // something else and a later check would fail for a reason hard to trace.
        ASSERT_EQ(Reached(name), Named(name).GetComponent<platform::Selectable>()) << name;
        platform::EventSystem& events = engine.Module<platform::EventSystem>();
        events.PointerDown(Centre(name));
        events.PointerUp(Centre(name));
    }
    // The default of -1 keeps "never stored" apart from any value the windows write.
    int Stored(std::string_view key) { return engine.settings().GetInt(key, -1); }
    // A line counts when it equals the given text as a whole, not when it merely contains it.
    long LogCount(std::string_view line) {
        const auto& lines = engine.log().lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    // The order matters. A frame has to pass before the accept area appears, and the button stays
    // locked until the box is ticked. No frame runs afterwards, so callers see what the press
    // itself did.
    void Accept() {
        Frames(1);
        Tap("PolicyToggle");
        Tap("ApplyButton");
    }

    // Initialised before the constructor's body, which already writes to its settings.
    platform::Engine engine{QuietOptions()};
    // Belongs to the loaded screen, so it goes stale when the screen is loaded again; Enter()
    // looks it up anew. Tests in which the game reloads the screen by itself search by name
    // instead.
    platform::Object* window = nullptr;
};

// ---- the consent flows ----------------------------------------------------------------------

TEST_F(PrivacyWindowsTest, FirstStartLoadsThenShowsThePolicyLineOneFrameLater) {
    // No frame has run after this call, so the checks down to the next Frames() see the window
    // still loading.
    Enter();
    ASSERT_TRUE(window->activeInHierarchy());
    EXPECT_EQ(LineText(), Text("PrivacyPolicy.Loading"));
    EXPECT_FALSE(Interactable("PolicyEnterTextButton"));
    EXPECT_FALSE(Interactable("ApplyButton"));
    EXPECT_FALSE(Shown("Apply"));
    EXPECT_FALSE(Shown("Policy"));
    EXPECT_TRUE(Shown("Check"));
    // One "Called" line stands for one run of the policy check; the count is compared again at the
    // end.
    EXPECT_EQ(LogCount("Called"), 1);

    // A single frame ends the loading: the waiting part goes, the policy and the accept area come,
    // yet accepting stays locked.
    Frames(1);
    EXPECT_EQ(LineText(), Text("PrivacyPolicy.PolicyText"));
    EXPECT_TRUE(Interactable("PolicyEnterTextButton"));
    EXPECT_TRUE(Shown("Apply"));
    EXPECT_TRUE(Shown("Policy"));
    EXPECT_FALSE(Shown("Check"));
    EXPECT_FALSE(Interactable("ApplyButton")) << "not before the box is ticked";
    // A press that the policy is already there for starts nothing new.
    window->GetComponent<PrivacyPolicyApplyWindow>()->CheckConnection();
    // Still one line, so the extra call returned without starting a second check.
    EXPECT_EQ(LogCount("Called"), 1);
}

// Asks for the graphic that takes the press rather than for a control, as a plain backdrop can
// stop a finger without being a button. What counts is that the graphic belongs to the privacy
// canvas, whichever one it is.
TEST_F(PrivacyWindowsTest, NothingUnderTheWindowTakesPresses) {
    Enter();
    Frames(1);
    const platform::Canvas* privacy = Named("PrivacyCanvas").GetComponent<platform::Canvas>();
    for (const char* name : {"Play", "ChooseCharacters", "Rate", "SwitchSound", "OpenADSWindow",
                             "OpenLinkWindow", "PrivacyPolicyButton"}) {
        platform::Graphic* hit = nullptr;
        engine.Module<platform::EventSystem>().PressTargetAt(Centre(name), &hit);
        // With no graphic at the point, the test would not show that the window covers the
        // control.
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(hit->gameObject().GetComponentInParent<platform::Canvas>(), privacy)
            << name << " is reached by a press";
    }
}

// Three taps, because one would not show that the lock follows the box both ways: ticked unlocks,
// cleared locks, ticked unlocks again.
TEST_F(PrivacyWindowsTest, TheTickBoxUnlocksAcceptAndATickMoreLocksItAgain) {
    Enter();
    Frames(1);
    Tap("PolicyToggle");
    EXPECT_TRUE(Interactable("ApplyButton"));
    Tap("PolicyToggle");
    EXPECT_FALSE(Interactable("ApplyButton"));
    Tap("PolicyToggle");
    EXPECT_TRUE(Interactable("ApplyButton"));
}

TEST_F(PrivacyWindowsTest, AcceptingHidesTheWindowForGood) {
    Enter();
    Accept();
    // Just one of the two keys is written; the decline key still reads as never stored.
    EXPECT_EQ(Stored(kAppear), 1);
    EXPECT_EQ(Stored(kCancel), -1);
    // The window itself is switched off, within the press and before another frame runs.
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine.screens().currentName(), "StartScreen") << "no next screen is named";
    EXPECT_FALSE(PrivacyPolicyApplyWindow::GetNonPersonilized());
    // Goes with the call on the line above, which reports its answer in the log.
    EXPECT_EQ(LogCount("GetNonPersonilized False"), 1);

    // The next start.
    Enter();
    // Gives the window the frame in which it would have finished loading, to show that it does not
    // come back late.
    Frames(1);
    EXPECT_FALSE(window->activeInHierarchy());
    // The reverse of NothingUnderTheWindowTakesPresses: with the window gone, the finger reaches
    // the button below.
    EXPECT_EQ(Reached("Play"), Named("Play").GetComponent<platform::Button>());
}

TEST_F(PrivacyWindowsTest, DecliningGoesThroughTheWarningAndIsRememberedToo) {
    Enter();
    Frames(1);
    // This press opens the warning and stores nothing; the decision falls with DeclineConfirm.
    Tap("Decline");
    ASSERT_TRUE(Shown("DeclineWarning"));
    EXPECT_EQ(Named("DeclineText").GetComponent<platform::Label>()->text(),
              Text("PrivacyPolicy.Denied.Window"));
    Tap("DeclineBack");
    EXPECT_FALSE(Shown("DeclineWarning"));
    EXPECT_EQ(Stored(kCancel), -1) << "going back decides nothing";
    EXPECT_TRUE(window->activeSelf());

    // The warning has to open a second time after going back. Tap() checks that as well, since
    // DeclineConfirm can be reached only if it is in front.
    Tap("Decline");
    Tap("DeclineConfirm");
    // The mirror image of accepting: the decline key is written, the accept key is not, and the
    // answer about non-personalised ads turns to true.
    EXPECT_EQ(Stored(kCancel), 1);
    EXPECT_EQ(Stored(kAppear), -1);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(PrivacyPolicyApplyWindow::GetNonPersonilized());
    EXPECT_EQ(LogCount("GetNonPersonilized True"), 1);

    Enter();
    Frames(1);
    EXPECT_FALSE(window->activeInHierarchy());
}

// Before any decision there is no consent to take back, so the view opens without its Withdraw
// button. WithdrawalTest opens the same view after a decision and finds the button there.
TEST_F(PrivacyWindowsTest, ThePolicyLineOpensThePolicyWithNothingToWithdraw) {
    Enter();
    Frames(1);
    Tap("PolicyEnterTextButton");
    EXPECT_TRUE(Shown("PolicyLookWindow"));
    EXPECT_FALSE(Shown("Withdraw"));
    Tap("ClosePolicy");
    EXPECT_FALSE(Shown("PolicyLookWindow"));
    // Reading the policy decides nothing: the consent window is still waiting once the view is
    // closed.
    EXPECT_TRUE(window->activeInHierarchy());
}

TEST_F(PrivacyWindowsTest, ThePolicyTextIsThePackagedOne) {
    Enter();
    Frames(1);
    const std::optional<std::string> policy = engine.assets().ReadText("privacy/policy.txt");
    ASSERT_TRUE(policy.has_value());
    // An empty file would pass the comparison below, so a word the policy has to contain is looked
    // for first.
    EXPECT_NE(policy->find("withdraw"), std::string::npos);
    const platform::Object& view = Named("Policy");
    EXPECT_EQ(view.FindChild("Content/PolicyText")->GetComponent<platform::Label>()->text(),
              *policy);
    // The scroll content is as tall as the text, so all of it can be scrolled to.
    EXPECT_GT(platform::RectTransform::Of(*view.FindChild("Content")).rect().height,
              platform::RectTransform::Of(Named("Policy")).rect().height);
}

// ---- the window on its own: the gate, Test, the missing text, the window size ---------------

// A screen with nothing but the consent window; "Next" is where the gate leads.
struct GateOptions {
    // When off, a stored decision hides the window but the screen stays, which lets a test look at
    // the gate afterwards.
    bool loadNextSceneOn = true;
    // Left empty, it makes a decision hide the window and lead nowhere.
    std::string nextScene = "Next";
    // Keeps the window up in spite of a stored decision, provided testOffOnCompile is false.
    bool test = false;
    // Makes the window clear its Test switch as the screen loads, so with the default here test
    // has no effect.
    bool testOffOnCompile = true;
    bool scaling = false;
    std::string textPath = "privacy/policy.txt";
};

// Makes by hand the objects the window refers to and links them. The window's start has to come
// after these assignments: AStoredDecisionHidesTheWindowUnlessKeptForTesting expects Test to be
// cleared by the load, which a later assignment here would undo.
void BuildGate(platform::Engine& engine, const GateOptions& options) {
    platform::Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::Object& gate = canvas.CreateChild("Gate");
    auto& window = gate.AddComponent<PrivacyPolicyApplyWindow>();
    window.LoadNextSceneOn = options.loadNextSceneOn;
    window.NextScene = options.nextScene;
    window.Test = options.test;
    window.TestOffOnCompile = options.testOffOnCompile;
    window.EnableWindowScaling = options.scaling;
    // Used when scaling is on; the resize test expects this height and the vertical position
    // below.
    window.ChangedSizeH = 500.0f;
    window.WindowY = 40.0f;
    window.Apply = gate.CreateChild("Apply");
    window.Check = gate.CreateChild("Check");
    platform::Object& policy = gate.CreateChild("Policy");
    window.Policy = policy;
    // The text "authored" marks a label that no file has filled, so a test can tell a missing
    // policy from a loaded one.
    auto& label = policy.AddComponent<platform::Label>("authored");
    auto& text = policy.AddComponent<SetPolicyText>();
    text.Android.General.TextPath = options.textPath;
    text.PolicyComponent = label;
    window.PolicyEnterText = gate.CreateChild("PolicyEnterText").AddComponent<platform::Label>();
    window.PolicyEnterTextButton = gate.CreateChild("Line").AddComponent<platform::Button>();
    window.ApplyButton = gate.CreateChild("ApplyButton").AddComponent<platform::Button>();
    platform::Object& panel = gate.CreateChild("Window");
    platform::RectTransform& rect = platform::RectTransform::Of(panel);
    // Anchored to the parent's edges, the panel's size delta is relative: -200 makes it 200
    // narrower than the parent, so a parent 1000 wide gives 800. This is the case in which a
    // resize has to work out the width to keep it.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({-200.0f, 0.0f});
    rect.SetAnchoredPosition({15.0f, 0.0f});
    window.Window = rect;
}

class ConsentGateTest : public PrivacyWindowsTest {
protected:
    // The base constructor has already registered the game's screens; these two are added beside
    // them under numbers of their own.
    ConsentGateTest() {
        // The builder reads gateOptions when the screen is loaded, not when it is registered, so
        // one registration serves differing options.
        engine.screens().Register("Gate", 10,
                                  [this](platform::Engine& e) { BuildGate(e, gateOptions); });
        engine.screens().Register("Next", 11, [](platform::Engine& e) { e.CreateObject("Next"); });
    }
    // Hides the base class's Enter() and leaves its window pointer null; these tests work with the
    // returned gate. The options have to be stored before the load, because the builder reads them
    // during it. The pointer holds until the next load.
    PrivacyPolicyApplyWindow* Enter(const GateOptions& options = {}) {
        gateOptions = options;
        EXPECT_TRUE(engine.LoadScreen("Gate"));
        return Named("Gate").GetComponent<PrivacyPolicyApplyWindow>();
    }

    GateOptions gateOptions;
};

TEST_F(ConsentGateTest, AFirstStartWaitsForTheDecisionThenGoesOn) {
    PrivacyPolicyApplyWindow* gate = Enter();
    ASSERT_NE(gate, nullptr);
    // Two frames without a decision: passing on takes one frame in the later tests, so a gate that
    // did not wait would be seen here.
    Frames(2);
    EXPECT_EQ(engine.screens().currentName(), "Gate");
    // The small screen has no tick box, so the box's handler is called directly.
    gate->CheckBoxChanged();
    gate->ApplyPolicy();
    EXPECT_FALSE(gate->gameObject().activeSelf());
    // The window hides within the call, but the change of screen takes effect in the next frame.
    Frames(1);
    EXPECT_EQ(engine.screens().currentName(), "Next");
}

TEST_F(ConsentGateTest, ALaterStartPassesStraightOnWithoutShowingTheWindow) {
    for (const std::string_view key : {kAppear, kCancel}) {
        SCOPED_TRACE(key);
        // The engine is the same for both rounds, so both keys are cleared first; each round then
        // shows that one key alone is enough.
        engine.settings().DeleteKey(kAppear);
        engine.settings().DeleteKey(kCancel);
        engine.settings().SetInt(key, 1);
        PrivacyPolicyApplyWindow* gate = Enter();
        ASSERT_NE(gate, nullptr);
        EXPECT_FALSE(gate->gameObject().activeSelf()) << "hidden before anything is drawn";
        EXPECT_EQ(LogCount("Called"), 0) << "nothing is prepared";
        Frames(1);
        EXPECT_EQ(engine.screens().currentName(), "Next");
    }
}

TEST_F(ConsentGateTest, WithNoNextScreenADecisionOnlyHidesTheWindow) {
    PrivacyPolicyApplyWindow* gate = Enter({.nextScene = ""});
    Frames(1);
    gate->CancelPolicy();
    // Elsewhere the next screen arrives after one frame; two leave it time to show up if it were
    // going to.
    Frames(2);
    EXPECT_FALSE(gate->gameObject().activeSelf());
    EXPECT_EQ(engine.screens().currentName(), "Gate");
}

TEST_F(ConsentGateTest, AStoredDecisionHidesTheWindowUnlessKeptForTesting) {
    struct Case {
        bool test;
        bool testOffOnCompile;
        bool shown;
    };
    // Test counts only while TestOffOnCompile is false, so of the four combinations only the last
    // keeps the window up.
    for (const Case& c : {Case{false, true, false}, Case{true, true, false},
                          Case{false, false, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "Test " << c.test << ", TestOffOnCompile " << c.testOffOnCompile);
        engine.settings().SetInt(kAppear, 1);
        PrivacyPolicyApplyWindow* gate = Enter(
            {.loadNextSceneOn = false, .test = c.test, .testOffOnCompile = c.testOffOnCompile});
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->gameObject().activeSelf(), c.shown);
        // The load rewrites the field itself: with both switches on, Test was true when the screen
        // was built and reads false here.
        EXPECT_EQ(gate->Test, c.test && !c.testOffOnCompile);
    }
}

TEST_F(ConsentGateTest, AMissingPolicyTextKeepsTheAuthoredOneAndSaysSo) {
    Enter({.textPath = "privacy/none.txt"});
    Frames(1);
    EXPECT_EQ(Named("Policy").GetComponent<platform::Label>()->text(), "authored");
    // The line names the path from the settings, and it comes once for the load.
    EXPECT_EQ(LogCount("Policy text 'privacy/none.txt' is missing or not text"), 1);
}

// The policy comes in the language of the privacy texts, from the file beside the configured
// one that carries the language's code; a language without one reads the configured file.
TEST_F(ConsentGateTest, ThePolicyIsReadInTheLanguageOfTheWindow) {
    using Language = PrivacyLocalizator::Language;
    struct Case {
        Language language;
        std::string textPath;
        std::string expectedFile;
    };
    // The code in the file name belongs to the language and need not resemble the enumerator:
    // Horvatski reads "hr". English reads the configured file itself.
    const Case cases[] = {
        {Language::English, "privacy/policy.txt", "privacy/policy.txt"},
        {Language::Russian, "privacy/policy.txt", "privacy/policy.ru.txt"},
        {Language::Japan, "privacy/policy.txt", "privacy/policy.ja.txt"},
        {Language::Arabic, "privacy/policy.txt", "privacy/policy.ar.txt"},
        {Language::ChineseTraditional, "privacy/policy.txt", "privacy/policy.zh-Hant.txt"},
        {Language::Horvatski, "privacy/policy.txt", "privacy/policy.hr.txt"},
        // No Russian file beside this one: the configured file is read.
        {Language::Russian, "config/settings.json", "config/settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFile);
        // Has to be set before the screen is loaded, since the policy is read in the frames that
        // follow.
        PrivacyLocalizator::activeLanguage = c.language;
        Enter({.textPath = c.textPath});
        Frames(1);
        const std::optional<std::string> expected = engine.assets().ReadText(c.expectedFile);
        // Without this check a missing file could not be told from a wrong text.
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(Named("Policy").GetComponent<platform::Label>()->text(), *expected);
    }
    // Falling back to the configured file is a normal outcome, so not even the last case may log a
    // missing text.
    for (const std::string& line : engine.log().lines()) {
        EXPECT_EQ(line.find("Policy text"), std::string::npos) << line;
    }
}

TEST(SetPolicyTextPathTest, TheLanguagesCodeGoesBeforeTheExtension) {
    struct Case {
        const char* path;
        const char* code;
        const char* expected;
    };
    // The last two paths have no extension, so the code goes at the end. In "texts.v2/policy" the
    // dot belongs to the folder and must not be taken for the start of an extension.
    const Case cases[] = {
        {"privacy/policy.txt", "ar", "privacy/policy.ar.txt"},
        {"policy.txt", "zh-Hans", "policy.zh-Hans.txt"},
        {"privacy/policy", "ja", "privacy/policy.ja"},
        {"texts.v2/policy", "ru", "texts.v2/policy.ru"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetPolicyText::PathForLanguage(c.path, c.code), c.expected) << c.path;
    }
}

TEST_F(ConsentGateTest, TheWindowIsResizedOnlyWhenScalingIsOn) {
    for (const bool scaling : {false, true}) {
        SCOPED_TRACE(scaling);
        PrivacyPolicyApplyWindow* gate = Enter({.scaling = scaling});
        platform::RectTransform& rect = *gate->Window;
        // Taken before the call, while the panel is still measured from its parent's edges.
        const float width = rect.rect().width;
        gate->ChangeWindowSize();
        EXPECT_EQ(rect.rect().width, width);
        if (scaling) {
            // With the anchors brought together at the centre, the size no longer follows the
            // parent. The width stays, the height becomes 500, and the position keeps its x of 15
            // and takes 40 as its y.
            EXPECT_EQ(rect.anchorMin(), (platform::Vector2{0.5f, 0.5f}));
            EXPECT_EQ(rect.anchorMax(), (platform::Vector2{0.5f, 0.5f}));
            EXPECT_EQ(rect.rect().height, 500.0f);
            EXPECT_EQ(rect.anchoredPosition(), (platform::Vector2{15.0f, 40.0f}));
        } else {
            EXPECT_EQ(rect.anchorMax(), (platform::Vector2{1.0f, 1.0f}));
            EXPECT_EQ(rect.anchoredPosition(), (platform::Vector2{15.0f, 0.0f}));
        }
    }
}

// ---- the personalised-ads box ---------------------------------------------------------------

TEST_F(PrivacyWindowsTest, ThePersonalisedAdsBoxStoresTheChoiceAndLocksForFourSeconds) {
    Enter();
    Frames(1);
    // Looks the mark up at each call, so it still works after the screen has been loaded again
    // further down.
    const auto tick = [&] {
        return Named("PersonolizedAdsCheck")
            .FindChild("Checkmark")
            ->GetComponent<platform::Image>()
            ->enabled();
    };
    EXPECT_TRUE(tick()) << "personalised ads are allowed until the player says otherwise";
    const std::string key(PersonolizedAdsCheck::NonPersonKey);
    // With nothing stored the box shows as ticked; a key appears with the first press.
    EXPECT_FALSE(engine.settings().HasKey(key));

    // Holding the old banner keeps it from being freed, so a new one cannot turn up at the same
    // address and look equal.
    const auto banner = ADS::bannerView;
    Tap("PersonolizedAdsCheck");
    // The key records non-personalised ads, so "1" goes with an empty box and "0" with a ticked
    // one. The value is text, not a number.
    EXPECT_EQ(engine.settings().GetString(key, ""), "1");
    EXPECT_FALSE(tick());
    EXPECT_NE(ADS::bannerView, banner) << "a new banner is asked for";
    EXPECT_FALSE(Interactable("PersonolizedAdsCheck"));
    // 39 steps of 0.1 s make 3.9 s, just short of the four. The two steps after that reach 4.1 s,
    // so rounding in the sum cannot decide the result.
    RunFrames(engine, 39, 0.1);
    EXPECT_FALSE(Interactable("PersonolizedAdsCheck")) << "3.9 s later";
    RunFrames(engine, 2, 0.1);
    EXPECT_TRUE(Interactable("PersonolizedAdsCheck"));

    Tap("PersonolizedAdsCheck");
    EXPECT_EQ(engine.settings().GetString(key, ""), "0");
    EXPECT_TRUE(tick());
    // The box reads the stored choice when it is shown again.
    engine.settings().SetString(key, "1");
    Enter();
    Frames(1);
    EXPECT_FALSE(tick());
}

TEST_F(PrivacyWindowsTest, ThePersonalisedAdsBoxAsksForANewInterstitial) {
    Enter();
    // Lets the first request finish while the fill setting is still off.
    Frames(2);
    // The first one came back empty; only a new request can bring a filled one.
    engine.appSettings().Set("ads.interstitialFill", "true");
    Tap("PersonolizedAdsCheck");
    Frames(2);
    // Set after the press, so the counter has a known value when the interstitial is asked for.
    ADS::countADS = 4;
    engine.FindObjectOfType<ADS>()->ShowInterstitialAndLoadScene("Levels");
    EXPECT_NE(engine.Module<platform::InterstitialAdService>().showing(), nullptr);
}

// ---- the policy view and the withdrawal -----------------------------------------------------

class WithdrawalTest : public PrivacyWindowsTest {
protected:
    // A player who has accepted, back on the start screen with the policy view open.
    void OpenPolicyAfter(std::string_view decision) {
        // The key is written before the screen loads, so the consent window stays away and the
        // policy button can be reached. Either key will do, as the tests pass both.
        engine.settings().SetInt(decision, 1);
        Enter();
        Frames(2);
        // No frame follows, which leaves the view in its loading state for the caller to look at.
        Tap("PrivacyPolicyButton");
    }
    // Needs the view to have finished loading, so callers run a frame first. The second button can
    // be reached because the first press opens the warning. No frame runs here either.
    void Withdraw() {
        Tap("Withdraw");
        Tap("WithdrawConfirm");
    }
    // The consent window has a label of the same name.
    platform::Object& LoadingLine() {
        return *Named("PolicyLookWindow").FindChild("Window/PolicyEnterText");
    }
};

TEST_F(WithdrawalTest, ThePolicyViewLoadsForAFrameThenShowsThePolicy) {
    OpenPolicyAfter(kAppear);
    EXPECT_TRUE(LoadingLine().activeInHierarchy());
    EXPECT_EQ(LoadingLine().GetComponent<platform::Label>()->text(), Text("PrivacyPolicy.Loading"));
    EXPECT_FALSE(Shown("PolicyContainer"));
    Frames(1);
    EXPECT_FALSE(LoadingLine().activeInHierarchy());
    EXPECT_TRUE(Shown("PolicyContainer"));
    // Offered here because a decision is stored; on a first start the same view hides it.
    EXPECT_TRUE(Shown("Withdraw"));
}

TEST_F(WithdrawalTest, ReloadRemovesTheAdsAndBringsTheConsentWindowBack) {
    OpenPolicyAfter(kAppear);
    Frames(1);
    // A cross-promotion icon on the screen, as a loaded promotion leaves it.
    platform::ComponentRef<PomvexAdsSchedulerIcon> icon =
        engine.CreateObject("PomvexAdsIcon").AddComponent<PomvexAdsSchedulerIcon>();
    // A reference of this kind reads as null once its component is destroyed, where a plain
    // pointer would dangle. The checks after the withdrawal depend on that.
    const platform::ComponentRef<ADS> ads = engine.FindObjectOfType<ADS>();
    // Shared ownership keeps the banner alive after its manager is gone, so it can still be asked
    // whether it was destroyed.
    const std::shared_ptr<ADS::Banner> banner = ADS::bannerView;
    ASSERT_NE(banner, nullptr);

    Tap("Withdraw");
    ASSERT_TRUE(Shown("WithdrawWarning"));
    Tap("WithdrawBack");
    EXPECT_EQ(Stored(kAppear), 1) << "going back withdraws nothing";
    Withdraw();
    // Down to the next Frames() these checks see the work of the press itself: the acceptance, the
    // icon, the ad manager and the banner go at once, and the screen is loaded again a frame
    // later.
    EXPECT_FALSE(engine.settings().HasKey(kAppear));
    EXPECT_EQ(icon.Get(), nullptr);
    EXPECT_EQ(ads.Get(), nullptr);
    EXPECT_TRUE(banner->isDestroyed());

    Frames(1);
    EXPECT_EQ(engine.screens().currentName(), "StartScreen");
    ASSERT_NE(engine.FindObjectOfType<ADS>(), nullptr) << "the first screen brings a new one";
    EXPECT_NE(ADS::bannerView, banner);
    EXPECT_TRUE(Named("PrivacyWindow").activeInHierarchy());
    EXPECT_FALSE(engine.device().quitRequested());
}

TEST_F(WithdrawalTest, AStoredDeclineStillLetsTheWindowStayAway) {
    OpenPolicyAfter(kCancel);
    Frames(1);
    Withdraw();
    Frames(1);
    // Withdrawing removes the accept key and leaves the decline key, so the reloaded screen still
    // finds a decision and keeps the window hidden.
    EXPECT_EQ(Stored(kCancel), 1);
    EXPECT_FALSE(Named("PrivacyWindow").activeInHierarchy());
}

TEST_F(WithdrawalTest, QuitEndsTheRunAfterForgettingTheAcceptance) {
    OpenPolicyAfter(kAppear);
    Frames(1);
    // Changed by hand, since the start screen's view is set to reload, as the tests around this
    // one show.
    Named("PolicyLookWindow").GetComponent<PrivacyPolicyLookWindow>()->AppBehaviourAfterDenied =
        PrivacyPolicyLookWindow::AppBehaviour::Quit;
    Withdraw();
    EXPECT_FALSE(engine.settings().HasKey(kAppear));
    EXPECT_TRUE(engine.device().quitRequested());
    EXPECT_NE(engine.FindObjectOfType<ADS>(), nullptr) << "quitting leaves the ads alone";
}

TEST_F(WithdrawalTest, ReloadWithNoAdManagerSkipsIt) {
    OpenPolicyAfter(kAppear);
    Frames(1);
    // Removed before the withdrawal, so the view finds no manager to take down and still has to
    // reload the screen.
    engine.DestroyImmediate(engine.FindObjectOfType<ADS>()->gameObject());
    Withdraw();
    Frames(1);
    EXPECT_EQ(engine.screens().currentName(), "StartScreen");
    EXPECT_TRUE(Named("PrivacyWindow").activeInHierarchy());
}

}  // namespace

/*
 * Drives the engine through text commands and checks replies, failures and the state left behind,
 * then checks how launch arguments are parsed. The fixture builds a small screen around a Probe
 * component and binds a few variables; a script passes through the runner to the engine, and the
 * effects are read from the Probe, the bound variables, the clock or a JSON dump. Engine state
 * carries over between runs within one test, while the captured replies are cleared by each `Run`,
 * so later expectations often build on earlier frame counts. The command line tests need no
 * engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/command_line.h"
#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/analytics_service.h"
#include "platform/services/settings_store.h"
#include "tests/test_engine.h"

namespace {

using platform::CommandLine;
using platform::Engine;
using platform::HandlerTable;
using platform::LaunchOptions;
using platform::ScriptRunner;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A component with a handler of each argument kind, recording what the script did to it.
class Probe : public platform::Component {
public:
    // The table is built on the first call and shared by every Probe. It holds member function
    // pointers rather than an instance, and the names given here are what a script writes after
    // `Probe.`.
    const HandlerTable& Handlers() const override {
        static const HandlerTable table("Probe", {platform::Handler("Poke", &Probe::Poke),
                                                  platform::Handler("SetCount", &Probe::SetCount),
                                                  platform::Handler("SetFlag", &Probe::SetFlag),
                                                  platform::Handler("SetSpeed", &Probe::SetSpeed),
                                                  platform::Handler("SetLabel", &Probe::SetLabel),
                                                  platform::Handler("Quit", &Probe::Quit)});
        return table;
    }
    // Adds to the object's own JSON, so `label` appears beside fields such as `name` and
    // `activeSelf`.
    void Inspect(nlohmann::json& out) const override { out["label"] = label; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

    void Poke() { ++pokes; }
    void SetCount(int value) { count = value; }
    void SetFlag(bool value) { flag = value; }
    void SetSpeed(float value) { speed = value; }
    void SetLabel(const std::string& value) { label = value; }
    void Quit() { engine().device().Quit(); }

    int pokes = 0;
    int count = 0;
    bool flag = false;
    float speed = 0.0f;
    std::string label;
    std::vector<bool> pauses;
    // Counts updates that saw the key pressed, so a press lasting two frames would show as 2.
    int backKeyFrames = 0;
    // Frame counts start at 0, so -1 matches none of them and the Probe does not quit by itself.
    int quitAtFrame = -1;

protected:
    void Update() override {
        if (engine().device().backKeyPressed()) {
            ++backKeyFrames;
        }
        // The clock already counts the current frame during an update: with `quitAtFrame` at 3 the
        // run ends with a frame count of 3.
        if (engine().clock().frameCount() == quitAtFrame) {
            engine().device().Quit();
        }
    }
};

// Each test gets a fresh engine with the "Test" screen loaded and no frame run yet, so frame
// counts in the tests can be given as absolute numbers.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // One frame is 0.1 seconds of simulated time, which makes the expected times easy to work out:
    // 2 frames are 0.2 seconds.
    static constexpr double kFps = 10.0;

    ScriptRunnerTest() {
        engine_.screens().Register("Test", 0, [](Engine& engine) {
            platform::Object& root = engine.CreateObject("Root");
            root.AddComponent<Probe>();
            root.CreateChild("Hidden").SetActive(false);
        });
        engine_.screens().Register("Other", 1,
                                   [](Engine& engine) { engine.CreateObject("Canvas"); });
        // The engine gets the addresses of these members, so a script's `set var` writes straight
        // into the fixture and a test can change a value without going through a script.
        engine_.variables().Add("Level", &level_);
        engine_.variables().Add("Endless", &endless_);
        engine_.variables().Add("Back", &back_);
        // `kMax` is const, so it can be dumped but `set var Max` is refused.
        engine_.variables().Add("Max", &kMax);
        engine_.LoadScreen("Test");
    }

    // Clears the old replies first, so `Replies` covers the latest run alone. The engine is not
    // reset: variables, preferences and the clock keep what earlier runs did.
    ScriptRunner::Result Run(const std::string& script) {
        std::istringstream in(script);
        out_.str("");
        return runner_.Run(in, out_);
    }
    std::vector<std::string> Replies() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Needs at least one reply, since `back` on an empty list is undefined.
    nlohmann::json LastReplyJson() const { return nlohmann::json::parse(Replies().back()); }
    // Runs a script of its own, so it discards the replies of the run before it. It takes no
    // frame, which lets tests dump before and after an action without moving the clock.
    nlohmann::json Dump() {
        EXPECT_TRUE(Run("dump\n").ok);
        return LastReplyJson();
    }
    // Valid only while a screen with a Probe is loaded; after `load Other` there is none to
    // dereference.
    Probe& probe() { return *engine_.FindObjectOfType<Probe>(); }

    static constexpr int kMax = 12;
    // These variables stand before the engine that keeps their addresses, and members are
    // destroyed in reverse order, so they outlive it. The host and the runner come after the
    // engine because both are built from it.
    int level_ = 0;
    bool endless_ = false;
    std::string back_ = "StartScreen";
    Engine engine_{QuietOptions()};
    platform::HeadlessHost host_{engine_};
    ScriptRunner runner_{engine_, host_, kFps};
    std::ostringstream out_;
};

TEST_F(ScriptRunnerTest, EveryCommandRepliesOnceAndCommentsAreSkipped) {
    // Six lines hold three commands. The heading, the empty line and the line of blanks give no
    // reply, and the carriage return after `dump` is not taken as part of the command.
    const auto result =
        Run("# a heading\n"
            "\n"
            "   \t\n"
            "frames 3   # three frames\n"
            "set var Back Levels#2\n"
            "dump\r\n");
    ASSERT_TRUE(result.ok) << result.message;
    const auto replies = Replies();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "ok");
    EXPECT_EQ(replies[1], "ok");
    EXPECT_EQ(engine_.clock().frameCount(), 3);
    // A '#' inside a word is part of the word.
    EXPECT_EQ(back_, "Levels#2");
    EXPECT_EQ(LastReplyJson()["frame"], 3);
}

TEST_F(ScriptRunnerTest, CallPassesEachArgumentKind) {
    struct Case {
        const char* line;
        std::function<bool(const Probe&)> holds;
    };
    // Each check reads the field its handler wrote. The two spaces in the label must survive: a
    // text argument is the rest of the line as written, not words joined again.
    const Case cases[] = {
        {"call Probe.Poke", [](const Probe& p) { return p.pokes == 1; }},
        {"call Probe.SetCount -7", [](const Probe& p) { return p.count == -7; }},
        {"call Probe.SetFlag true", [](const Probe& p) { return p.flag; }},
        {"call Probe.SetSpeed 2.5", [](const Probe& p) { return p.speed == 2.5f; }},
        {"call Probe.SetLabel two  words", [](const Probe& p) { return p.label == "two  words"; }},
    };
    for (const Case& c : cases) {
        const auto result = Run(std::string(c.line) + "\n");
        EXPECT_TRUE(result.ok) << c.line << ": " << result.message;
        EXPECT_TRUE(c.holds(probe())) << c.line;
    }
}

TEST_F(ScriptRunnerTest, FailingCommandStopsTheRunNamingItsLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The reasons are matched as parts of the message, so the wording around them may change. The
    // last rows cover commands that exist by name but need the UI, the ads or a drawing host.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"frames", "usage: frames N"},
        {"frames -1", "usage: frames N"},
        {"frames 2x", "usage: frames N"},
        {"wait soon", "usage: wait S"},
        {"wait -1", "usage: wait S"},
        {"call Probe", "is not Class.Method"},
        {"call Ghost.Poke", "no component Ghost"},
        {"call Probe.Kick", "Probe has no handler Kick"},
        {"call Probe.SetCount many", "takes a whole number, not 'many'"},
        {"call Probe.SetFlag maybe", "takes true or false"},
        {"call Probe.SetSpeed fast", "takes a number"},
        {"call Probe.Poke 1", "takes no argument"},
        {"key front", "usage: key back"},
        {"app sleep", "usage: app pause | app resume"},
        {"set network maybe", "usage: set network on|off"},
        {"set lang english", "usage: set lang L"},
        {"set var Ghost 1", "no variable Ghost"},
        {"set var Max 3", "Max is read-only or does not take '3'"},
        {"set var Level high", "Level is read-only or does not take 'high'"},
        {"set var Level", "usage: set var NAME V"},
        {"set pref Runes int lots", "int wants a whole number, not 'lots'"},
        {"set pref Runes float 1", "usage: set pref KEY int|string V"},
        {"set colour red", "usage: set network|lang|var|pref"},
        {"load Nowhere", "no screen named Nowhere"},
        {"inspect Nobody", "no object named Nobody"},
        {"dump now", "usage: dump"},
        {"press Play", "press: this runner was made without the UI commands"},
        {"drag GradientScrollbar 0.5", "drag: this runner was made without the UI commands"},
        {"swipe 0 0 1 1", "swipe: this runner was made without the UI commands"},
        {"ads rewarded finished", "ads: this runner was made without the ad commands"},
        {"screenshot shot.png", "screenshot: nothing is drawn without the SDL host"},
    };
    for (const Case& c : cases) {
        level_ = 0;
        const auto result = Run("frames 1\n# then\n" + std::string(c.line) + "\nset var Level 9\n");
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_EQ(result.line, 3) << c.line;
        EXPECT_THAT(result.message, StartsWith("script line 3: ")) << c.line;
        EXPECT_THAT(result.message, HasSubstr(c.reason)) << c.line;
        EXPECT_EQ(level_, 0) << c.line << ": the run went on after the failure";
    }
}

TEST_F(ScriptRunnerTest, DumpReportsTheWholeState) {
    // The log, analytics, addresses and notices are filled directly through the services; the
    // script then sets the rest, so the dump has to gather state from both ways in.
    engine_.log().Write("a log line");
    engine_.analytics().LogEvent("LEVEL_START_1", 0.0);
    engine_.analytics().LogEvent("LEVEL_COMPLETE_1", 0.0);
    engine_.device().OpenURL("https://example.com/store");
    engine_.notices().Show("connecting_no_load", 0.0);
    const auto result =
        Run("frames 2\n"
            "set lang ru\n"
            "set network off\n"
            "set var Level 4\n"
            "set var Endless true\n"
            "set var Back Choose\n"
            "set pref RuneCount_SaveKey int 150\n"
            "set pref Name string two words\n"
            "dump\n");
    ASSERT_TRUE(result.ok) << result.message;
    const nlohmann::json state = LastReplyJson();
    EXPECT_EQ(state["screen"], "Test");
    EXPECT_EQ(state["frame"], 2);
    EXPECT_NEAR(state["time"].get<double>(), 0.2, 1e-6);
    EXPECT_NEAR(state["realTime"].get<double>(), 0.2, 1e-9);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["lang"], "ru");
    EXPECT_EQ(state["network"], false);
    // The whole object is compared, so a variable missing from the dump or added to it fails here.
    // Each value keeps its JSON type: number, boolean or string.
    EXPECT_EQ(state["vars"],
              (nlohmann::json{{"Level", 4}, {"Endless", true}, {"Back", "Choose"}, {"Max", 12}}));
    EXPECT_EQ(state["prefs"], (nlohmann::json{{"RuneCount_SaveKey", 150}, {"Name", "two words"}}));
    EXPECT_EQ(state["analytics"], (nlohmann::json{"LEVEL_START_1", "LEVEL_COMPLETE_1"}));
    EXPECT_EQ(state["opened"], (nlohmann::json{"https://example.com/store"}));
    EXPECT_EQ(state["toasts"], (nlohmann::json{"connecting_no_load"}));
    EXPECT_EQ(state["log"], (nlohmann::json{"a log line"}));
    // The preference must be in the settings store itself, where the game would read it.
    EXPECT_EQ(engine_.settings().GetInt("RuneCount_SaveKey", 0), 150);
}

// Text that slipped in unchecked (a static set by the game, a toast, an opened address) still
// prints: invalid bytes come out as U+FFFD and the dump never fails.
TEST_F(ScriptRunnerTest, DumpAndInspectPrintInvalidTextAsReplacements) {
    // The three bytes of U+FFFD in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    back_ = "Start\xFF";
    engine_.notices().Show("toast\xC3", 0.0);
    engine_.device().OpenURL("https://example.com/\xFE");
    // The bytes E2 82 begin a three-byte character that never ends. The pair becomes one
    // replacement, not two, as the expected "Choose" with a single `r` shows.
    const auto result = Run("set var Back Choose\xE2\x82\ndump\ninspect Root\n");
    ASSERT_TRUE(result.ok) << result.message;
    const std::vector<std::string> replies = Replies();
    ASSERT_EQ(replies.size(), 3u);
    const nlohmann::json state = nlohmann::json::parse(replies[1]);
    EXPECT_EQ(state["vars"]["Back"], "Choose" + r);
    EXPECT_EQ(state["toasts"], (nlohmann::json{"toast" + r}));
    EXPECT_TRUE(nlohmann::json::accept(replies[2])) << replies[2];
    // Set past the script, as game code would, so the dump itself has to cope with the lone byte
    // 80.
    back_ = "Again\x80";
    EXPECT_EQ(Dump()["vars"]["Back"], "Again" + r);
}

TEST_F(ScriptRunnerTest, FreshStateDumpsEmptyCollections) {
    const nlohmann::json state = Dump();
    for (const char* field : {"prefs", "analytics", "opened", "toasts", "log"}) {
        EXPECT_TRUE(state[field].empty()) << field;
        // `empty` is also true for a JSON null, so this second check is what proves that a real,
        // empty collection was printed.
        EXPECT_FALSE(state[field].is_null()) << field;
    }
}

TEST_F(ScriptRunnerTest, WaitRunsFramesOfSimulatedRealTimeUnderTheTimeScale) {
    struct Case {
        const char* wait;
        float timeScale;
        int frames;
        double gameSeconds;
    };
    const Case cases[] = {
        {"wait 1", 1.0f, 10, 1.0}, {"wait 0.25", 1.0f, 3, 0.3}, {"wait 0.3", 1.0f, 3, 0.3},
        {"wait 0", 1.0f, 0, 0.0},  {"wait 1", 0.5f, 10, 0.5},   {"wait 2", 0.0f, 20, 0.0},
    };
    for (const Case& c : cases) {
        // The clock runs on from case to case, so each one is judged by the difference between two
        // dumps.
        const nlohmann::json before = Dump();
        engine_.clock().SetTimeScale(c.timeScale);
        ASSERT_TRUE(Run(std::string(c.wait) + "\n").ok) << c.wait;
        const nlohmann::json after = Dump();
        EXPECT_EQ(after["frame"].get<int>() - before["frame"].get<int>(), c.frames) << c.wait;
        EXPECT_NEAR(after["realTime"].get<double>() - before["realTime"].get<double>(),
                    c.frames / kFps, 1e-9)
            << c.wait;
        EXPECT_NEAR(after["time"].get<double>() - before["time"].get<double>(), c.gameSeconds, 1e-5)
            << c.wait;
        EXPECT_EQ(after["timeScale"].get<float>(), c.timeScale) << c.wait;
    }
}

TEST_F(ScriptRunnerTest, SlowFramesAdvanceTheGameClockAtMostAThirdOfASecond) {
    // A second runner on the same engine, with a frame of half a second. Real time moves by 0.5
    // twice and reaches 1.0, but game time gains at most a third per frame and so reaches two
    // thirds.
    ScriptRunner slow(engine_, host_, 2.0);
    std::istringstream in("wait 1\n");
    ASSERT_TRUE(slow.Run(in, out_).ok);
    EXPECT_EQ(engine_.clock().frameCount(), 2);
    EXPECT_NEAR(engine_.clock().realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(engine_.clock().time(), 2.0 / 3.0, 1e-5);
}

TEST_F(ScriptRunnerTest, WaitsAndFramesStopAtADayOfSimulatedTime) {
    struct Case {
        const char* line;
        int frames;  // -1: refused
    };
    // At a hundred seconds a frame a day is 864 frames.
    ScriptRunner slow(engine_, host_, 0.01);
    // The pairs sit on either side of the limit: 86400 seconds is exactly 864 frames, and one
    // second more would need an 865th. The huge values must be refused too, though 1e300 seconds
    // has no frame count that fits an int.
    const Case cases[] = {
        {"wait 86400", 864}, {"frames 864", 864}, {"wait 86401", -1},
        {"frames 865", -1},  {"wait 1e300", -1},  {"frames 2147483647", -1},
    };
    for (const Case& c : cases) {
        const int before = engine_.clock().frameCount();
        std::istringstream in(std::string(c.line) + "\n");
        const ScriptRunner::Result result = slow.Run(in, out_);
        EXPECT_EQ(result.ok, c.frames >= 0) << c.line;
        if (!result.ok) {
            EXPECT_THAT(result.message, HasSubstr("more than a day of simulated time")) << c.line;
        }
        // `max` turns the -1 of a refused case into 0: a refusal runs no frames at all, not the
        // frames up to the limit.
        EXPECT_EQ(engine_.clock().frameCount() - before, std::max(c.frames, 0)) << c.line;
    }
}

TEST_F(ScriptRunnerTest, ALineLongerThanTheLimitStopsTheScript) {
    // A comment fills the line up to the limit; one byte more is refused before it runs.
    const auto lineOf = [](std::size_t bytes) {
        std::string line = "frames 1 #";
        line.resize(bytes, 'x');
        return line;
    };
    ASSERT_TRUE(Run(lineOf(ScriptRunner::kMaxLineBytes) + "\n").ok);
    EXPECT_EQ(engine_.clock().frameCount(), 1);
    const ScriptRunner::Result result =
        Run("frames 1\n" + lineOf(ScriptRunner::kMaxLineBytes + 1) + "\nframes 1\n");
    // The first line has already run when the second is refused, and the third is not reached: one
    // frame from before plus one makes 2.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.message, "script line 2: longer than 65536 bytes");
    EXPECT_EQ(engine_.clock().frameCount(), 2);
    // Adds 1 and 2 frames to the 2 so far, giving 5. The carriage return and the empty line
    // between them change nothing.
    ASSERT_TRUE(Run("frames 1\r\n\nframes 2").ok) << "a last line without a break still runs";
    EXPECT_EQ(engine_.clock().frameCount(), 5);
}

// Counts the live instances, so that a screen's objects can be seen to be freed.
class Counted : public platform::Component {
public:
    explicit Counted(int& live) : live_(live) { ++live_; }
    ~Counted() override { --live_; }

private:
    // Refers to the caller's counter, which has to outlive every instance because the destructor
    // writes to it.
    int& live_;
};

TEST_F(ScriptRunnerTest, LoadsInARowWithNoFrameLeaveNoScreenBehind) {
    int live = 0;
    engine_.screens().Register("Heavy", 2, [&live](Engine& engine) {
        platform::Object& root = engine.CreateObject("HeavyRoot");
        for (int i = 0; i < 100; ++i) {
            root.CreateChild("Part").AddComponent<Counted>(live);
        }
    });
    std::string script;
    for (int i = 0; i < 50; ++i) {
        script += "load Heavy\n";
    }
    ASSERT_TRUE(Run(script).ok);
    // Fifty loads make 5000 parts in all. As no frame runs in between, the old screen has to be
    // freed by the load itself and not at the end of a frame.
    EXPECT_EQ(live, 100) << "only the last screen's parts are alive";
    EXPECT_EQ(engine_.clock().frameCount(), 0);
    // The engine outlives the local `live`, so this load also frees the last parts while their
    // counter still exists.
    ASSERT_TRUE(Run("load Other\n").ok);
    EXPECT_EQ(live, 0);
}

TEST_F(ScriptRunnerTest, BackKeyCountsForOneFrame) {
    ASSERT_TRUE(Run("frames 1\nkey back\n").ok);
    // `key back` runs a frame of its own, which makes the count 2 and gives the Probe one update
    // in which to see the key.
    EXPECT_EQ(engine_.clock().frameCount(), 2);
    EXPECT_EQ(probe().backKeyFrames, 1);
    ASSERT_TRUE(Run("frames 3\n").ok);
    EXPECT_EQ(probe().backKeyFrames, 1);
}

TEST_F(ScriptRunnerTest, AppPauseAndResumeReachComponentsWithoutAFrame) {
    ASSERT_TRUE(Run("frames 1\napp pause\napp resume\n").ok);
    // Both calls arrive in script order although no update runs between them, so a pause does not
    // wait for the next frame.
    EXPECT_THAT(probe().pauses, ElementsAre(true, false));
    EXPECT_EQ(engine_.clock().frameCount(), 1);
}

TEST_F(ScriptRunnerTest, SetChangesDeviceState) {
    ASSERT_TRUE(Run("set network off\nset lang RU\n").ok);
    EXPECT_FALSE(engine_.device().networkReachable());
    // The language code is stored in lower case, whatever the script wrote.
    EXPECT_EQ(engine_.device().language(), "ru");
    ASSERT_TRUE(Run("set network on\n").ok);
    EXPECT_TRUE(engine_.device().networkReachable());
}

TEST_F(ScriptRunnerTest, LoadReplacesTheScreen) {
    ASSERT_TRUE(Run("load Other\n").ok);
    EXPECT_EQ(engine_.screens().currentName(), "Other");
    // The search includes inactive objects, so an old root that was merely hidden would be found
    // and fail this.
    EXPECT_EQ(engine_.FindIncludingInactive("Root"), nullptr);
    EXPECT_NE(engine_.Find("Canvas"), nullptr);
}

TEST_F(ScriptRunnerTest, InspectDescribesAnObjectAndWhatItsComponentsShow) {
    ASSERT_TRUE(Run("call Probe.SetLabel Play\ninspect Root\ninspect Hidden\n").ok);
    const auto replies = Replies();
    ASSERT_EQ(replies.size(), 3u);
    // Compared as a whole, so an extra field would fail as well. The label comes from the Probe's
    // `Inspect`, the others from the object.
    EXPECT_EQ(nlohmann::json::parse(replies[1]), (nlohmann::json{{"name", "Root"},
                                                                 {"tag", "Untagged"},
                                                                 {"activeSelf", true},
                                                                 {"activeInHierarchy", true},
                                                                 {"components", {"Probe"}},
                                                                 {"label", "Play"}}));
    const nlohmann::json hidden = nlohmann::json::parse(replies[2]);
    EXPECT_EQ(hidden["activeSelf"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    // An explicit empty array is needed, because an empty `nlohmann::json{}` is null and would not
    // be equal.
    EXPECT_EQ(hidden["components"], nlohmann::json::array());
}

TEST_F(ScriptRunnerTest, AddedCommandReplacesTheStandIn) {
    std::vector<std::string> pressed;
    // Adding a command under a name already in use replaces the one that refused `press`. The
    // arguments leave out the command's name, so "press Play" arrives with a size of 1.
    runner_.AddCommand(
        "press",
        [&pressed](ScriptRunner& runner, const ScriptRunner::Args& args) -> ScriptRunner::Error {
            if (args.size() != 1) {
                return "usage: press NAME";
            }
            pressed.emplace_back(args[0]);
            runner.RunFrames(1);
            // A command that replies for itself gets no "ok" after it, as the single expected
            // reply shows.
            runner.Reply("pressed " + std::string(args[0]));
            return std::nullopt;
        });
    ASSERT_TRUE(Run("press Play\n").ok);
    EXPECT_THAT(pressed, ElementsAre("Play"));
    EXPECT_THAT(Replies(), ElementsAre("pressed Play"));
    EXPECT_EQ(engine_.clock().frameCount(), 1);
    const auto result = Run("press\n");
    // The handler returns the bare reason and the runner puts the script line in front.
    EXPECT_EQ(result.message, "script line 1: usage: press NAME");
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunWithoutAnError) {
    // The command after the quit is skipped, yet the result is still ok: quitting is a normal end,
    // unlike a failed command.
    auto result = Run("call Probe.Quit\nset var Level 5\n");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(level_, 0);
}

TEST_F(ScriptRunnerTest, QuitDuringFramesStopsThem) {
    probe().quitAtFrame = 3;
    EXPECT_TRUE(Run("frames 10\nset var Level 5\n").ok);
    // Three of the ten frames run, so the quit is noticed between frames and not after the whole
    // command.
    EXPECT_EQ(engine_.clock().frameCount(), 3);
    EXPECT_EQ(level_, 0);
}

// One command at a time, as the page's JavaScript hands them in: the same commands and replies
// as in a script, a failure's reason without a line number, and the runner usable after it.
TEST_F(ScriptRunnerTest, OneCommandAtATimeRepliesAsInAScript) {
    struct Case {
        const char* line;
        std::vector<std::string> replies;
        const char* reason;  // nullptr: carried out
    };
    const Case cases[] = {
        {"frames 2", {"ok"}, nullptr},
        {"  set var Level 4   # a comment  ", {"ok"}, nullptr},
        {"set var Level 4\r\n", {"ok"}, nullptr},
        {"# only a comment", {}, nullptr},
        {"", {}, nullptr},
        {"jump 3", {}, "unknown command 'jump'"},
        {"frames", {}, "usage: frames N (N a whole number, 0 or more)"},
        {"frames 1\nframes 1", {}, "one command at a time: the text holds a line break"},
        {"frames 1\rframes 1", {}, "one command at a time: the text holds a line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        out_.str("");
        // The cases share one engine. Only the first runs frames, two of them, which is the total
        // checked after the loop.
        const ScriptRunner::Error error = runner_.RunCommand(c.line, out_);
        EXPECT_EQ(Replies(), c.replies);
        if (c.reason == nullptr) {
            // The streamed part is evaluated only when the check fails, which means there is an
            // error to dereference.
            EXPECT_FALSE(error) << *error;
        } else {
            // If the command wrongly succeeds, "carried out" appears in the failure output in
            // place of a missing reason.
            EXPECT_EQ(error.value_or("carried out"), c.reason);
        }
    }
    EXPECT_EQ(engine_.clock().frameCount(), 2) << "a refused text ran none of its commands";
    EXPECT_EQ(level_, 4);

    out_.str("");
    ASSERT_FALSE(runner_.RunCommand("dump", out_));
    EXPECT_EQ(LastReplyJson()["vars"]["Level"], 4);

    std::string tooLong = "frames 1 #";
    tooLong.resize(ScriptRunner::kMaxLineBytes + 1, 'x');
    // The same limit as for a script line, again without a line number in the reason.
    EXPECT_EQ(runner_.RunCommand(tooLong, out_).value_or(""), "longer than 65536 bytes");

    ASSERT_FALSE(runner_.RunCommand("call Probe.Quit", out_));
    // A script ends quietly at a quit, but a caller handing in single commands is told why nothing
    // more runs.
    EXPECT_EQ(runner_.RunCommand("frames 1", out_).value_or(""), "the game has quit");
    EXPECT_EQ(engine_.clock().frameCount(), 2);
}

// Gives the tests a short call that takes a braced list. On failure the result is empty and
// `error` holds the reason.
std::optional<LaunchOptions> Parse(std::vector<std::string> args, std::string& error) {
    return CommandLine::Parse(args, error);
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    std::string error;
    const auto options = Parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->dataDir);
    EXPECT_FALSE(options->language);
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->fps, 60.0);
    EXPECT_TRUE(options->settings.empty());
    EXPECT_FALSE(options->screen);
    EXPECT_FALSE(options->script);
    EXPECT_FALSE(options->autoplay);
    EXPECT_FALSE(options->help);
}

TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    std::string error;
    const auto options =
        Parse({"--headless", "--data-dir", "/tmp/gh", "--lang=ru", "--seed", "4294967295",
               "--fps=30", "--set", "network=off", "--set=a=b=c", "--screen", "Game", "--script",
               "-", "--autoplay", "--levels", "0-11", "--help", "--version"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->dataDir, std::filesystem::path("/tmp/gh"));
    EXPECT_EQ(options->language, "ru");
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_EQ(options->fps, 30.0);
    ASSERT_EQ(options->settings.size(), 2u);
    EXPECT_EQ(options->settings[0].key, "network");
    EXPECT_EQ(options->settings[0].value, "off");
    EXPECT_EQ(options->settings[1].key, "a");
    EXPECT_EQ(options->settings[1].value, "b=c");
    EXPECT_EQ(options->screen, "Game");
    EXPECT_EQ(options->script, "-");
    EXPECT_TRUE(options->autoplay);
    ASSERT_TRUE(options->levels);
    EXPECT_EQ(options->levels->first, 0);
    EXPECT_EQ(options->levels->last, 11);
    EXPECT_TRUE(options->help);
    EXPECT_TRUE(options->version);
}

TEST(CommandLineTest, RejectsBadFlagsAndValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several rows lie just past a limit: 1001 for the frame rate, 4294967296 for the seed, and a
    // level range that runs backwards. "nan" is refused although number parsers commonly read it.
    // For `network=maybe` the error has to name the key.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-h"}, "-h"},
        {{"stray"}, "stray"},
        {{"--fps"}, "--fps"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "fast"}, "--fps"},
        {{"--fps", "nan"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--lang", "english"}, "--lang"},
        {{"--lang", "e1"}, "--lang"},
        {{"--set", "novalue"}, "--set"},
        {{"--set", "=x"}, "--set"},
        {{"--set", "network=maybe"}, "network"},
        {{"--levels", "3"}, "--levels"},
        {{"--levels", "5-2"}, "--levels"},
        {{"--headless=yes"}, "--headless"},
        {{"--data-dir="}, "--data-dir"},
        {{"--screen", ""}, "--screen"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A fresh `error` for each case means that the text checked next comes from this parse.
        EXPECT_FALSE(Parse(c.args, error)) << c.args.front();
        EXPECT_THAT(error, HasSubstr(c.named)) << c.args.front();
    }
}

}  // namespace

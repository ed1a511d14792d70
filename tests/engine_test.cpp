// The runtime core: lifecycle steps, lookup, routines, delayed calls, time and screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::Object;

// Exercises the engine from outside: small components write each step they receive into a journal,
// and the tests compare that journal with the expected order. Recorder covers the lifecycle and
// calls by name, Stepper the order within a frame, and routines report through references handed
// to them. Time moves when a test runs a frame, here a sixtieth of a second, so waits can be
// checked by frame count. The journal is written even while an engine is torn down, so with
// Recorder it has to be declared before the engine.
constexpr double kFrame = 1.0 / 60.0;

// Records every step it receives, in order, into a shared journal.
class Recorder : public platform::Component {
public:
    // Keeps a reference to the journal, not a copy, so several recorders can share one list and
    // their relative order shows.
    explicit Recorder(std::vector<std::string>& journal, std::string label = "r")
        : journal_(journal), label_(std::move(label)) {}

    void Ping() { journal_.push_back(label_ + ".Ping"); }
    void Count(int n) { journal_.push_back(label_ + ".Count" + std::to_string(n)); }

    const platform::HandlerTable& Handlers() const override {
        // One table serves all recorders, because it is static and its entries name member
        // functions, not objects. Calls by name, such as Invoke and the table's own Call, find
        // their target here.
        static const platform::HandlerTable table("Recorder",
                                                  {platform::Handler("Ping", &Recorder::Ping),
                                                   platform::Handler("Count", &Recorder::Count)});
        return table;
    }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(label_ + (paused ? ".Pause" : ".Resume"));
    }

protected:
    void Awake() override { journal_.push_back(label_ + ".Awake"); }
    void OnEnable() override { journal_.push_back(label_ + ".OnEnable"); }
    void Start() override { journal_.push_back(label_ + ".Start"); }
    void Update() override { journal_.push_back(label_ + ".Update"); }
    void LateUpdate() override { journal_.push_back(label_ + ".LateUpdate"); }
    void OnDisable() override { journal_.push_back(label_ + ".OnDisable"); }
    // Runs during the engine's teardown too, so the journal must still exist then.
    void OnDestroy() override { journal_.push_back(label_ + ".OnDestroy"); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, whose teardown still records
    Engine engine{QuietOptions()};

    void Frames(int count) { RunFrames(engine, count, kFrame); }
};

TEST_F(EngineTest, StepsRunInFrameOrder) {
    Object& object = engine.CreateObject("A");
    object.AddComponent<Recorder>(journal);
    // On an active object both steps run inside AddComponent. Start waits for the first frame and
    // runs once, ahead of the first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectWakesAtFirstActivation) {
    Object& object = engine.CreateObject("A");
    object.SetActive(false);
    // Added while the object is inactive, so not even Awake runs, and the frame that follows
    // leaves the journal empty.
    object.AddComponent<Recorder>(journal);
    Frames(1);
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(EngineTest, DeactivationDisablesChildrenAndStopsRoutines) {
    Object& parent = engine.CreateObject("Parent");
    Object& child = parent.CreateChild("Child");
    auto& recorder = child.AddComponent<Recorder>(journal, "c");
    int resumed = 0;
    // The routine takes the counter as a parameter and captures nothing. A coroutine keeps its
    // parameters, but the lambda object is gone at the end of this statement, so captures would be
    // left dangling.
    recorder.StartCoroutine([](int& counter) -> platform::Routine {
        for (;;) {
            co_await platform::WaitForFrame();
            ++counter;
        }
    }(resumed));
    Frames(2);
    // Starting the routine ran it as far as its first wait, and each frame then resumed it once.
    EXPECT_EQ(resumed, 2);
    journal.clear();
    parent.SetActive(false);
    // The child is told although its parent was switched off, and it gets no other step.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(3);
    EXPECT_EQ(resumed, 2);
    // The routine was removed, not paused: none is left to resume.
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

// Wakes up by destroying a sibling, as a creation step that tidies its screen may.
class SiblingRemover : public platform::Component {
public:
    explicit SiblingRemover(std::string sibling) : sibling_(std::move(sibling)) {}

protected:
    void Awake() override {
        // The object must have a parent, since the sibling is searched for among the parent's
        // children. If there is no such sibling, nothing happens.
        if (Object* sibling = gameObject().parent()->FindChild(sibling_)) {
            engine().DestroyImmediate(*sibling);
        }
    }

private:
    std::string sibling_;
};

TEST_F(EngineTest, ActivationReachesEveryChildWhenOneRemovesASibling) {
    Object& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    // Children wake in the order they were created. Gone has already woken when Remover destroys
    // it, which shortens the list of children during the walk; After must still be reached, and
    // once only.
    parent.CreateChild("Gone").AddComponent<Recorder>(journal, "gone");
    parent.CreateChild("Remover").AddComponent<SiblingRemover>("Gone");
    parent.CreateChild("After").AddComponent<Recorder>(journal, "after");
    parent.SetActive(true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"gone.Awake", "gone.OnEnable", "gone.OnDisable",
                                        "gone.OnDestroy", "after.Awake", "after.OnEnable"}));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Object& object = engine.CreateObject("A");
    object.AddComponent<Recorder>(journal);
    Frames(1);
    journal.clear();
    // Only marks the object. It can still be found, and takes part in one more full frame before
    // OnDisable and OnDestroy.
    engine.Destroy(object);
    EXPECT_NE(engine.Find("A"), nullptr);
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(EngineTest, DestroyImmediateActsAtOnce) {
    Object& object = engine.CreateObject("A");
    object.AddComponent<Recorder>(journal);
    journal.clear();
    engine.DestroyImmediate(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    // Runs the passes once with the freed component no longer there.
    Frames(1);
}

TEST_F(EngineTest, LookupByTypeNameAndTag) {
    Object& a = engine.CreateObject("A");
    Object& hidden = a.CreateChild("Hidden");
    hidden.SetTag("Enemy");
    // Inactive objects are skipped by the lookups below unless the call asks for them, as
    // FindIncludingInactive and the true argument do.
    hidden.SetActive(false);
    auto& hiddenRecorder = hidden.AddComponent<Recorder>(journal, "h");
    Object& b = engine.CreateObject("B");
    b.SetTag("Enemy");
    auto& visible = b.AddComponent<Recorder>(journal, "v");

    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &visible);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.Find("Hidden"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("Hidden"), &hidden);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Enemy"), std::vector<Object*>{&b});
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &hiddenRecorder);
    // The search upward begins at the object itself and, unlike the search downward, finds a
    // component on an inactive object without being asked to.
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(), &hiddenRecorder);
    // Looking among an object's own children also finds inactive ones.
    EXPECT_EQ(a.FindChild("Hidden"), &hidden);
}

TEST_F(EngineTest, ApplicationPauseReachesActiveComponents) {
    engine.CreateObject("A").AddComponent<Recorder>(journal, "a");
    Object& off = engine.CreateObject("Off");
    off.SetActive(false);
    off.AddComponent<Recorder>(journal, "off");
    // Drops the waking steps of the active recorder, so only the pause messages are compared.
    journal.clear();
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST_F(EngineTest, PersistentObjectsSurviveScreenChanges) {
    // A screen is a name, an index and a function that builds its objects. It can be loaded by
    // either key, as the two loads below do.
    engine.screens().Register("One", 0, [](Engine& e) { e.CreateObject("OneRoot"); });
    engine.screens().Register("Two", 1, [](Engine& e) { e.CreateObject("TwoRoot"); });
    ASSERT_TRUE(engine.LoadScreen(0));
    Object& keeper = engine.CreateObject("Keeper");
    // Without this the keeper would go with the first screen, as OneRoot does.
    keeper.SetPersistent();
    ASSERT_TRUE(engine.LoadScreen("Two"));
    EXPECT_EQ(engine.Find("OneRoot"), nullptr);
    EXPECT_NE(engine.Find("TwoRoot"), nullptr);
    EXPECT_EQ(engine.Find("Keeper"), &keeper);
    EXPECT_EQ(engine.screens().currentName(), "Two");
    // An unknown name is reported by the return value.
    EXPECT_FALSE(engine.LoadScreen("Nowhere"));
}

TEST_F(EngineTest, ScreenObjectsWakeAfterTheWholeScreenIsBuilt) {
    // The builder captures a copy of this pointer, so it reaches the fixture's journal without
    // capturing the fixture.
    std::vector<std::string>* log = &journal;
    engine.screens().Register("S", 0, [log](Engine& e) {
        e.CreateObject("First").AddComponent<Recorder>(*log, "first");
        log->push_back("built first");
        e.CreateObject("Second").AddComponent<Recorder>(*log, "second");
    });
    engine.LoadScreen("S");
    // Inside a screen's builder, waking is held back: "built first" comes before any Awake, unlike
    // AddComponent elsewhere, which wakes at once. A component can therefore look up any object of
    // its screen when it wakes.
    EXPECT_EQ(journal, (std::vector<std::string>{"built first", "first.Awake", "first.OnEnable",
                                                 "second.Awake", "second.OnEnable"}));
}

TEST_F(EngineTest, AsyncLoadFinishesAtTheEndOfTheFrameAndTellsListeners) {
    engine.screens().Register("A", 0, [](Engine& e) { e.CreateObject("InA"); });
    engine.screens().Register("B", 1, [](Engine& e) { e.CreateObject("InB"); });
    engine.LoadScreen("A");
    std::vector<std::string> loaded;
    // Added after screen A has loaded, so B is the one load it hears of.
    engine.screens().AddLoadedListener([&](const std::string& name) { loaded.push_back(name); });
    // The returned handle can be polled. Until the frame ends it reports not done and the old
    // screen's objects stay in place.
    const auto load = engine.screens().LoadAsync("B");
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(engine.Find("InA"), nullptr);
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.Find("InA"), nullptr);
    EXPECT_NE(engine.Find("InB"), nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

TEST_F(EngineTest, ALaterLoadReplacesOneStillPending) {
    std::vector<std::string> built;
    for (const char* name : {"A", "B", "C", "D"}) {
        engine.screens().Register(name, static_cast<int>(built.size()),
                                  [&built, name](Engine&) { built.push_back(name); });
    }
    engine.LoadScreen("A");
    // Forgets the load of A, so the list shows just what the asynchronous loads build.
    built.clear();
    // Two asynchronous loads in one frame: only the last screen is built, both handles finish.
    const auto first = engine.screens().LoadAsync("B");
    const auto second = engine.screens().LoadAsync("C");
    Frames(1);
    EXPECT_EQ(built, std::vector<std::string>{"C"});
    // The replaced request is finished as well, though its screen was never built; anyone waiting
    // on the handle would otherwise wait for good.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    // A direct load is later than one pending: the frame's end does not undo it.
    built.clear();
    const auto overtaken = engine.screens().LoadAsync("B");
    engine.LoadScreen("D");
    // Finished by the direct load itself, before any frame has run.
    EXPECT_TRUE(overtaken->isDone());
    Frames(1);
    EXPECT_EQ(built, std::vector<std::string>{"D"});
    EXPECT_EQ(engine.screens().currentName(), "D");
}

TEST_F(EngineTest, ALoadAskedForWhileAScreenIsBuiltWaitsForTheNextFrame) {
    std::vector<std::string> built;
    engine.screens().Register("Splash", 0, [&built](Engine& e) {
        built.push_back("Splash");
        // Asked for while the load of Splash is being carried out at the end of a frame. It is
        // kept for the next frame, so Splash gets to be shown and the two loads do not nest.
        e.screens().LoadAsync("Menu");
    });
    engine.screens().Register("Menu", 1, [&built](Engine&) { built.push_back("Menu"); });
    engine.screens().LoadAsync("Splash");
    Frames(1);
    EXPECT_EQ(built, std::vector<std::string>{"Splash"});
    Frames(1);
    EXPECT_EQ(built, (std::vector<std::string>{"Splash", "Menu"}));
}

TEST_F(EngineTest, TemplatesGiveFreshTreesAndKeepTheirActiveFlag) {
    // The build function runs anew for each Instantiate, so copies share no objects. What it
    // captures has to stay valid for as long as the template is used.
    platform::Template tmpl{"Enemy", [this](Object& root) {
                                root.CreateChild("Body");
                                root.AddComponent<Recorder>(journal, "e");
                            }};
    engine.templates().Register("Prefabs/Enemy", tmpl);
    const platform::Template* loaded = engine.templates().Load("Prefabs/Enemy");
    ASSERT_NE(loaded, nullptr);
    Object& first = engine.Instantiate(*loaded);
    // The second argument makes the copy a child of the first one.
    Object& second = engine.Instantiate(*loaded, &first);
    EXPECT_NE(&first, &second);
    EXPECT_NE(second.FindChild("Body"), nullptr);
    EXPECT_EQ(second.parent(), &first);

    // Only the flag differs. The copy is built in full, but its recorder does not wake, so the
    // journal stays empty.
    platform::Template inactive = tmpl;
    inactive.active = false;
    journal.clear();
    Object& copy = engine.Instantiate(inactive);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal.empty());
    // A path nobody registered gives null, which a caller has to check before use.
    EXPECT_EQ(engine.templates().Load("Prefabs/Missing"), nullptr);
}

// A copy made while a screen plays is announced once it is live (the host readies its pictures);
// copies a screen's builder makes come with the screen and are not.
TEST_F(EngineTest, CopiesMadeDuringPlayAreAnnounced) {
    const platform::Template prompt{"Prompt", [](Object& root) { root.CreateChild("Button"); }};
    std::vector<std::string> announced;
    const platform::ConnectionId listener = engine.instantiated().Connect([&](Object& copy) {
        EXPECT_TRUE(copy.live());
        EXPECT_NE(copy.FindChild("Button"), nullptr);
        announced.push_back(copy.name());
    });
    engine.screens().Register("WithPrompt", 0,
                              [&prompt](Engine& e) { e.Instantiate(prompt).SetName("Built"); });
    ASSERT_TRUE(engine.LoadScreen("WithPrompt"));
    Frames(1);
    EXPECT_TRUE(announced.empty());
    engine.Instantiate(prompt);
    EXPECT_EQ(announced, std::vector<std::string>{"Prompt"});
    engine.instantiated().Disconnect(listener);
}

// ---- the per-frame passes -------------------------------------------------------------------

// Journals its per-frame steps ("A.U", "A.L") and runs a one-shot action inside one of them.
class Stepper : public platform::Component {
public:
    Stepper(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    std::function<void()> duringUpdate;
    std::function<void()> duringLateUpdate;

protected:
    void Update() override {
        journal_.push_back(label_ + ".U");
        RunOnce(duringUpdate);
    }
    void LateUpdate() override {
        journal_.push_back(label_ + ".L");
        RunOnce(duringLateUpdate);
    }

private:
    // Runs the action at most once, and does nothing when none is set.
    static void RunOnce(std::function<void()>& action) {
        if (action) {
            // Moved into a local first, so the function being run does not live in the stepper any
            // more. The action may then set a new one, or even destroy its own component.
            const std::function<void()> run = std::move(action);
            // A moved-from std::function may still hold something, so it is emptied explicitly;
            // otherwise the action could run again next frame.
            action = nullptr;
            run();
        }
    }

    std::vector<std::string>& journal_;
    std::string label_;
};

// Has Update and nothing else, as LateUpdateOnly has just the later step. Together they show that
// each pass finds the classes that override its step.
class UpdateOnly : public platform::Component {
public:
    explicit UpdateOnly(int& updates) : updates_(updates) {}

protected:
    void Update() override { ++updates_; }

private:
    int& updates_;
};

class LateUpdateOnly : public platform::Component {
public:
    explicit LateUpdateOnly(int& lateUpdates) : lateUpdates_(lateUpdates) {}

protected:
    void LateUpdate() override { ++lateUpdates_; }

private:
    int& lateUpdates_;
};

std::string Joined(const std::vector<std::string>& steps) {
    std::string out;
    for (const std::string& step : steps) {
        // The separator depends on the text so far, so there is none at the front, and an empty
        // list gives an empty text.
        out += (out.empty() ? "" : " ") + step;
    }
    return out;
}

// Three started steppers A, B, C, created in that order, each on its own root object.
class PassTest : public EngineTest {
protected:
    Stepper& Make(const char* label) {
        return engine.CreateObject(label).AddComponent<Stepper>(journal, label);
    }
    // Clears the journal first, so the result holds the steps of this one frame, such as "A.U B.U
    // C.U A.L B.L C.L".
    std::string Frame() {
        journal.clear();
        Frames(1);
        return Joined(journal);
    }

    // Members are initialised in the order they are declared, after the base class has built the
    // engine. That order fixes the creation order A, B, C, which is the order the passes follow.
    Stepper& a = Make("A");
    Stepper& b = Make("B");
    Stepper& c = Make("C");
};

TEST(PassChangeTest, ChangesDuringAPassReachItsLaterMembersAtOnce) {
    // What happens to B while A or C is being stepped.
    enum class Change {
        Disable,
        Enable,
        DestroyNow,
        Deactivate,
        Activate,
        MoveUnderInactive,
        MoveOutOfInactive,
        DisableThenEnable
    };
    enum class Pass { Update, LateUpdate };
    struct Case {
        const char* name;
        Pass pass;
        char actor;  // 'A' steps before B, 'C' after it
        Change change;
        const char* frame;  // the steps of the frame in which B changes
        // Whether B is stepped in the frame after the change, when things have settled.
        bool bTakesPartAfter;
    };
    // A change counts from where the pass stands. When C enables B in Update, B's turn there is
    // over, but LateUpdate is still to come, giving "A.U C.U A.L B.L C.L". When C does so in
    // LateUpdate, B misses both and joins in the next frame. When A does it in Update, B still
    // gets both.
    const Case cases[] = {
        {"A disables B in Update", Pass::Update, 'A', Change::Disable, "A.U C.U A.L C.L", false},
        {"C disables B in Update", Pass::Update, 'C', Change::Disable, "A.U B.U C.U A.L C.L",
         false},
        {"A enables B in Update", Pass::Update, 'A', Change::Enable, "A.U B.U C.U A.L B.L C.L",
         true},
        {"C enables B in Update", Pass::Update, 'C', Change::Enable, "A.U C.U A.L B.L C.L", true},
        {"A enables B in LateUpdate", Pass::LateUpdate, 'A', Change::Enable, "A.U C.U A.L B.L C.L",
         true},
        {"C enables B in LateUpdate", Pass::LateUpdate, 'C', Change::Enable, "A.U C.U A.L C.L",
         true},
        {"A disables B in LateUpdate", Pass::LateUpdate, 'A', Change::Disable,
         "A.U B.U C.U A.L C.L", false},
        {"A destroys B in Update", Pass::Update, 'A', Change::DestroyNow, "A.U C.U A.L C.L", false},
        {"C destroys B in Update", Pass::Update, 'C', Change::DestroyNow, "A.U B.U C.U A.L C.L",
         false},
        {"A deactivates B in Update", Pass::Update, 'A', Change::Deactivate, "A.U C.U A.L C.L",
         false},
        {"A activates B in Update", Pass::Update, 'A', Change::Activate, "A.U B.U C.U A.L B.L C.L",
         true},
        {"C activates B in LateUpdate", Pass::LateUpdate, 'C', Change::Activate, "A.U C.U A.L C.L",
         true},
        {"A moves B under an inactive object", Pass::Update, 'A', Change::MoveUnderInactive,
         "A.U C.U A.L C.L", false},
        {"A moves B out of an inactive object", Pass::Update, 'A', Change::MoveOutOfInactive,
         "A.U B.U C.U A.L B.L C.L", true},
        {"A disables and enables B in Update", Pass::Update, 'A', Change::DisableThenEnable,
         "A.U B.U C.U A.L B.L C.L", true},
        {"C disables and enables B in Update", Pass::Update, 'C', Change::DisableThenEnable,
         "A.U B.U C.U A.L B.L C.L", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new engine for each case, so no change carries over into the next.
        Engine fresh(QuietOptions());
        // Destroyed before the engine is, which works because Stepper, unlike Recorder, writes
        // nothing at teardown.
        std::vector<std::string> steps;
        auto make = [&](const char* label) -> Stepper& {
            return fresh.CreateObject(label).AddComponent<Stepper>(steps, label);
        };
        Stepper& first = make("A");
        Stepper& second = make("B");
        Stepper& third = make("C");
        // Serves the two moves: an object under an inactive parent is inactive in the hierarchy,
        // though its own flag stays on.
        Object& inactive = fresh.CreateObject("InactiveHolder");
        inactive.SetActive(false);
        // Gets the start steps out of the way, so the frame under test shows nothing but the
        // change.
        fresh.Frame(kFrame);
        // Changes that bring B back need it out of the passes first. The others start with B
        // taking part.
        switch (test.change) {
            case Change::Enable:
                second.SetEnabled(false);
                break;
            case Change::Activate:
                second.gameObject().SetActive(false);
                break;
            case Change::MoveOutOfInactive:
                second.gameObject().SetParent(&inactive);
                break;
            default:
                break;
        }
        // Captures by reference, which holds because the action is used up within this turn of the
        // loop.
        std::function<void()> change = [&] {
            Object& target = second.gameObject();
            switch (test.change) {
                case Change::Disable:
                    second.SetEnabled(false);
                    break;
                case Change::Enable:
                    second.SetEnabled(true);
                    break;
                case Change::DestroyNow:
                    fresh.DestroyImmediate(target);
                    break;
                case Change::Deactivate:
                    target.SetActive(false);
                    break;
                case Change::Activate:
                    target.SetActive(true);
                    break;
                case Change::MoveUnderInactive:
                    target.SetParent(&inactive);
                    break;
                case Change::MoveOutOfInactive:
                    target.SetParent(nullptr);
                    break;
                case Change::DisableThenEnable:
                    // Going out and coming back within one action must leave B in its place,
                    // stepped neither twice nor not at all.
                    second.SetEnabled(false);
                    second.SetEnabled(true);
                    break;
            }
        };
        // The actor's place relative to B decides whether B's turn in the running pass is still
        // ahead.
        Stepper& actor = test.actor == 'A' ? first : third;
        (test.pass == Pass::Update ? actor.duringUpdate : actor.duringLateUpdate) = change;
        steps.clear();
        fresh.Frame(kFrame);
        EXPECT_EQ(Joined(steps), test.frame);
        steps.clear();
        // The action has been spent, so a second frame shows the lasting effect.
        fresh.Frame(kFrame);
        EXPECT_EQ(Joined(steps),
                  test.bTakesPartAfter ? "A.U B.U C.U A.L B.L C.L" : "A.U C.U A.L C.L");
    }
}

TEST_F(PassTest, AComponentBackInAPassKeepsItsCreationPlace) {
    Frame();
    // One leaves by its own switch and the other through its object; both have to find their old
    // place again.
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    EXPECT_EQ(Frame(), "C.U C.L");
    // B comes back before A, yet A is stepped first: the order follows creation, not the time of
    // return.
    b.gameObject().SetActive(true);
    a.SetEnabled(true);
    EXPECT_EQ(Frame(), "A.U B.U C.U A.L B.L C.L");
}

TEST_F(PassTest, AnEarlierComponentEnabledMidPassLeavesTheRestSteppedOnce) {
    Frame();
    a.SetEnabled(false);
    b.SetEnabled(false);
    Frame();
    // Each joins ahead of the member being stepped.
    c.duringUpdate = [this] { a.SetEnabled(true); };
    c.duringLateUpdate = [this] { b.SetEnabled(true); };
    // A joins Update after its turn, so it is first stepped in LateUpdate; B joins LateUpdate
    // after its turn and waits a frame. Both are inserted ahead of C while C is being stepped. A
    // pass that went on by plain position would then meet C a second time.
    EXPECT_EQ(Frame(), "C.U A.L C.L");
    EXPECT_EQ(Frame(), "A.U B.U C.U A.L B.L C.L");
}

TEST_F(PassTest, ALateComponentJoinsOnceStartedAndLeavesWhenDisabledOrDestroyed) {
    Frame();
    // Made between frames, so its start step is still to come when it is switched off and on. It
    // must be started and stepped once, after C.
    Stepper& late = Make("D");
    late.SetEnabled(false);
    late.SetEnabled(true);  // pending start twice over
    EXPECT_EQ(Frame(), "A.U B.U C.U D.U A.L B.L C.L D.L");
    late.SetEnabled(false);
    EXPECT_EQ(Frame(), "A.U B.U C.U A.L B.L C.L");
    // Destroys the component alone, not its object. It had already left the passes, so the frame
    // looks the same as before.
    engine.Destroy(late);
    EXPECT_EQ(Frame(), "A.U B.U C.U A.L B.L C.L");
}

TEST_F(PassTest, EachPassReachesTheClassesThatHaveItsStep) {
    int updates = 0;
    int lateUpdates = 0;
    Object& both = engine.CreateObject("Both");
    both.AddComponent<UpdateOnly>(updates);
    both.AddComponent<LateUpdateOnly>(lateUpdates);
    Frames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(lateUpdates, 3);
    // The frame run while the object is inactive adds nothing, so the totals are 3 + 2 = 5.
    both.SetActive(false);
    Frames(1);
    both.SetActive(true);
    Frames(2);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(lateUpdates, 5);
}

// ---- routines and time ---------------------------------------------------------------------

// Something drawn apart from the component's own base, as the world's and the UI's are.
class Tinted {
public:
    virtual ~Tinted() = default;
    float tint = 0.0f;
};
class TintedPart : public platform::Component, public Tinted {
public:
    explicit TintedPart(int id) : id(id) {}
    int id;
};
class Plain : public platform::Component {};
class RoutineHostProbe : public platform::Component {};

TEST_F(EngineTest, TypeLookupsFollowComponentsAddedAndDestroyedAfterAFirstAsk) {
    Object& o = engine.CreateObject("O");
    EXPECT_EQ(o.GetComponent<TintedPart>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<TintedPart>(), nullptr);
    o.AddComponent<Plain>();
    auto& first = o.AddComponent<TintedPart>(1);
    auto& second = o.AddComponent<TintedPart>(2);
    // Asked for before they existed: the answers must not be the remembered empty ones.
    EXPECT_EQ(o.GetComponent<TintedPart>(), &first);
    EXPECT_EQ(engine.FindObjectOfType<TintedPart>(), &first);
    // An interface found through the index points at that part of the component.
    EXPECT_EQ(o.GetComponent<Tinted>(), static_cast<Tinted*>(&first));
    std::vector<int> seen;
    o.ForEachComponent<Tinted>([&seen](Tinted& t) {
        seen.push_back(static_cast<TintedPart&>(t).id);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    engine.Destroy(first);
    EXPECT_EQ(o.GetComponent<TintedPart>(), &first);  // until the frame's end
    Frames(1);
    EXPECT_EQ(o.GetComponent<TintedPart>(), &second);
    EXPECT_EQ(o.GetComponent<Tinted>(), static_cast<Tinted*>(&second));
    EXPECT_EQ(engine.FindObjectsOfType<TintedPart>(), std::vector<TintedPart*>{&second});
    Object& later = engine.CreateObject("Later");
    auto& third = later.AddComponent<TintedPart>(3);
    EXPECT_EQ(engine.FindObjectsOfType<TintedPart>(), (std::vector<TintedPart*>{&second, &third}));
    o.SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<TintedPart>(), &third);
}

TEST_F(EngineTest, TypeLookupsHoldPastWhatTheIndexKeeps) {
    // More matches than an entry keeps, and more types asked for than an object remembers.
    Object& o = engine.CreateObject("O");
    std::vector<TintedPart*> parts;
    for (int i = 0; i < 7; ++i) {
        o.AddComponent<Plain>();
        parts.push_back(&o.AddComponent<TintedPart>(i));
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<TintedPart*> found;
        o.ForEachComponent<TintedPart>([&found](TintedPart& part) {
            found.push_back(&part);
            return true;
        });
        EXPECT_EQ(found, parts);
        EXPECT_EQ(o.GetComponent<Tinted>(), static_cast<Tinted*>(parts[0]));
        EXPECT_NE(o.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(o.GetComponent<RoutineHostProbe>(), nullptr);
        EXPECT_NE(o.GetComponent<platform::Component>(), nullptr);
    }
}

class RoutineHost : public platform::Component {};

class RoutineTest : public EngineTest {
protected:
    // Routines belong to a component, and this one is active, so they are accepted.
    RoutineHost& host = engine.CreateObject("Host").AddComponent<RoutineHost>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    std::vector<int> frames;
    host.StartCoroutine([](std::vector<int>& out) -> platform::Routine {
        out.push_back(platform::Time::frameCount());
        co_await platform::WaitForFrame();
        out.push_back(platform::Time::frameCount());
    }(frames));
    // The 0 was recorded inside StartCoroutine, before any frame had run. The wait then puts the
    // rest into frame 1.
    EXPECT_EQ(frames, std::vector<int>{0});
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsWaitsFollowTheTimeScaleAndRealSecondsDoNot) {
    int gameDone = 0;
    int realDone = 0;
    // Records the frame in which the wait ended; 0 means it has not ended yet.
    auto waitGame = [](int& done) -> platform::Routine {
        co_await platform::WaitForSeconds(0.5f);
        done = platform::Time::frameCount();
    };
    auto waitReal = [](int& done) -> platform::Routine {
        co_await platform::WaitForRealSeconds(0.5f);
        done = platform::Time::frameCount();
    };
    platform::Time::SetTimeScale(0.0f);
    host.StartCoroutine(waitGame(gameDone));
    host.StartCoroutine(waitReal(realDone));
    Frames(40);
    EXPECT_EQ(gameDone, 0);
    // Half a second is 30 frames of a sixtieth. The real-time wait counts them although game time
    // stands still.
    EXPECT_EQ(realDone, 30);
    EXPECT_DOUBLE_EQ(engine.clock().time(), 0.0);
    platform::Time::SetTimeScale(1.0f);
    Frames(40);
    // The game-time wait made no progress in the 40 frozen frames and then took 30 more, hence
    // frame 70.
    EXPECT_EQ(gameDone, 70);
}

TEST_F(RoutineTest, ZeroSecondWaitNeverResumesInTheSameFrame) {
    int resumedAt = -1;
    host.StartCoroutine([](int& at) -> platform::Routine {
        // Even a wait of nothing hands control back, so the routine goes on in the next frame and
        // not within the start call.
        co_await platform::WaitForSeconds(0.0f);
        at = platform::Time::frameCount();
    }(resumedAt));
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt, 1);
}

TEST_F(RoutineTest, WaitUntilTestsItsConditionEachFrame) {
    bool open = false;
    bool passed = false;
    // The gate is passed by reference, so the routine sees the test change it later. By value it
    // would wait on the first false for ever.
    host.StartCoroutine([](const bool& gate, bool& out) -> platform::Routine {
        co_await platform::WaitUntil([&gate] { return gate; });
        out = true;
    }(open, passed));
    Frames(3);
    EXPECT_FALSE(passed);
    open = true;
    Frames(1);
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndCanBeStopped) {
    std::vector<std::string> order;
    // The name is taken by value, so each routine owns its copy for as long as it runs.
    auto tick = [](std::vector<std::string>& out, std::string name) -> platform::Routine {
        for (;;) {
            co_await platform::WaitForFrame();
            out.push_back(name);
        }
    };
    host.StartCoroutine(tick(order, "a"));
    const platform::RoutineId b = host.StartCoroutine(tick(order, "b"));
    host.StartCoroutine(tick(order, "c"));
    Frames(1);
    // Stops just that one. The second frame gives "a" and "c", in the order they were started, and
    // the list holds 3 + 2 = 5 names.
    host.StopCoroutine(b);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "c"}));
    host.StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(RoutineTest, AParkedRoutineWaitsForItsWakeOrALongerStep) {
    std::vector<int> resumed;
    const platform::RoutineId id =
        host.StartCoroutine([](std::vector<int>& out) -> platform::Routine {
            for (;;) {
                co_await platform::WaitForWake(platform::Time::deltaTime());
                out.push_back(platform::Time::frameCount());
            }
        }(resumed));
    Frames(3);  // the first frame's step is longer than the start's (0)
    EXPECT_EQ(resumed, std::vector<int>{1});
    host.WakeCoroutine(id);
    EXPECT_EQ(resumed, std::vector<int>{1});  // woken, it runs at the next routine phase
    Frames(2);
    EXPECT_EQ(resumed, (std::vector<int>{1, 4}));
    RunFrames(engine, 2, kFrame / 2);  // shorter steps leave it parked
    EXPECT_EQ(resumed, (std::vector<int>{1, 4}));
    RunFrames(engine, 1, kFrame * 2);  // a step longer than the one it parked with wakes it
    EXPECT_EQ(resumed, (std::vector<int>{1, 4, 8}));
    host.StopCoroutine(id);
    host.WakeCoroutine(id);
    Frames(1);
    EXPECT_EQ(resumed.size(), 3u);
}

TEST_F(RoutineTest, AWakeFromAnEarlierRoutineRunsTheParkedOneInTheSameFrame) {
    std::vector<std::string> order;
    platform::RoutineId parked;
    host.StartCoroutine([](std::vector<std::string>& out, RoutineHost& self,
                           const platform::RoutineId& target) -> platform::Routine {
        for (;;) {
            co_await platform::WaitForFrame();
            out.push_back("waker");
            self.WakeCoroutine(target);
        }
    }(order, host, parked));
    parked = host.StartCoroutine([](std::vector<std::string>& out) -> platform::Routine {
        for (;;) {
            co_await platform::WaitForWake(1.0f);
            out.push_back("parked");
        }
    }(order));
    Frames(2);
    // Woken before its turn, it keeps its place in the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"waker", "parked", "waker", "parked"}));
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObject) {
    bool after = false;
    host.StartCoroutine([](RoutineHost& self, bool& reached) -> platform::Routine {
        co_await platform::WaitForFrame();
        // The host is freed here, so the routine may not touch self afterwards; it writes only to
        // a flag that the test owns.
        self.engine().DestroyImmediate(self.gameObject());
        reached = true;  // the frame is kept until the routine suspends or ends
    }(host, after));
    Frames(2);
    EXPECT_TRUE(after);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithALogLine) {
    host.gameObject().SetActive(false);
    const std::size_t before = engine.log().lines().size();
    const platform::RoutineId id = host.StartCoroutine([]() -> platform::Routine { co_return; }());
    // A refused start gives an id that tests as false, so a caller can tell without reading the
    // log.
    EXPECT_FALSE(id);
    EXPECT_EQ(engine.log().lines().size(), before + 1);
}

TEST_F(EngineTest, DelayedCallsByNameRunOnGameTime) {
    auto& recorder = engine.CreateObject("A").AddComponent<Recorder>(journal);
    Frames(1);
    journal.clear();
    recorder.Invoke("Ping", 0.25f);
    EXPECT_TRUE(recorder.IsInvoking("Ping"));
    // A quarter of a second is 15 frames. The call is still out after 14 and done after 16, which
    // leaves a frame of room for rounding.
    Frames(14);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "r.Ping") == journal.end());
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Ping"), 1);
    EXPECT_FALSE(recorder.IsInvoking("Ping"));

    recorder.Invoke("Ping", 0.0f);
    // Withdraws the call even though its delay is zero: a delayed call never runs inside Invoke
    // itself.
    recorder.CancelInvoke();
    // An unknown name is accepted here and logged when the call falls due, which is why the line
    // count is taken after this.
    recorder.Invoke("Nope", 0.0f);
    const std::size_t logBefore = engine.log().lines().size();
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Ping"), 1);
    EXPECT_EQ(engine.log().lines().size(), logBefore + 1);
}

TEST_F(EngineTest, HandlerTableCallsByNameWithParsedArguments) {
    auto& recorder = engine.CreateObject("A").AddComponent<Recorder>(journal);
    journal.clear();
    const platform::HandlerTable& table = recorder.Handlers();
    const platform::HandlerEntry* count = table.Find("Count");
    ASSERT_NE(count, nullptr);
    // Turns text into the kind of argument the entry expects. Text that does not fit as a whole,
    // such as "7x" for a whole number, gives no value.
    const auto arg = platform::HandlerTable::ParseArg(count->argKind, "7");
    ASSERT_TRUE(arg.has_value());
    EXPECT_TRUE(table.Call(recorder, "Count", *arg));
    // An argument of the wrong kind makes the call fail without reaching the handler, as the
    // single journal entry below confirms.
    EXPECT_FALSE(table.Call(recorder, "Count", platform::HandlerArg{std::string("x")}));
    EXPECT_FALSE(table.Call(recorder, "Missing"));
    EXPECT_FALSE(platform::HandlerTable::ParseArg(platform::HandlerArgKind::Int, "7x").has_value());
    EXPECT_EQ(journal, std::vector<std::string>{"r.Count7"});
    // Components can also be found by the name given to their handler table.
    EXPECT_EQ(engine.FindHandlerComponent("Recorder"), &recorder);
}

TEST(ClockTest, DeltaTimeIsCappedAndScaled) {
    platform::Clock clock;
    clock.SetTimeScale(0.5f);
    // A step of a whole second: the cap is applied first and the time scale after it. The unscaled
    // time is neither capped nor scaled.
    clock.Advance(1.0);
    EXPECT_FLOAT_EQ(clock.deltaTime(), static_cast<float>(platform::Clock::kMaxDeltaTime * 0.5));
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 1.0f);
    EXPECT_DOUBLE_EQ(clock.realtimeSinceStartup(), 1.0);
    EXPECT_EQ(clock.frameCount(), 1);
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndIntRangesExcludeTheTop) {
    platform::RandomSource random(7);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        // The upper end is excluded for whole numbers, so this draws 0, 1 or 2, while the float
        // range below may return either end.
        const int n = random.Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        const float f = random.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawTop = sawTop || random.Range(2, 3) == 2;
    }
    EXPECT_TRUE(sawTop);
    // An empty range gives back its lower end.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_FLOAT_EQ(random.Range(4.0f, 4.0f), 4.0f);
    // The same seed gives the same sequence, so a run can be repeated.
    platform::RandomSource a(42);
    platform::RandomSource b(42);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

// The values come from mt19937's own output, which the standard fixes bit for bit (its first
// for the default seed 5489 is 3499211612), through the game's mapping: no library's
// distribution may decide them, or another build would play another game for the seed.
TEST(RandomTest, ValuesAreTheGamesOwnMappingOfTheEnginesBits) {
    constexpr std::uint32_t kFirstDraw = 3499211612u;
    constexpr double kUnit = static_cast<double>(kFirstDraw >> 8) / ((1u << 24) - 1);
    struct Case {
        const char* what;
        float min, max;
        float expected;
    };
    const Case floats[] = {
        {"unit range", 0.0f, 1.0f, static_cast<float>(kUnit)},
        {"the game's greys", 0.01f, 0.99f, static_cast<float>(0.01f + (0.99 - 0.01f) * kUnit)},
        {"reversed ends", 3.0f, -1.0f, static_cast<float>(-1.0 + 4.0 * kUnit)},
    };
    for (const Case& c : floats) {
        platform::RandomSource random(5489);
        EXPECT_FLOAT_EQ(random.Range(c.min, c.max), c.expected) << c.what;
    }
    platform::RandomSource ints(5489);
    EXPECT_EQ(ints.Range(0, 10), static_cast<int>(kFirstDraw % 10));
    platform::RandomSource offset(5489);
    EXPECT_EQ(offset.Range(-5, 2), -5 + static_cast<int>(kFirstDraw % 7));
    // The whole int range is one draw below 2^32 - 1 values.
    platform::RandomSource wide(5489);
    EXPECT_EQ(wide.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              static_cast<int>(static_cast<std::int64_t>(std::numeric_limits<int>::min()) +
                               kFirstDraw % 4294967295u));
}

// A draw past the last whole multiple of the count is drawn again, so no value is favoured.
// With 3 * 2^29 values, 2^32 holds the count two and two-thirds times: a bare modulo would give
// the lowest 2^30 values three chances to the others' two, 3/4 of the draws instead of 2/3.
TEST(RandomTest, IntRangesAreNotBiasedTowardsLowValues) {
    platform::RandomSource random(11);
    const int half = 1 << 30;
    const int top = half + (half / 2);
    int low = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        low += random.Range(0, top) < half ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(low) / draws, 2.0 / 3.0, 0.02);
}

TEST(DeviceTest, OnlyWebAddressesAreOpened) {
    platform::Device device;
    std::vector<std::string> opened;
    device.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {{"https://example.org/a", true},
                          {"HTTP://example.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https://a.b/\n-x", false},
                          {"market://details?id=x", false},
                          // User information before the host hides where the link goes.
                          {"http://user:pass@example.org/", false},
                          {"https://example.org@evil.example/", false},
                          {"https://@evil.example", false},
                          {"https://example.org\\@evil.example/", false},
                          {"https://example.org/mail@example.org", true},
                          {"https://example.org/?to=a@b.example", true},
                          {"https://example.org/#a@b", true},
                          // Bidi and invisible characters make an address read as another.
                          {"https://example.org/\xE2\x80\xAEgpj.exe", false},  // U+202E
                          {"https://exa\xE2\x80\x8Bmple.org/", false},         // U+200B
                          {"https://example.org/\xE2\x81\xA6x", false},        // U+2066
                          {"https://example.org/\xE2\x80\x8Fx", false},        // U+200F
                          {"https://example.org/\xEF\xBB\xBFx", false},        // U+FEFF
                          {"https://example.org/\xC2\x85x", false},            // U+0085
                          {"https://example.org/\xC2\xADx", false},            // U+00AD
                          {"https://example.org/\xF3\xA0\x80\x81x", false},    // U+E0001
                          {"https://example.org/\x7F", false},
                          {"https://example.org/\xD0\x9F\xD1\x80\xD0\xB8", true}};  // Cyrillic
    for (const Case& c : cases) {
        EXPECT_EQ(device.OpenURL(c.url), c.opens) << c.url;
    }
    EXPECT_EQ(opened.size(), 6u);
    EXPECT_EQ(device.openedUrls(), opened);
}

}  // namespace

namespace {

// A refused address leaves one log line that shows it as it is, hidden characters named.
TEST(DeviceLogTest, ARefusedAddressIsLoggedOnceWithItsHiddenCharactersNamed) {
    Engine engine{QuietOptions()};
    EXPECT_FALSE(engine.device().OpenURL("https://example.org/\xE2\x80\xAEgpj.exe"));
    EXPECT_FALSE(engine.device().OpenURL("http://user:pass@example.org/"));
    ASSERT_EQ(engine.log().lines().size(), 2u);
    EXPECT_NE(engine.log().lines()[0].find("https://example.org/<U+202E>gpj.exe"),
              std::string::npos)
        << engine.log().lines()[0];
    EXPECT_EQ(engine.log().lines()[0].find("\xE2\x80\xAE"), std::string::npos);
    EXPECT_NE(engine.log().lines()[1].find("user information"), std::string::npos)
        << engine.log().lines()[1];
}

// A screen replaced between frames and freed at once (as the automation's `load` does) must
// leave no freed component in the per-frame passes.
TEST(EngineCollectTest, AScreenFreedBetweenFramesLeavesNothingInThePasses) {
    // Declared ahead of the engine, since the recorders still write to it while the engine is torn
    // down.
    std::vector<std::string> journal;
    Engine engine{QuietOptions()};
    engine.screens().Register("A", 0, [&journal](Engine& e) {
        e.CreateObject("Old").AddComponent<Recorder>(journal, "old");
    });
    engine.screens().Register("B", 1, [&journal](Engine& e) {
        e.CreateObject("New").AddComponent<Recorder>(journal, "new");
    });
    ASSERT_TRUE(engine.LoadScreen("A"));
    // Puts the old recorder into both passes, so there is something to be left behind.
    RunFrames(engine, 2, kFrame);
    ASSERT_TRUE(engine.LoadScreen("B"));
    // Frees the replaced screen's objects now, without the end of a frame in between. The frames
    // below would step freed memory if a pass still listed the old recorder.
    engine.CollectDestroyed();
    journal.clear();
    RunFrames(engine, 2, kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "old.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "new.Update"), 2);
}

}  // namespace

// Handles, signals and the authored-reference check: what keeps objects that die apart from
// calling into one another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/core/reference_check.h"
#include "platform/core/signal.h"
#include "tests/test_engine.h"

namespace {

using platform::ComponentRef;
using platform::Engine;
using platform::Object;
using platform::ObjectRef;
using platform::Signal;

// Destruction asked for with Destroy takes effect only when a frame runs, so tests that need it
// pass this step to engine.Frame.
constexpr double kFrame = 1.0 / 60.0;

class Probe : public platform::Component {
public:
    // Tally the tests read back: Told adds one a call and Add adds its argument, so after
    // Raise(1), Raise(1) and Raise(10) a probe connected once through Add holds 12.
    int told = 0;
    void Told() { ++told; }
    void Add(int n) { told += n; }
};

// Adds nothing to Probe; it exists so a ref to a derived type can be converted to refs to its
// bases.
class Derived : public Probe {};

// GoogleTest builds the fixture anew for each test, so no objects, screens or log lines carry over
// from one test to another.
class HandleTest : public ::testing::Test {
protected:
    Engine engine{QuietOptions()};
};

TEST_F(HandleTest, RefsResolveWhileAliveAndNullFromTheDestructionOn) {
    struct Case {
        const char* name;
        bool immediate;
    };
    // Both cases run on the same engine and must end alike: the refs go null whether the object
    // dies at once or at the end of a frame.
    for (const Case& c : {Case{"deferred", false}, Case{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        Object& object = engine.CreateObject("A");
        Probe& probe = object.AddComponent<Probe>();
        const ObjectRef objectRef(object);
        const ComponentRef<Probe> probeRef(probe);
        EXPECT_EQ(objectRef.Get(), &object);
        EXPECT_EQ(probeRef.Get(), &probe);
        if (c.immediate) {
            engine.DestroyImmediate(object);
        } else {
            // Destroy only marks the object for the end of the frame, so the ref must still
            // resolve until Frame has run.
            engine.Destroy(object);
            EXPECT_EQ(objectRef.Get(), &object) << "lives until the end of the frame";
            engine.Frame(kFrame);
        }
        EXPECT_EQ(objectRef.Get(), nullptr);
        EXPECT_EQ(probeRef.Get(), nullptr);
        EXPECT_TRUE(objectRef == nullptr);
        EXPECT_FALSE(probeRef);
    }
}

TEST_F(HandleTest, RefsToDestroyedObjectsStayNullWhenTheirSlotsAreReused) {
    Object& first = engine.CreateObject("First");
    const ObjectRef stale(first);
    engine.DestroyImmediate(first);
    engine.Frame(kFrame);  // frees the memory
    std::vector<ObjectRef> fresh;
    // Many new objects give the freed slot every chance to be taken again; a ref that remembered
    // only the slot would then resolve to a stranger.
    for (int i = 0; i < 64; ++i) {
        fresh.emplace_back(engine.CreateObject("New" + std::to_string(i)));
    }
    EXPECT_EQ(stale.Get(), nullptr);
    for (const ObjectRef& ref : fresh) {
        EXPECT_NE(ref.Get(), nullptr);
    }
}

TEST_F(HandleTest, AChildsRefGoesWithItsParentAndARemovedComponentWithItself) {
    Object& parent = engine.CreateObject("Parent");
    Object& child = parent.CreateChild("Child");
    Probe& kept = parent.AddComponent<Probe>();
    Probe& removed = parent.AddComponent<Probe>();
    const ObjectRef childRef(child);
    const ComponentRef<Probe> keptRef(kept);
    const ComponentRef<Probe> removedRef(removed);
    // Removes one of two components of the same type on the same object, so the ref has to tell
    // the instances apart and not just their type or owner.
    engine.Destroy(removed);
    engine.Frame(kFrame);
    EXPECT_EQ(removedRef.Get(), nullptr);
    EXPECT_EQ(keptRef.Get(), &kept);
    // No frame follows: destroying the parent must null the refs to its child and to its remaining
    // component at once.
    engine.DestroyImmediate(parent);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(keptRef.Get(), nullptr);
}

TEST_F(HandleTest, ADerivedRefConvertsToItsBase) {
    Derived& derived = engine.CreateObject("D").AddComponent<Derived>();
    const ComponentRef<Derived> ref(derived);
    const ComponentRef<Probe> base = ref;
    const ComponentRef<platform::Component> any = ref;
    EXPECT_EQ(base.Get(), &derived);
    EXPECT_EQ(any.Get(), &derived);
}

TEST_F(HandleTest, ARefOutlivesItsEngine) {
    // Declared outside the inner block so that it is still there after the engine's destructor;
    // Get must then answer null without reaching into the dead engine.
    ObjectRef ref;
    {
        Engine inner(QuietOptions());
        ref = ObjectRef(inner.CreateObject("Inner"));
        EXPECT_NE(ref.Get(), nullptr);
    }
    EXPECT_EQ(ref.Get(), nullptr);
}

class SignalTest : public HandleTest {
protected:
    // A member of the derived fixture, so it is destroyed before the engine that owns the
    // connected components.
    Signal<int> signal;
};

TEST_F(SignalTest, ConnectionsOfADestroyedComponentDropThemselves) {
    Object& object = engine.CreateObject("A");
    Probe& member = object.AddComponent<Probe>();
    Probe& owner = object.AddComponent<Probe>();
    int lambdaTold = 0;
    signal.Connect(member, &Probe::Add);
    // The owner passed here only ties the lambda's life to the component; the lambda itself never
    // touches it, so lambdaTold can still be checked once the owner is gone.
    signal.Connect(owner, [&lambdaTold](int n) { lambdaTold += n; });
    signal.Raise(2);
    EXPECT_EQ(member.told, 2);
    EXPECT_EQ(lambdaTold, 2);
    EXPECT_EQ(signal.size(), 2u);
    engine.DestroyImmediate(object);
    EXPECT_EQ(signal.size(), 0u) << "no hand-written removal needed";
    signal.Raise(5);
    EXPECT_EQ(lambdaTold, 2);
}

// A signal that is never raised still lets go of the connections of destroyed owners: one new
// owner a screen, over a long run, must not pile up.
TEST_F(SignalTest, ASignalNeverRaisedHoldsOnlyTheLiveConnections) {
    for (int screen = 0; screen < 1000; ++screen) {
        Object& object = engine.CreateObject("Screen");
        signal.Connect(object.AddComponent<Probe>(), &Probe::Add);
        // held() also counts ended connections not yet dropped, unlike size(). The bound of 2
        // leaves room for the new connection and one left from the screen before, but not for a
        // growing pile.
        EXPECT_LE(signal.held(), 2u);
        engine.DestroyImmediate(object);
    }
    EXPECT_EQ(signal.size(), 0u);
}

// Each way a connection can end, before a raise or during one: the raise after it must call
// only the live ones and hold no more than them, however the ending reached the signal.
TEST_F(SignalTest, ARaiseLetsGoOfEveryConnectionThatEndedWhicheverWay) {
    struct Case {
        const char* name;
        bool duringRaise;
        // Ends the doomed connection in this case's way, through either the victim object or the
        // connection id.
        std::function<void(Engine&, Object& victim, Signal<int>&, platform::ConnectionId)> end;
    };
    const Case cases[] = {
        {"owner destroyed between raises", false,
         [](Engine& e, Object& victim, Signal<int>&, platform::ConnectionId) {
             e.DestroyImmediate(victim);
         }},
        {"disconnected between raises", false,
         [](Engine&, Object&, Signal<int>& s, platform::ConnectionId id) { s.Disconnect(id); }},
        {"owner destroyed by an earlier callback", true,
         [](Engine& e, Object& victim, Signal<int>&, platform::ConnectionId) {
             e.DestroyImmediate(victim);
         }},
        {"disconnected by an earlier callback", true,
         [](Engine&, Object&, Signal<int>& s, platform::ConnectionId id) { s.Disconnect(id); }},
        {"an unrelated object destroyed, then the owner", false,
         [](Engine& e, Object& victim, Signal<int>& s, platform::ConnectionId) {
             // Raise(0) changes no tally but lets the signal deal with the unrelated destruction
             // first; the owner's later death must still be noticed.
             e.DestroyImmediate(e.CreateObject("Bystander"));
             s.Raise(0);
             e.DestroyImmediate(victim);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Signal<int> local;
        Object& victim = engine.CreateObject("Victim");
        const ObjectRef victimRef(victim);
        Probe& doomed = victim.AddComponent<Probe>();
        Probe& survivor = engine.CreateObject("Survivor").AddComponent<Probe>();
        bool armed = false;
        // Connected first so that it runs before the doomed connection in the same raise. It
        // disarms itself before acting, so the ending happens once.
        local.Connect(survivor, [&](int) {
            if (armed && test.duringRaise) {
                armed = false;
                // The literal 2 is the doomed connection's id, which is not declared until after
                // this lambda; the ASSERT below holds the two together.
                test.end(engine, victim, local, 2);
            }
        });
        const platform::ConnectionId doomedId = local.Connect(doomed, &Probe::Add);
        ASSERT_EQ(doomedId, 2u);
        local.Connect(survivor, &Probe::Add);
        local.Raise(1);
        local.Raise(1);  // a raise that finds nothing ended keeps everything
        ASSERT_EQ(local.held(), 3u);
        if (test.duringRaise) {
            armed = true;
        } else {
            test.end(engine, victim, local, doomedId);
        }
        // The survivor had 1 + 1 and now gets 10, making 12. The doomed probe stays at 2 even when
        // its connection ends within this raise, because the ending comes before its turn.
        local.Raise(10);
        EXPECT_EQ(survivor.told, 12);
        EXPECT_EQ(local.size(), 2u);
        EXPECT_EQ(local.held(), 2u);
        // The reference to the doomed probe may be read only if its object still lives, which is
        // so in the cases that disconnect rather than destroy.
        if (victimRef.Get() != nullptr) {
            EXPECT_EQ(doomed.told, 2) << "disconnected, so not told again";
            engine.DestroyImmediate(victim);
        }
        engine.DestroyImmediate(survivor.gameObject());
    }
}

// Destroys another subscriber's object and connects a newcomer while being told.
class Destroyer : public platform::Component {
public:
    // The test must set all three pointers before the first raise, since Told uses them unchecked.
    Signal<int>* signal = nullptr;
    // Must point at a live object before each raise, because Told destroys it every time.
    Object* victim = nullptr;
    Probe* newcomer = nullptr;
    void Told(int) {
        engine().DestroyImmediate(*victim);
        signal->Connect(*newcomer, &Probe::Add);
    }
};

TEST_F(SignalTest, DestroyingAndConnectingDuringARaiseIsSafe) {
    Probe& first = engine.CreateObject("First").AddComponent<Probe>();
    Destroyer& destroyer = engine.CreateObject("Destroyer").AddComponent<Destroyer>();
    Object& victimObject = engine.CreateObject("Victim");
    Probe& victim = victimObject.AddComponent<Probe>();
    Probe& newcomer = engine.CreateObject("Newcomer").AddComponent<Probe>();
    destroyer.signal = &signal;
    destroyer.victim = &victimObject;
    destroyer.newcomer = &newcomer;
    signal.Connect(first, &Probe::Add);
    signal.Connect(destroyer, &Destroyer::Told);
    signal.Connect(victim, &Probe::Add);
    signal.Raise(1);
    EXPECT_EQ(first.told, 1);
    // Reads a component already destroyed, whose memory goes in a later Frame, so no frame may run
    // between the raise and this line.
    EXPECT_EQ(victim.told, 0) << "destroyed before its turn";
    EXPECT_EQ(newcomer.told, 0) << "a newcomer waits for the next raise";
    // The first victim is gone, so the second raise needs another. That raise also connects the
    // newcomer a second time, but the new connection waits its turn, so the newcomer's tally is 1
    // and not 2.
    destroyer.victim = &engine.CreateObject("Another");
    signal.Raise(1);
    EXPECT_EQ(newcomer.told, 1);
}

TEST_F(SignalTest, DisconnectByIdAndAllAndALambdaThatRemovesItself) {
    int told = 0;
    const platform::ConnectionId id = signal.Connect([&told](int n) { told += n; });
    // Declared ahead of the lambda, which captures it by reference: the id is known only once
    // Connect returns, and the lambda reads it later, during the raise.
    platform::ConnectionId self = 0;
    self = signal.Connect([&](int) {
        ++told;
        signal.Disconnect(self);
    });
    // Adds 10 from the first lambda and 1 from the second, giving 11; the next raise adds only 10,
    // giving 21.
    signal.Raise(10);
    EXPECT_EQ(told, 11);
    signal.Raise(10);
    EXPECT_EQ(told, 21) << "the self-removing lambda ran once";
    EXPECT_TRUE(signal.Disconnect(id));
    // An id already disconnected is answered with false and changes nothing.
    EXPECT_FALSE(signal.Disconnect(id));
    signal.Raise(10);
    EXPECT_EQ(told, 21);
    // The earlier connections have both ended, so this one gives DisconnectAll something to drop;
    // had it stayed, told would reach 22.
    signal.Connect([&told](int) { ++told; });
    signal.DisconnectAll();
    signal.Raise(1);
    EXPECT_EQ(told, 21);
    EXPECT_TRUE(signal.empty());
}

// Authored references of a small controller, checked once its screen is built.
struct WiredRefs {
    ObjectRef Window;
    ComponentRef<Probe> Counter;
    std::vector<ComponentRef<Probe>> Stars;

    // In gives the class part of the logged name and each Require the field part, as in
    // "Wired.Counter missing". A null element of a list is reported with its index, an empty list
    // under the field name alone.
    void Check(platform::ReferenceCheck& check) const {
        check.In("Wired")
            .Require("Window", Window)
            .Require("Counter", Counter)
            .Require("Stars", Stars);
    }
};

class Wired : public platform::Component, public WiredRefs {
public:
    // The hook through which a screen build or a template copy reaches the references; without
    // this override nothing of Wired would be checked.
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
};

TEST_F(HandleTest, AScreenBuildLogsEachMissingReferenceOnceByClassAndField) {
    engine.screens().Register("Half", 0, [](Engine& e) {
        Object& root = e.CreateObject("Root");
        Wired& wired = root.AddComponent<Wired>();
        wired.Window = root.CreateChild("Window");
        // Counter is left unset and only the first star is null, so this screen must log two
        // lines, with index 0 for the star.
        wired.Stars = {nullptr, &root.AddComponent<Probe>()};
    });
    engine.screens().Register("Whole", 1, [](Engine& e) {
        Object& root = e.CreateObject("Root");
        Wired& wired = root.AddComponent<Wired>();
        wired.Window = root.CreateChild("Window");
        wired.Counter = root.AddComponent<Probe>();
        wired.Stars = {&root.AddComponent<Probe>()};
    });
    ASSERT_TRUE(engine.LoadScreen("Half"));
    engine.Frame(kFrame);
    EXPECT_EQ(MissingLines(engine),
              (std::vector<std::string>{"Wired.Counter missing", "Wired.Stars[0] missing"}));
    ASSERT_TRUE(engine.LoadScreen("Whole"));
    engine.Frame(kFrame);
    // The log keeps the lines of the first screen, so a count still at 2 shows that neither the
    // whole screen nor the extra frame added one.
    EXPECT_EQ(MissingLines(engine).size(), 2u) << "a whole screen adds no line";
}

TEST_F(HandleTest, ATemplateCopyIsCheckedWhenMade) {
    platform::Template tmpl;
    tmpl.name = "Copy";
    // Wires nothing, so all three fields are reported; Stars is empty here and so appears once,
    // without an index.
    tmpl.build = [](Object& root) { root.AddComponent<Wired>(); };
    engine.Instantiate(tmpl);
    // Read without running a frame, so the check has to happen within Instantiate itself.
    EXPECT_EQ(MissingLines(engine),
              (std::vector<std::string>{"Wired.Window missing", "Wired.Counter missing",
                                        "Wired.Stars missing"}));
}

}  // namespace

// The grey level: its notification list, the scrollbar hook and the backdrop's opacity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/world/sprite_renderer.h"
#include "play/game_controller.h"
#include "play/gradient_value_is_changed.h"
#include "tests/test_engine.h"

namespace {

using platform::Color;
using platform::Engine;

// Follows the grey level from a write to those who hear of it. GameController::_GradientValue
// stores the number in a static and then raises a static list; the notification carries no
// argument, so listeners read the static back. The first tests drive a list of their own with
// plain listeners, the later ones the shared list through an engine. Components subscribe in their
// start step, so a frame must run before they hear anything. Value and list both outlive an
// engine, which is why the fixture resets one and checks the other.
constexpr double kFrame = 1.0 / 60.0;

// A subscriber that writes its label into a shared journal each time it is told.
struct Listener {
    // Shared by the listeners of a test, so the order of entries is the order of the calls across
    // all of them.
    std::vector<std::string>* journal;
    std::string label;

    void Told() { journal->push_back(label); }
    // A second method on the same object, to tell a removal by object and method from a removal by
    // object alone.
    void ToldToo() { journal->push_back(label + "2"); }
};

class NotificationListTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    Listener c{&journal, "c"};
    GradientValueIsChanged list;
};

TEST_F(NotificationListTest, RaisesInListOrderAndEmptyDoesNothing) {
    list.Raise();
    EXPECT_TRUE(journal.empty());
    // Connected out of label order and out of member order, so b, a, c can come from the order of
    // connecting and not from a sort.
    list.Connect(b, &Listener::Told);
    list.Connect(a, &Listener::Told);
    list.Connect(c, &Listener::Told);
    list.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(NotificationListTest, RemovesOnlyTheEqualPair) {
    list.Connect(a, &Listener::Told);
    list.Connect(a, &Listener::ToldToo);
    list.Connect(b, &Listener::Told);
    // The list goes from a, a2, b to a2, b: the entry that shares the object but not the method
    // has to stay.
    list.Disconnect(a, &Listener::Told);
    list.Disconnect(c, &Listener::Told);  // never added: nothing happens
    list.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(NotificationListTest, AnEntryAddedTwiceNeedsTwoRemovals) {
    list.Connect(a, &Listener::Told);
    list.Connect(a, &Listener::Told);
    // Takes one of the two equal entries, so the raise below writes "a" once, neither twice nor
    // not at all.
    list.Disconnect(a, &Listener::Told);
    list.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    list.Disconnect(a, &Listener::Told);
    EXPECT_TRUE(list.empty());
}

// Removes itself and a later subscriber while being told, and adds a newcomer.
struct Meddler {
    GradientValueIsChanged* list;
    Listener* later;
    Listener* newcomer;
    std::vector<std::string>* journal;

    void Told() {
        journal->push_back("meddler");
        // Drops the entry whose call is still running, so the raise must be able to go on from a
        // list that shrinks beneath it.
        list->Disconnect(*this, &Meddler::Told);
        list->Disconnect(*later, &Listener::Told);
        list->Connect(*newcomer, &Listener::Told);
    }
};

TEST_F(NotificationListTest, ChangesDuringARaiseAreSafe) {
    Meddler meddler{&list, &c, &b, &journal};
    list.Connect(a, &Listener::Told);
    // Stands between a and c so that c is removed before its turn comes.
    list.Connect(meddler, &Meddler::Told);
    list.Connect(c, &Listener::Told);
    list.Raise();
    // The removed later subscriber is skipped; the newcomer waits for the next raise.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "meddler"}));
    journal.clear();
    // The meddler and c are gone and b was appended last, which leaves a and b.
    list.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.size(), 2u);
}

// Counts the notifications it gets, through the game's shared list.
class Counter : public platform::Component {
public:
    int told = 0;
    // No test sets -1, so a counter that was never told cannot pass for one that was.
    float seen = -1.0f;

    void Told() {
        ++told;
        seen = GameController::gradientValue;
    }

protected:
    void Start() override {
        // No matching Disconnect exists here; the entry is expected to leave with the component,
        // and TearDown checks that it did.
        GameController::GradientValueIsChangedDel.Connect(*this, &Counter::Told);
    }
};

class GradientTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::gradientValue = 0.5f;
        // The list is static, so an entry left behind by an earlier test would show up here.
        ASSERT_TRUE(GameController::GradientValueIsChangedDel.empty());
    }
    void TearDown() override {
        // Every subscriber leaves with its engine.
        engine.reset();
        EXPECT_TRUE(GameController::GradientValueIsChangedDel.empty());
    }

    void Frames(int count) { RunFrames(*engine, count, kFrame); }

    // A play field: the controller and a backdrop with an authored tint.
    GameController& MakeController(Color authored = {0.9f, 0.8f, 0.7f, 0.4f}) {
        platform::Object& bg = engine->CreateObject("BG");
        auto& renderer = bg.AddComponent<platform::SpriteRenderer>();
        // The default opacity 0.4 differs from the 0.5 that SetUp stores, so a backdrop that took
        // the value before any change would be noticed.
        renderer.SetColor(authored);
        auto& controller = engine->CreateObject("GameController").AddComponent<GameController>();
        controller.BG = &renderer;
        return controller;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(QuietOptions());
};

TEST_F(GradientTest, SettingStoresWithoutClampingAndBroadcastsEveryTime) {
    auto& counter = engine->CreateObject("Counter").AddComponent<Counter>();
    Frames(1);
    // The repeated 0.25 must be broadcast again, and 1.5 and -0.2 lie outside 0 to 1 yet must come
    // back unchanged; four writes make told 4.
    for (const float value : {0.25f, 0.25f, 1.5f, -0.2f}) {
        GameController::_GradientValue(value);
        EXPECT_EQ(GameController::_GradientValue(), value);
        EXPECT_EQ(counter.seen, value);
    }
    EXPECT_EQ(counter.told, 4);
}

TEST_F(GradientTest, WithNobodySubscribedTheValueIsOnlyStored) {
    GameController::_GradientValue(0.8f);
    EXPECT_EQ(GameController::gradientValue, 0.8f);
}

TEST_F(GradientTest, BackdropOpacityFollowsAndItsTintStays) {
    const Color authored{0.9f, 0.8f, 0.7f, 0.4f};
    GameController& controller = MakeController(authored);
    platform::SpriteRenderer& bg = *controller.BG;
    Frames(1);
    EXPECT_EQ(bg.color(), authored) << "until the first change the backdrop shows as authored";
    for (const float value : {0.0f, 1.0f, 0.35f}) {
        GameController::_GradientValue(value);
        // Red, green and blue stay as authored: 0.35 gives 0.9, 0.8, 0.7, 0.35.
        EXPECT_EQ(bg.color(), authored.WithAlpha(value));
    }
}

// Reads the backdrop's opacity when told, to show where in the list it stands.
struct BackdropWatcher {
    const platform::SpriteRenderer* bg;
    std::vector<float> seen;
    void Told() { seen.push_back(bg->color().a); }
};

TEST_F(GradientTest, SubscribersAreToldInTheOrderTheyCameIn) {
    GameController& controller = MakeController();
    BackdropWatcher before{controller.BG.Get(), {}};
    BackdropWatcher after{controller.BG.Get(), {}};
    GameController::GradientValueIsChangedDel.Connect(before, &BackdropWatcher::Told);
    Frames(1);  // the controller subscribes in its start step
    GameController::GradientValueIsChangedDel.Connect(after, &BackdropWatcher::Told);
    GameController::_GradientValue(0.1f);
    // The watchers are plain locals, not components, so they are taken out by hand before they go
    // out of scope; TearDown also expects an empty list.
    GameController::GradientValueIsChangedDel.Disconnect(before, &BackdropWatcher::Told);
    GameController::GradientValueIsChangedDel.Disconnect(after, &BackdropWatcher::Told);
    // The first watcher runs ahead of the controller and still sees the authored 0.4; the second
    // runs behind it and sees the new 0.1.
    EXPECT_EQ(before.seen, (std::vector<float>{0.4f}));
    EXPECT_EQ(after.seen, (std::vector<float>{0.1f}));
}

TEST_F(GradientTest, LateSubscriberHearsOnlyLaterChanges) {
    MakeController();
    Frames(1);
    GameController::_GradientValue(0.2f);
    auto& counter = engine->CreateObject("Counter").AddComponent<Counter>();
    // The counter subscribes in this frame, after 0.2 was stored, and subscribing does not replay
    // the current value.
    Frames(1);
    EXPECT_EQ(counter.told, 0);
    GameController::_GradientValue(0.3f);
    EXPECT_EQ(counter.told, 1);
}

TEST_F(GradientTest, ScrollbarChangesSetTheValue) {
    GameController& controller = MakeController();
    platform::Object& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::Object& bar = canvas.CreateChild("GradientScrollbar");
    platform::RectTransform::Of(bar);
    auto& scrollbar = bar.AddComponent<platform::Scrollbar>();
    // The handler is named in a string, so the compiler will not notice if the method is renamed.
    scrollbar.onValueChanged().AddBinding(controller, "OnValueChanged_Scrollbar");
    controller.GradientScrollbar = &scrollbar;
    Frames(1);
    // No frame runs before the checks: scrollbar, controller, stored value and backdrop follow one
    // another inside this call.
    scrollbar.SetValue(0.75f);
    EXPECT_EQ(GameController::gradientValue, 0.75f);
    EXPECT_EQ(controller.BG->color().a, 0.75f);
    scrollbar.SetValue(0.0f);
    EXPECT_EQ(controller.BG->color().a, 0.0f);
}

TEST_F(GradientTest, ValueOutlivesTheScreenAndAReopenedScreenSubscribesOnce) {
    int builds = 0;
    // Runs at both loads and counts through a reference to the local above, which has to outlive
    // them.
    engine->screens().Register("Game", 3, [this, &builds](Engine&) {
        ++builds;
        MakeController();
    });
    ASSERT_TRUE(engine->LoadScreen("Game"));
    Frames(1);
    GameController::_GradientValue(0.6f);
    ASSERT_TRUE(engine->LoadScreen("Game"));
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(GameController::gradientValue, 0.6f) << "the value is never reset";
    // The first controller's entry went with its screen; 2 here would mean that it stayed behind.
    EXPECT_EQ(GameController::GradientValueIsChangedDel.size(), 1u);
    // Looked up afresh, because the first backdrop was destroyed with the first screen.
    auto* bg = engine->Find("BG")->GetComponent<platform::SpriteRenderer>();
    GameController::_GradientValue(0.9f);
    EXPECT_EQ(bg->color().a, 0.9f);
}

}  // namespace

// Screen loading without blocking: the current screen runs on until the next one is ready.
#include <gtest/gtest.h>

#include "common/load_scene_asinc.h"
#include "platform/core/engine.h"
#include "tests/test_engine.h"

namespace {

// Counts into a number that outlives the screen it runs on.
class Ticker : public platform::Component {
public:
    // Keeps a reference, so the number must outlive the component.
    explicit Ticker(int& updates) : updates_(updates) {}

protected:
    void Update() override { ++updates_; }

private:
    int& updates_;
};

class LoadSceneAsincTest : public ::testing::Test {
protected:
    // Registers the two screens and starts on the first. The listener is added after that load, so
    // loaded stays empty until a test loads another screen.
    LoadSceneAsincTest() {
        engine.screens().Register("StartScreen", 0, [this](platform::Engine& e) {
            e.CreateObject("Canvas").AddComponent<Ticker>(updates);
        });
        engine.screens().Register("Levels", 1,
                                  [](platform::Engine& e) { e.CreateObject("LevelsRoot"); });
        engine.LoadScreen(0);
        engine.screens().AddLoadedListener([this](const std::string& name) { loaded = name; });
    }

    // Declared before the engine and therefore destroyed after it, because Ticker components in
    // the engine refer to this number.
    int updates = 0;
    std::string loaded;
    platform::Engine engine{QuietOptions()};
};

TEST_F(LoadSceneAsincTest, LoadsTheNamedScreenAndRemovesItsHost) {
    platform::Object* canvas = engine.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // The loader sits under the old screen's canvas and has to vanish together with that screen.
    platform::Object& host = canvas->CreateChild("Loader");
    host.AddComponent<LoadSceneAsinc>().LoadScene("Levels");
    // LoadScene only starts the load; the old screen stays current until a frame has run.
    EXPECT_EQ(engine.screens().currentName(), "StartScreen");
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(updates, 1) << "the old screen ran its frame while the next one loaded";
    EXPECT_EQ(engine.screens().currentName(), "Levels");
    EXPECT_EQ(loaded, "Levels");
    EXPECT_EQ(engine.Find("Loader"), nullptr);
    EXPECT_NE(engine.Find("LevelsRoot"), nullptr);
}

TEST_F(LoadSceneAsincTest, AHostOnASurvivingObjectIsRemovedOnceTheLoadIsDone) {
    platform::Object& keeper = engine.CreateObject("Keeper");
    // A persistent object survives the screen change, so the loader has to remove its own host.
    // The first frame completes the load and the second removes the host.
    keeper.SetPersistent();
    keeper.AddComponent<LoadSceneAsinc>().LoadScene("Levels");
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.screens().currentName(), "Levels");
    EXPECT_NE(engine.Find("Keeper"), nullptr) << "the done flag is seen on the next frame";
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Find("Keeper"), nullptr);
}

// Starts the load through the handler table, with the screen name passed as a string argument.
// Call returns true when it has run the handler.
TEST_F(LoadSceneAsincTest, LoadByHandlerName) {
    platform::Object& keeper = engine.CreateObject("Keeper");
    keeper.SetPersistent();
    auto& loader = keeper.AddComponent<LoadSceneAsinc>();
    EXPECT_TRUE(
        loader.Handlers().Call(loader, "LoadScene", platform::HandlerArg{std::string("Levels")}));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.screens().currentName(), "Levels");
}

}  // namespace

// The level map at 1920×1080, software renderer, offscreen: building the screen and drawing its
// first frame on a fresh window (nothing drawn before), on one that has drawn the menus' shared
// backdrop (as when the player comes from the start screen) and on one that has drawn the map
// before; and heap allocations per frame once the map stands still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/screens.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/settings_store.h"
#include "scenes/game_setup.h"
#include "scenes/menu_widgets.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
// Past the won levels' bursts, which end within a second and a half.
constexpr int kSettleFrames = 120;
// A screen with only the menus' backdrop: what the start screen has drawn before the map opens.
constexpr const char* kBackdropScreen = "MenuBackdrop";

// A player with the first three levels won and some runes, nothing sent over the network.
void PrepareEngine(Engine& engine) {
    engine.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
    RegisterGame(engine);
    engine.screens().Register(kBackdropScreen, Variables::LevelsMax,
                              [](Engine& e) { menu_widgets::BeginMenuScreen(e); });
    engine.settings().SetInt(SaveKey::LevelStars(0), 3);
    engine.settings().SetInt(SaveKey::LevelStars(1), 1);
    engine.settings().SetInt(SaveKey::LevelStars(2), 2);
    engine.settings().SetInt("RuneCount_SaveKey", 1250);
}

double TimedLoadAndFirstFrame(Engine& engine, SdlHost& host) {
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScreen("Levels");
    host.StepFrame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A first visit on a window that has drawn `before` (nothing when empty).
void MeasureFirstVisit(benchmark::State& state, const char* before) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Engine> engine(std::in_place, platform::bench::QuietOptions());
        PrepareEngine(*engine);
        std::optional<SdlHost> host(std::in_place, *engine, platform::bench::FullHdWindow());
        if (before != nullptr) {
            engine->LoadScreen(before);
        }
        host->StepFrame(kFrame);
        state.ResumeTiming();
        state.SetIterationTime(TimedLoadAndFirstFrame(*engine, *host));
        state.PauseTiming();
        host.reset();
        engine.reset();
        state.ResumeTiming();
    }
}

// Every picture and text drawn for the first time, the backdrop included.
void BM_LevelsScreenBuildAndFirstFrameCold(benchmark::State& state) {
    MeasureFirstVisit(state, nullptr);
}
BENCHMARK(BM_LevelsScreenBuildAndFirstFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the start screen: its backdrop is drawn already, the map's own pictures are new.
void BM_LevelsScreenBuildAndFirstFrameFromMenu(benchmark::State& state) {
    MeasureFirstVisit(state, kBackdropScreen);
}
BENCHMARK(BM_LevelsScreenBuildAndFirstFrameFromMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Coming back to the map: the window has drawn it before.
void BM_LevelsScreenBuildAndFirstFrameWarm(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    PrepareEngine(engine);
    SdlHost host(engine, platform::bench::FullHdWindow());
    TimedLoadAndFirstFrame(engine, host);
    for (auto _ : state) {
        state.SetIterationTime(TimedLoadAndFirstFrame(engine, host));
    }
}
BENCHMARK(BM_LevelsScreenBuildAndFirstFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

// The map standing still: events, the engine's frame, drawing and presenting.
void BM_LevelsScreenSteadyFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    PrepareEngine(engine);
    SdlHost host(engine, platform::bench::FullHdWindow());
    engine.LoadScreen("Levels");
    for (int i = 0; i < kSettleFrames; ++i) {
        host.StepFrame(kFrame);
    }
    platform::bench::MeasureAllocations(state, "allocs/frame", [&host] { host.StepFrame(kFrame); });
}
BENCHMARK(BM_LevelsScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

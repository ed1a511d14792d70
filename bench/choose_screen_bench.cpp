// The character screen at 1920×1080, software renderer, offscreen: building it and drawing its
// first frame (goal: under 20 ms, so a screen change drops at most one frame at 60 Hz), and heap
// allocations per steady frame (goal: none).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/engine.h"
#include "platform/core/screens.h"
#include "platform/sdl/sdl_host.h"
#include "scenes/game_setup.h"
#include "scenes/menu_widgets.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
// Past every hero's first blink (at 3.75 s), whose picture is drawn for the first time then.
constexpr int kWarmFrames = 300;
// A build number no game screen uses.
constexpr int kFieldScreen = 9;

// The first visit of a run, from a menu screen: the menus' field is drawn already (the start
// screen and the level map stand on it), the heroes and the screen's own pictures and texts are
// drawn for the first time.
void BM_ChooseScreenFirstVisit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine(bench::QuietOptions());
            SdlHost host(engine, bench::FullHdWindow());
            RegisterGame(engine);
            engine.screens().Register("Field", kFieldScreen,
                                      [](Engine& field) { menu_widgets::BeginMenuScreen(field); });
            engine.LoadScreen("Field");
            host.StepFrame(kFrame);
            state.ResumeTiming();
            engine.LoadScreen("Choose");
            host.StepFrame(kFrame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChooseScreenFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(20);

// A return to the screen: its pictures and texts are drawn already.
void BM_ChooseScreenBuildAndFirstFrame(benchmark::State& state) {
    Engine engine(bench::QuietOptions());
    SdlHost host(engine, bench::FullHdWindow());
    RegisterGame(engine);
    engine.LoadScreen("Choose");
    host.StepFrame(kFrame);
    for (auto _ : state) {
        engine.LoadScreen("Choose");
        host.StepFrame(kFrame);
    }
}
BENCHMARK(BM_ChooseScreenBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

// A hero in focus and its neighbours standing still: the frames a player mostly sees. The heroes'
// faces blink as on the play screen.
void BM_ChooseScreenSteadyFrame(benchmark::State& state) {
    Engine engine(bench::QuietOptions());
    SdlHost host(engine, bench::FullHdWindow());
    RegisterGame(engine);
    engine.LoadScreen("Choose");
    for (int i = 0; i < kWarmFrames; ++i) {
        host.StepFrame(kFrame);
    }
    bench::MeasureAllocations(state, "allocs/frame", [&] { host.StepFrame(kFrame); });
}
BENCHMARK(BM_ChooseScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

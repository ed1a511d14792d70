// The character screen at 1920×1080, software renderer, offscreen: building it and drawing its
// first frame (goal: under 20 ms, so a screen change drops at most one frame at 60 Hz), and heap
// allocations per steady frame (goal: none).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "content/game_setup.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 60;

// The first build draws every picture and text once; later ones find them drawn, as a return
// to the screen does.
void BM_ChooseScreenBuildAndFirstFrame(benchmark::State& state) {
    Engine engine(bench::QuietOptions());
    SdlHost host(engine, bench::FullHdSoftwareWindow());
    RegisterGame(engine);
    engine.LoadScreen("Choose");
    host.StepFrame(kFrame);
    for (auto _ : state) {
        engine.LoadScreen("Choose");
        host.StepFrame(kFrame);
    }
}
BENCHMARK(BM_ChooseScreenBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

// A hero in focus and its neighbours standing still: the frames a player mostly sees.
void BM_ChooseScreenSteadyFrame(benchmark::State& state) {
    Engine engine(bench::QuietOptions());
    SdlHost host(engine, bench::FullHdSoftwareWindow());
    RegisterGame(engine);
    engine.LoadScreen("Choose");
    for (int i = 0; i < kWarmFrames; ++i) {
        host.StepFrame(kFrame);
    }
    bench::MeasureAllocations(state, "allocs/frame", [&] { host.StepFrame(kFrame); });
}
BENCHMARK(BM_ChooseScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

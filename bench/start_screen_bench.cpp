// The start screen at 1920×1080, software renderer, offscreen: entering it and drawing its first
// frame (again, with its pictures already drawn once, and on a fresh window, with every picture
// drawn for the first time), and the heap allocations of its steady frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "scenes/game_setup.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
// Five seconds: past the hero's first blink, whose picture is drawn for the first time then.
constexpr int kWarmFrames = 300;

// The game with the cross-promotion service refused at once, so no request waits on a network.
std::unique_ptr<Engine> MakeGame() {
    auto engine = std::make_unique<Engine>(platform::bench::QuietOptions());
    engine->appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
    RegisterGame(*engine);
    return engine;
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Building the screen and its first frame: events, the engine's frame, drawing, presenting.
double EnterAndDraw(Engine& engine, SdlHost& host) {
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScreen("StartScreen");
    host.StepFrame(kFrame);
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Coming back to the start screen: its pictures are in the art cache already.
void BM_StartScreenEnterAgain(benchmark::State& state) {
    std::unique_ptr<Engine> engine = MakeGame();
    SdlHost host(*engine, platform::bench::FullHdWindow());
    EnterAndDraw(*engine, host);
    for (auto _ : state) {
        state.SetIterationTime(EnterAndDraw(*engine, host));
    }
}
BENCHMARK(BM_StartScreenEnterAgain)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of the app: a fresh window draws every picture of the screen once. The
// counters split the time into building the screen and its first frame.
void BM_StartScreenFirstEntrance(benchmark::State& state) {
    double buildSeconds = 0.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> engine = MakeGame();
        auto host = std::make_unique<SdlHost>(*engine, platform::bench::FullHdWindow());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine->LoadScreen("StartScreen");
        const auto built = std::chrono::steady_clock::now();
        host->StepFrame(kFrame);
        const auto drawn = std::chrono::steady_clock::now();
        buildSeconds += Seconds(built - start);
        frameSeconds += Seconds(drawn - built);
        state.SetIterationTime(Seconds(drawn - start));
        state.PauseTiming();
        host.reset();
        engine.reset();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["buildMs"] = buildSeconds * 1000.0 / iterations;
    state.counters["firstFrameMs"] = frameSeconds * 1000.0 / iterations;
}
BENCHMARK(BM_StartScreenFirstEntrance)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A frame of the screen at rest, five seconds in: the hero idles and blinks, nothing is pressed.
void BM_StartScreenSteadyFrame(benchmark::State& state) {
    std::unique_ptr<Engine> engine = MakeGame();
    SdlHost host(*engine, platform::bench::FullHdWindow());
    engine->LoadScreen("StartScreen");
    for (int i = 0; i < kWarmFrames; ++i) {
        host.StepFrame(kFrame);
    }
    platform::bench::MeasureAllocations(state, "allocs/frame", [&host] { host.StepFrame(kFrame); });
}
BENCHMARK(BM_StartScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

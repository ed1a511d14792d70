// The SDL host on the play screen ("Game") at 1920×1080, software renderer, offscreen: its frame
// against an empty clear-and-present, the runtime's own frame work, and heap allocations per
// frame once the first second has passed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "content/game_setup.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/settings_store.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 60;
// The level runs on by itself towards its end; it is started again before that, untimed.
constexpr int kFramesPerRun = 600;

// The play screen past its tutorial, one second in.
void StartLevel(Engine& engine, const std::function<void()>& frame) {
    engine.settings().SetInt("TutorialIsDone_SaveKey0", 1);
    engine.LoadScreen("Game");
    for (int i = 0; i < kWarmFrames; ++i) {
        frame();
    }
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Milliseconds a clear-and-present takes on an empty host of the same size.
double EmptyFrameMilliseconds(int frames) {
    Engine engine(platform::bench::QuietOptions());
    SdlHost host(engine, platform::bench::FullHdSoftwareWindow());
    host.StepFrame(kFrame);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        host.Draw();
        host.Present();
    }
    return Seconds(std::chrono::steady_clock::now() - start) * 1000.0 / frames;
}

void BM_HostEmptyFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    SdlHost host(engine, platform::bench::FullHdSoftwareWindow());
    host.StepFrame(kFrame);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        host.Draw();
        host.Present();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostEmptyFrame)->Unit(benchmark::kMillisecond);

// The whole frame: events, the engine's frame, drawing and presenting.
void BM_HostGameFrame(benchmark::State& state) {
    const double emptyMs = EmptyFrameMilliseconds(300);
    Engine engine(platform::bench::QuietOptions());
    RegisterGame(engine);
    SdlHost host(engine, platform::bench::FullHdSoftwareWindow());
    const auto frame = [&host] { host.StepFrame(kFrame); };
    StartLevel(engine, frame);
    std::uint64_t allocations = 0;
    double seconds = 0.0;
    int sinceStart = 0;
    for (auto _ : state) {
        if (++sinceStart == kFramesPerRun) {
            StartLevel(engine, frame);
            sinceStart = 0;
        }
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double spent = Seconds(std::chrono::steady_clock::now() - start);
        allocations += bench::AllocationCount() - before;
        seconds += spent;
        state.SetIterationTime(spent);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    state.counters["emptyMs"] = emptyMs;
    state.counters["xEmpty"] = seconds * 1000.0 / iterations / emptyMs;
}
BENCHMARK(BM_HostGameFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The runtime's own work on the play screen: the engine's frame alone, nothing drawn.
void BM_HostEngineFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    RegisterGame(engine);
    const auto frame = [&engine] { engine.Frame(kFrame); };
    StartLevel(engine, frame);
    std::uint64_t allocations = 0;
    int sinceStart = 0;
    for (auto _ : state) {
        if (++sinceStart == kFramesPerRun) {
            state.PauseTiming();
            StartLevel(engine, frame);
            sinceStart = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostEngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The runtime core's frame: many routines each waiting a frame, and what a steady frame allocates.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/core/engine.h"

namespace {

class Spinner : public platform::Component {};

platform::Routine WaitFramesForever() {
    for (;;) {
        co_await platform::WaitForFrame();
    }
}

platform::EngineOptions QuietOptions() {
    platform::EngineOptions options;
    options.echoLogToStderr = false;
    return options;
}

void StartRoutines(platform::Engine& engine, int count) {
    // Spread over objects the way enemies and backdrop layers own theirs.
    for (int i = 0; i < count; i += 10) {
        auto& owner = engine.CreateObject("Owner").AddComponent<Spinner>();
        for (int j = 0; j < 10 && i + j < count; ++j) {
            owner.StartCoroutine(WaitFramesForever());
        }
    }
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    const int count = static_cast<int>(state.range(0));
    StartRoutines(engine, count);
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
    }
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    StartRoutines(engine, 10000);
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    const std::uint64_t before = platform::bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    const std::uint64_t allocations = platform::bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames == 0 ? 1 : frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

// Starting and finishing a short routine, as every enemy run does: frames come from the pool.
void BM_RoutineStartAllocations(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    auto& owner = engine.CreateObject("Owner").AddComponent<Spinner>();
    auto shortRoutine = []() -> platform::Routine { co_await platform::WaitForFrame(); };
    owner.StartCoroutine(shortRoutine());
    engine.Frame(1.0 / 60.0);
    const std::uint64_t before = platform::bench::AllocationCount();
    std::uint64_t starts = 0;
    for (auto _ : state) {
        owner.StartCoroutine(shortRoutine());
        engine.Frame(1.0 / 60.0);
        ++starts;
    }
    state.counters["allocs_per_start"] =
        static_cast<double>(platform::bench::AllocationCount() - before) /
        static_cast<double>(starts == 0 ? 1 : starts);
}
BENCHMARK(BM_RoutineStartAllocations);

}  // namespace

// The runtime core's frame: many routines each waiting a frame, many components of which a few
// update, and what a steady frame allocates.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "platform/core/engine.h"

namespace {

using platform::bench::QuietOptions;

class Spinner : public platform::Component {};

platform::Routine WaitFramesForever() {
    for (;;) {
        co_await platform::WaitForFrame();
    }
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
    platform::bench::RunFrames(engine, 60, 1.0 / 60.0);
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
    }
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    StartRoutines(engine, 10000);
    platform::bench::RunFrames(engine, 60, 1.0 / 60.0);
    platform::bench::MeasureAllocations(state, "allocs_per_frame",
                                        [&] { engine.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

class Ticker : public platform::Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// Enemy-like objects three levels deep, each with two components that have no per-frame step
// and one that updates: the frame should cost what the updating ones do, not the rest.
void BM_FrameWithDeepComponents(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    const int count = static_cast<int>(state.range(0));
    platform::Object& field = engine.CreateObject("Field");
    for (int i = 0; i < count; ++i) {
        platform::Object& body = field.CreateChild("Enemy").CreateChild("Body");
        body.AddComponent<Spinner>();
        body.AddComponent<Spinner>();
        body.AddComponent<Ticker>();
    }
    platform::bench::RunFrames(engine, 2, 1.0 / 60.0);
    platform::bench::MeasureAllocations(state, "allocs_per_frame",
                                        [&] { engine.Frame(1.0 / 60.0); });
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithDeepComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Starting and finishing a short routine, as every enemy run does: frames come from the pool.
void BM_RoutineStartAllocations(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    auto& owner = engine.CreateObject("Owner").AddComponent<Spinner>();
    auto shortRoutine = []() -> platform::Routine { co_await platform::WaitForFrame(); };
    owner.StartCoroutine(shortRoutine());
    engine.Frame(1.0 / 60.0);
    platform::bench::MeasureAllocations(state, "allocs_per_start", [&] {
        owner.StartCoroutine(shortRoutine());
        engine.Frame(1.0 / 60.0);
    });
}
BENCHMARK(BM_RoutineStartAllocations);

}  // namespace

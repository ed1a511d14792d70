#pragma once
// What the benchmarks share: a quiet in-memory engine, warm-up frames, and the heap allocations
// a measured loop makes per step.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/services/standard_services.h"

namespace platform::bench {

// Everything in memory; the log stays off stderr so it does not mix with the results.
inline EngineOptions QuietOptions() {
    EngineOptions options;
    options.echoLogToStderr = false;
    options.services = OpenStandardServices;
    return options;
}

// `count` frames of `seconds` each.
inline void RunFrames(Engine& engine, int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        engine.Frame(seconds);
    }
}

// Runs `step` once per benchmark iteration and sets `counter` to the heap allocations per step.
template <typename Step>
void MeasureAllocations(benchmark::State& state, const char* counter, Step&& step) {
    const std::uint64_t before = AllocationCount();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    const std::uint64_t allocations = AllocationCount() - before;
    state.counters[counter] =
        steps == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(steps);
}

}  // namespace platform::bench

// The automation's `load` run many times in a row with no frame between (goal: time per load
// the same at 50 and at 400 loads, since nothing of the screens replaced stays behind).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench/bench_support.h"
#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "scenes/game_setup.h"

namespace {

void BM_PlayScreenLoadsInARow(benchmark::State& state) {
    std::string script;
    for (int i = 0; i < state.range(0); ++i) {
        script += "load Game\n";
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            platform::Engine engine(platform::bench::QuietOptions());
            RegisterGame(engine);
            platform::HeadlessHost host(engine);
            platform::ScriptRunner runner(engine, host, 60.0);
            std::istringstream in(script);
            std::ostringstream out;
            state.ResumeTiming();
            benchmark::DoNotOptimize(runner.Run(in, out));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayScreenLoadsInARow)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Times single text lookups by key, with the device language set to "ru" before the first one.
 * Four keys are taken in turn, index 3 wrapping to 0, so the figure averages over them.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "bench/bench_support.h"
#include "common/localizator.h"
#include "platform/core/engine.h"

namespace {

void BM_LocalizatorGetTextValue(benchmark::State& state) {
    platform::Engine engine(platform::bench::QuietOptions());
    engine.device().SetLanguage("ru");
    constexpr std::array<std::string_view, 4> keys = {"connecting_no_load", "vellor_7", "DOUBLEads",
                                                      "start"};
    std::size_t next = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a lookup whose result is unused.
        benchmark::DoNotOptimize(Localizator::GetTextValue(keys[next]));
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(BM_LocalizatorGetTextValue);

}  // namespace

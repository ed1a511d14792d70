#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "frontend/localizator.h"
#include "platform/core/engine.h"

namespace {

void BM_LocalizatorGetTextValue(benchmark::State& state) {
    platform::EngineOptions options;
    options.echoLogToStderr = false;
    platform::Engine engine(options);
    engine.device().SetLanguage("ru");
    constexpr std::array<std::string_view, 4> keys = {"connecting_no_load", "vellor_7", "DOUBLEads",
                                                      "start"};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Localizator::GetTextValue(keys[next]));
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(BM_LocalizatorGetTextValue);

}  // namespace

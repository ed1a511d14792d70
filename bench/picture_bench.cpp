// Picture bombs: a few bytes that claim 40000x40000 pixels are refused on their header, before
// the window host's decoder could ask for gigabytes. Reports the largest allocation made.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/core/picture_store.h"
#include "platform/sdl/sdl_picture_decoder.h"
#include "tests/picture_fixtures.h"

namespace {

namespace fx = picture_fixtures;

// The formats are numbered 0 to 3 to match the benchmark's range; SVG takes the default branch, so
// the function returns a picture for any number.
std::string Bomb(int format) {
    switch (format) {
        case 0:
            return fx::Png(40000, 40000);
        case 1:
            return fx::Jpeg(40000, 40000);
        case 2:
            // Only the height is huge: 16 by 40000 is just 640,000 pixels, so this one has to be
            // refused for its side, not its area.
            return fx::Gif(16, 40000);
        default:
            return fx::Svg(R"(width="40000" height="40000")");
    }
}

void BM_PictureBombRefused(benchmark::State& state) {
    platform::LogSink log;
    log.SetEchoToStderr(false);
    platform::PictureStore store(log);
    const platform::SdlPictureDecoder decoder;
    store.SetDecoder(&decoder);
    const std::string bomb = Bomb(static_cast<int>(state.range(0)));
    // The bytes of the largest square picture at four bytes a pixel. The cast comes first so that
    // the product is computed in size_t; a side of 4096 would give 67,108,864.
    const std::size_t capBytes = static_cast<std::size_t>(store.maxSide()) * store.maxSide() * 4;
    // Reset only after the store and the bomb are built, so their own allocations do not count.
    platform::bench::ResetLargestAllocation();
    std::string error;
    for (auto _ : state) {
        // Emptied each time, so what is left after the loop is the last refusal's message, which
        // becomes the label.
        error.clear();
        const auto decoded = store.Decode(bomb, error);
        if (decoded != nullptr) {
            state.SkipWithError("the bomb was decoded");
            return;
        }
        benchmark::DoNotOptimize(error.data());
    }
    const std::size_t largest = platform::bench::LargestAllocation();
    state.counters["largestAllocationBytes"] = static_cast<double>(largest);
    if (largest > capBytes) {
        state.SkipWithError("an allocation above the picture cap");
    }
    state.SetLabel(error);
}
BENCHMARK(BM_PictureBombRefused)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

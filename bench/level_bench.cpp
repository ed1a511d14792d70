// A whole level played headless by the built-in player, against real time, and what a play
// frame allocates once the countdown is over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "autoplay/auto_player.h"
#include "bench/bench_support.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/services/settings_store.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

constexpr double kFps = 60.0;
// Its target takes about a minute of game time to reach.
constexpr int kLevel = 5;

// Builds a new engine on each call, so no run inherits another's objects or settings. The fixed
// seed gives every engine the same random starting point.
std::unique_ptr<platform::Engine> MakeGame() {
    platform::EngineOptions options = platform::bench::QuietOptions();
    options.seed = 5;
    auto engine = std::make_unique<platform::Engine>(options);
    RegisterGame(*engine);
    engine->settings().SetInt(SaveKey::TutorialIsDone(), 1);
    // No cross-promotion requests leave the machine while measuring.
    engine->device().SetNetworkReachable(false);
    // Static state outlives any one engine, so it is set again for each game.
    Variables::CurrentCharacter = 0;
    return engine;
}

// Setup and teardown run with the benchmark's timer paused. playSeconds is summed from a separate
// clock around the autoplay call alone, because the ratio below needs its own wall time.
void BM_WholeLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0.0;
    double playSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::Engine> engine = MakeGame();
        platform::HeadlessHost host(*engine);
        std::ostringstream out;
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        RunAutoplay(*engine, host, kFps, kLevel, kLevel, out);
        playSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Must be read before the reset below destroys the engine and its clock.
        gameSeconds += engine->clock().time();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["game_seconds"] = gameSeconds / iterations;
    // Ratio of the sums, not a mean of per-run ratios: 300 game seconds played in 2 real seconds
    // give 150.
    state.counters["times_real_time"] = gameSeconds / playSeconds;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelPlayFrameAllocations(benchmark::State& state) {
    std::unique_ptr<platform::Engine> engine = MakeGame();
    Variables::CurrentLevel = kLevel;
    Variables::InfinityLvl = false;
    engine->LoadScreen("Game");
    AutoPlayer player(*engine, AutoPlayer::Settings::From(engine->appSettings()));
    // The player acts first, so the engine's frame that follows already sees its input. Warm-up
    // and measurement share this step.
    const auto frame = [&] {
        player.Step(static_cast<float>(1.0 / kFps));
        engine->Frame(1.0 / kFps);
    };
    // Past the countdown, with enemies running.
    for (int i = 0; i < static_cast<int>(6.0 * kFps); ++i) {
        // 6.0 * 60 makes 360 unmeasured frames.
        frame();
    }
    platform::bench::MeasureAllocations(state, "allocs_per_frame", frame);
}
// The count is fixed to stay inside the level: at one frame per iteration, 1800 are 30 game
// seconds, 36 with the warm-up, short of the minute or so the level takes.
BENCHMARK(BM_LevelPlayFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace

// Enemies at play: one grey-level change told to every enemy of the level content, and what a
// frame of a running level allocates.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "enemies/level_content_manager.h"
#include "platform/core/engine.h"
#include "platform/services/settings_store.h"
#include "play/game_controller.h"
#include "scenes/game_level_content.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

using platform::bench::QuietOptions;

constexpr double kFrame = 1.0 / 60.0;

// The authored level content of a level past the tutorial, warmed up for `seconds`.
void BuildLevel(platform::Engine& engine, int level, double seconds) {
    Variables::CurrentLevel = level;
    engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
    BuildLevelContent(engine, {});
    platform::bench::RunFrames(engine, static_cast<int>(seconds / kFrame), kFrame);
}

void BM_GradientChangeWithEveryEnemySubscribed(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    BuildLevel(engine, 11, 1.0);
    float value = 0.0f;
    for (auto _ : state) {
        value = value >= 1.0f ? 0.0f : value + 0.01f;
        GameController::_GradientValue(value);
    }
    state.counters["subscribers"] =
        static_cast<double>(GameController::GradientValueIsChangedDel.size());
}
BENCHMARK(BM_GradientChangeWithEveryEnemySubscribed)->Unit(benchmark::kNanosecond);

void BM_PlayFrameAllocations(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    // Long enough for every pack's kind to have run once.
    BuildLevel(engine, 10, 60.0);
    platform::bench::MeasureAllocations(state, "allocs_per_frame", [&] { engine.Frame(kFrame); });
}
BENCHMARK(BM_PlayFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

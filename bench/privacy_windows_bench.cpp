// The consent window of a first start at 1920×1080, software renderer, offscreen: building the
// start screen under it and drawing its first frame ("Loading...") and the next (the policy
// line and the policy), in the scripts that cost the most to draw. Either the window is fresh,
// every font and picture opened cold, or the start screen has been drawn once without the
// consent window, so that only the window's own pictures and its script's fonts are cold.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "privacy/privacy_localizator.h"
#include "scenes/game_setup.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::string_view kAppear = "PrivacyPolicyApplyWindow.Appear";

// Latin for comparison, then the scripts with shaping, right-to-left text or large faces.
constexpr std::array<const char*, 7> kLocales = {"en_US", "ar_EG", "he_IL", "th_TH",
                                                 "ja_JP", "ko_KR", "zh_TW"};

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void BM_ConsentWindowFirstFrameColdFonts(benchmark::State& state) {
    const char* locale = kLocales[static_cast<std::size_t>(state.range(0))];
    const bool screenDrawnBefore = state.range(1) != 0;
    state.SetLabel(std::string(locale) +
                   (screenDrawnBefore ? " screen drawn before" : " all cold"));
    double buildMs = 0.0;
    double firstFrameMs = 0.0;
    double readyFrameMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(platform::bench::QuietOptions());
        engine->appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        engine->device().SetLanguage(locale);
        RegisterGame(*engine);
        // The language is chosen again, from this device, at the window's first text.
        PrivacyLocalizator::LanguageDefined = false;
        auto host = std::make_unique<SdlHost>(*engine, platform::bench::FullHdWindow());
        if (screenDrawnBefore) {
            engine->settings().SetInt(kAppear, 1);
            engine->LoadScreen("StartScreen");
            host->StepFrame(kFrame);
            engine->settings().DeleteKey(kAppear);
        }
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        engine->LoadScreen("StartScreen");
        const auto built = std::chrono::steady_clock::now();
        host->StepFrame(kFrame);
        const auto first = std::chrono::steady_clock::now();
        host->StepFrame(kFrame);
        const auto ready = std::chrono::steady_clock::now();
        buildMs += Milliseconds(built - start);
        firstFrameMs += Milliseconds(first - built);
        readyFrameMs += Milliseconds(ready - first);
        state.SetIterationTime(Milliseconds(first - start) / 1000.0);

        state.PauseTiming();
        host.reset();
        engine.reset();
        state.ResumeTiming();
    }
    PrivacyLocalizator::LanguageDefined = false;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["buildMs"] = buildMs / iterations;
    state.counters["firstFrameMs"] = firstFrameMs / iterations;
    state.counters["readyFrameMs"] = readyFrameMs / iterations;
}
BENCHMARK(BM_ConsentWindowFirstFrameColdFonts)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(kLocales.size()) - 1, 1),
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

// The privacy screens' texts: building the 32-language table, looking a text up, and the first
// drawing of one language's texts with the fonts opened cold, as the consent window's first
// frame does them.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/text_rasterizer.h"
#include "platform/ui/text_layout.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_texts.h"

namespace {

using Language = PrivacyLocalizator::Language;

constexpr std::array<std::string_view, 6> kWindowKeys = {
    "PrivacyPolicy.Loading",
    "PrivacyPolicy.PolicyText",
    "PrivacyPolicy.LostIntenetConnection",
    "PrivacyPolicy.PolicyButton",
    "PrivacyPolicy.CheckConnection",
    "PrivacyPolicy.Apply",
};

void BM_PrivacyBuildTable(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildPrivacyTexts());
    }
}
BENCHMARK(BM_PrivacyBuildTable)->Unit(benchmark::kMicrosecond);

void BM_PrivacyGetTextValue(benchmark::State& state) {
    platform::Engine engine(platform::bench::QuietOptions());
    engine.device().SetLanguage("ja_JP.UTF-8");
    PrivacyLocalizator::LanguageDefined = false;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrivacyLocalizator::GetTextValue(kWindowKeys[next]));
        next = (next + 1) % kWindowKeys.size();
    }
    PrivacyLocalizator::LanguageDefined = false;
}
BENCHMARK(BM_PrivacyGetTextValue);

// Fresh fonts each time: fontconfig's chains for the scripts met, the faces opened, then the
// window's six texts laid out at 28 px in a 900 px column and rasterised line by line.
void BM_PrivacyFirstDrawingColdFonts(benchmark::State& state) {
    const auto language = static_cast<Language>(state.range(0));
    state.SetLabel(std::string(PrivacyLocalizator::LanguageName(language)));
    TTF_Init();
    platform::Engine engine(platform::bench::QuietOptions());
    engine.device().SetLanguage(language == Language::ChineseTraditional ? "zh_TW" : "en_US");
    std::vector<std::string> texts;
    for (const std::string_view key : kWindowKeys) {
        texts.push_back(PrivacyLocalizator::GetTextValueForLanguage(key, language));
    }
    for (auto _ : state) {
        platform::FontLibrary fonts;
        platform::FontTextMetrics metrics(fonts);
        platform::TextRasterizer rasterizer(fonts, metrics);
        platform::TextLayoutOptions options;
        options.style.size = 28.0f;
        options.width = 900.0f;
        for (const std::string& text : texts) {
            const platform::TextLayout layout = platform::LayOutText(text, options, metrics);
            for (const platform::TextLine& line : layout.lines) {
                for (const platform::PlacedRun& placed : line.runs) {
                    SDL_FreeSurface(rasterizer.RenderLine(placed.run.text, placed.run.bold,
                                                          placed.run.italic, 28));
                }
            }
        }
    }
    TTF_Quit();
}
BENCHMARK(BM_PrivacyFirstDrawingColdFonts)
    ->DenseRange(0, static_cast<int>(PrivacyLocalizator::kLanguageCount) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

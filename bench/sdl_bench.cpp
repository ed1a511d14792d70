// The SDL host's frame at 1920×1080 with the software renderer offscreen: a play-field scene
// (full-screen backdrop, two tiled layers, a few labels) against an empty clear-and-present.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "bench/alloc_counter.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/standard_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

const char* const kBackdropSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="108" viewBox="0 0 192 108">)"
    R"(<rect width="192" height="108" fill="#ffffff"/></svg>)";
const char* const kHillsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100" viewBox="0 0 400 100">)"
    R"(<path d="M0 100 Q100 10 200 60 T400 40 V100 Z" fill="#ffffff"/>)"
    R"(<circle cx="300" cy="70" r="20" fill="#dddddd"/></svg>)";
const char* const kCloudsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100" viewBox="0 0 300 100">)"
    R"(<ellipse cx="70" cy="50" rx="60" ry="25" fill="#ffffff"/>)"
    R"(<ellipse cx="210" cy="40" rx="50" ry="20" fill="#ffffff"/></svg>)";

// Its own content folder with the scene's art, removed afterwards.
class BenchContent {
public:
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's folders.
    BenchContent()
        : dir_(std::filesystem::temp_directory_path() /
               ("greyhide_sdl_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "art");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the engine is given the folder.
        std::ofstream(dir_ / "art" / "backdrop.svg") << kBackdropSvg;
        std::ofstream(dir_ / "art" / "hills.svg") << kHillsSvg;
        std::ofstream(dir_ / "art" / "clouds.svg") << kCloudsSvg;
    }
    ~BenchContent() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Owns everything one benchmark needs. The order of the members matters: the folder is made first,
// then the engine that reads from it, then the host that draws the engine. Destruction runs
// backwards, so the folder goes last.
class Bench {
public:
    // Options reads content_, which is ready by now because it is declared before engine_. The
    // host is made in the body, once the engine is complete.
    Bench() : engine_(Options(content_.dir())) {
        host_.emplace(engine_, platform::bench::FullHdWindow());
    }

    Engine& engine() { return engine_; }
    SdlHost& host() { return *host_; }

    // Puts the backdrop at order 0 and both tiled layers at order 1. The backdrop's 17.8 by 10
    // units have the window's 16:9 shape, so it can fill the whole picture.
    void BuildScene() {
        AddSprite("backdrop.svg", {17.8f, 10.0f}, {0.0f, 0.0f}, 0).SetColor(Color::Grey(0.4f));
        SpriteRenderer& hills = AddSprite("hills.svg", {8.0f, 2.0f}, {0.0f, -3.5f}, 1);
        hills.SetDrawMode(SpriteDrawMode::Tiled);
        // The strip to be covered, as against the 8-unit width of one picture: 36 / 8 makes four
        // and a half hills side by side. The clouds below repeat 30 / 6 = 5 times.
        hills.SetSize({36.0f, 2.0f});
        SpriteRenderer& clouds = AddSprite("clouds.svg", {6.0f, 2.0f}, {0.0f, 3.0f}, 1);
        clouds.SetDrawMode(SpriteDrawMode::Tiled);
        clouds.SetSize({30.0f, 2.0f});
        // Partly transparent, so this layer has to be blended with the backdrop instead of simply
        // covering it.
        clouds.SetColor(Color::White().WithAlpha(0.7f));

        Object& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // The labels differ on purpose in what they ask of text drawing: digits, Cyrillic letters,
        // a bold run within a line, and a longer sentence.
        AddLabel(canvas, "12 / 40", {0.02f, 0.9f}, {0.3f, 0.98f});
        AddLabel(canvas, "Уровень 3", {0.4f, 0.9f}, {0.6f, 0.98f});
        AddLabel(canvas, "<b>Runes</b> 250", {0.7f, 0.9f}, {0.98f, 0.98f});
        AddLabel(canvas, "Hide from the greys: drag the bar to match them", {0.1f, 0.02f},
                 {0.9f, 0.12f});
    }

private:
    // Static because it is called while engine_ is still being constructed; it may use only its
    // argument.
    static EngineOptions Options(const std::filesystem::path& content) {
        EngineOptions options;
        options.echoLogToStderr = false;
        options.services = OpenStandardServices;
        options.contentDir = content;
        return options;
    }
    // The art's file name also names the object. The returned reference lets the caller set
    // colour, draw mode and size on the sprite just made.
    SpriteRenderer& AddSprite(const std::string& art, Vector2 size, Vector2 at, int order) {
        Object& object = engine_.CreateObject(art);
        Transform::Of(object).SetLocalPosition(at);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>(Sprite{art, size});
        sprite.SetSortingOrder(order);
        return sprite;
    }
    static void AddLabel(Object& canvas, const std::string& text, Vector2 min, Vector2 max) {
        Object& object = canvas.CreateChild("Label");
        RectTransform& rect = RectTransform::Of(object);
        rect.SetAnchors(min, max);
        // Nothing is added to the area between the anchors, so each label's box is a fixed share
        // of the canvas: 0.02 to 0.3 is 28% of its width.
        rect.SetSizeDelta({0.0f, 0.0f});
        Label& label = object.AddComponent<Label>(text);
        label.SetFontSize(48.0f);
        label.SetAlignment(TextAnchor::MiddleCenter);
    }

    BenchContent content_;
    Engine engine_;
    std::optional<SdlHost> host_;
};

// Takes the counter's value from before the loop and has the library divide the growth by the
// iterations: 600 allocations over 200 frames are reported as 3.
void CountAllocations(benchmark::State& state, std::uint64_t before) {
    const auto made = static_cast<double>(bench::AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

void BM_SdlClearAndPresent(benchmark::State& state) {
    Bench bench;
    // One full frame first, so that what the host sets up on its first frame is not counted.
    bench.host().StepFrame(kFrame);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Draws and presents without the engine's frame, which leaves the host's own cost for an
        // empty scene.
        bench.host().Draw();
        bench.host().Present();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_SdlClearAndPresent)->Unit(benchmark::kMillisecond);

void BM_SdlSceneFrame(benchmark::State& state) {
    Bench bench;
    bench.BuildScene();
    for (int i = 0; i < 5; ++i) {
        bench.host().StepFrame(kFrame);  // rasterise the art and the labels once
    }
    // Read after the warm-up frames, so the allocations for the first drawing of art and labels
    // stay out of the average.
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        bench.host().StepFrame(kFrame);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_SdlSceneFrame)->Unit(benchmark::kMillisecond);

// The same scene standing still, as the window's loop runs it: the engine's frame and the
// recording of the drawing, but no painting; what a paused game costs a frame.
void BM_SdlStillSceneFrame(benchmark::State& state) {
    // Built and warmed up exactly like the scene benchmark above, so the two results can be
    // compared directly.
    Bench bench;
    bench.BuildScene();
    for (int i = 0; i < 5; ++i) {
        bench.host().StepFrame(kFrame);
    }
    const std::uint64_t before = bench::AllocationCount();
    int painted = 0;
    for (auto _ : state) {
        // The result tells whether this frame was painted, and the loop counts those that were.
        painted += bench.host().StepFrameIfChanged(kFrame) ? 1 : 0;
    }
    CountAllocations(state, before);
    // The share of frames painted: 0 means that the still scene was never painted again, 1 that
    // each frame was, in which case the time is not that of a standing scene.
    state.counters["painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SdlStillSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

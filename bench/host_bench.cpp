// The SDL host on the play screen ("Game") at 1920×1080, software renderer, offscreen, with the
// built-in player at the scrollbar: its frame once the countdown is over against an empty
// clear-and-present and a plain-SDL replay of the same frame (rawReplay), both measured in rounds
// between its frames, the runtime's own frame work, and the heap allocations (every malloc, from
// any library) per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/auto_player.h"
#include "bench/alloc_counter.h"
#include "bench/alloc_sites.h"
#include "bench/bench_support.h"
#include "bench/sdl_bench_support.h"
#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/core/time.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/sdl_host.h"
#include "play/game_controller.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
// Measured frames per run: 25 seconds of play, most of a level.
constexpr int kMeasuredFrames = 1500;
// Game frames between two rounds of floor frames. A game frame follows the game's own last frame
// on the same pixels, as when it is played, and not another program's full-screen drawing;
// half a second apart, both still see the same machine load.
constexpr int kFramesPerRound = 30;

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// One level played by the built-in player, started again once it ends; frames before the
// countdown is over and from the level's end on are not play.
class PlayedLevel {
public:
    PlayedLevel(Engine& engine, FrameDriver& driver, int level)
        : PlayedLevel(engine, driver, level, AutoPlayer::Settings::From(engine.appSettings())) {}
    PlayedLevel(Engine& engine, FrameDriver& driver, int level, AutoPlayer::Settings player)
        : engine_(engine), driver_(driver), player_(engine, player), level_(level) {}

    // Untimed frames until the level is in play: its countdown, or a fresh start after its end.
    // Returns how many it took (0 when the level was in play already).
    int ReachPlay() {
        int frames = 0;
        for (; !InPlay(); ++frames) {
            if (!controller_ || controller_->levelEnded()) {
                Start();
            }
            Act();
            driver_.StepFrame(kFrame);
        }
        return frames;
    }
    // The player's look and input before a frame, which the host's frame then carries out.
    void Act() { player_.Step(static_cast<float>(kFrame)); }
    // Whether the level has come to its end, and which end its window shows.
    bool ended() const { return controller_ && controller_->levelEnded(); }
    bool won() const { return controller_ && Shown(controller_->WinWindow); }
    bool lost() const { return controller_ && Shown(controller_->LoseWindow); }
    // Whether play has stopped: at the level's end, or for a window over it.
    bool interrupted() const {
        return ended() ||
               (controller_ && (Shown(controller_->ADSWindow) || Shown(controller_->PauseWindow)));
    }

private:
    static bool Shown(const ObjectRef& window) {
        const Object* object = window.Get();
        return object != nullptr && object->activeInHierarchy();
    }
    bool InPlay() const {
        // The countdown freezes the game; the end slows it down to a stop.
        return controller_ && !controller_->levelEnded() && Time::timeScale() > 0.0f;
    }
    void Start() {
        engine_.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        Variables::CurrentLevel = level_;
        Variables::InfinityLvl = false;
        engine_.LoadScreen("Game");
        player_.Forget();
        controller_ = engine_.FindObjectOfType<GameController>();
    }

    Engine& engine_;
    FrameDriver& driver_;
    AutoPlayer player_;
    int level_;
    ComponentRef<GameController> controller_;
};

// Per-frame times and allocation counts, summed up as Google Benchmark counters.
class FrameRecord {
public:
    FrameRecord() {
        milliseconds_.reserve(kMeasuredFrames);
        allocations_.reserve(kMeasuredFrames);
    }
    void Add(double milliseconds, std::uint64_t allocations) {
        milliseconds_.push_back(milliseconds);
        allocations_.push_back(static_cast<double>(allocations));
    }
    void Report(benchmark::State& state) const {
        state.counters["medianMs"] = Median(milliseconds_);
        state.counters["p99Ms"] = Percentile(milliseconds_, 0.99);
        state.counters["longestMs"] = Longest(milliseconds_);
        if (!allocations_.empty()) {
            double sum = 0.0;
            for (const double a : allocations_) {
                sum += a;
            }
            state.counters["allocs/frame"] = sum / static_cast<double>(allocations_.size());
            state.counters["allocsMedian"] = Median(allocations_);
            state.counters["allocsP99"] = Percentile(allocations_, 0.99);
            state.counters["allocsWorst"] = Longest(allocations_);
        }
    }
    double median() const { return Median(milliseconds_); }

private:
    static double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }
    // The value `share` of the way up the sorted values (0.5 the median).
    static double Percentile(std::vector<double> values, double share) {
        if (values.empty()) {
            return 0.0;
        }
        const auto at = values.begin() +
                        static_cast<std::ptrdiff_t>(std::min(
                            values.size() - 1, static_cast<std::size_t>(share * values.size())));
        std::nth_element(values.begin(), at, values.end());
        return *at;
    }
    static double Longest(const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    }

    std::vector<double> milliseconds_;
    std::vector<double> allocations_;
};

void BM_HostEmptyFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    SdlHost host(engine, platform::bench::FullHdWindow());
    host.StepFrame(kFrame);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        host.Draw();
        host.Present();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostEmptyFrame)->Unit(benchmark::kMillisecond);

// The frame just painted replayed by plain SDL calls and presented: the drawing's own floor.
double RawReplayMilliseconds(SdlHost& host) {
    bench::RawReplay raw(host.renderer());
    const auto start = std::chrono::steady_clock::now();
    host.shownFrame().ReplayAll(raw, Color::Black());
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// An empty clear-and-present on the game's own renderer: the floor of a frame.
double FloorFrameMilliseconds(SDL_Renderer* renderer) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// The whole frame of level `range(0)` in play: events, the engine's frame, drawing and
// presenting, with as many floor frames after each round of them and a replay of the last.
void BM_HostGameFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    RegisterGame(engine);
    SdlHost host(engine, platform::bench::FullHdWindow());
    PlayedLevel level(engine, host, static_cast<int>(state.range(0)));
    FrameRecord frames;
    FrameRecord floor;
    FrameRecord raw;
    int played = 0;
    for (auto _ : state) {
        level.ReachPlay();
        level.Act();
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        host.StepFrame(kFrame);
        const double spent = Milliseconds(std::chrono::steady_clock::now() - start);
        frames.Add(spent, bench::AllocationCount() - before);
        state.SetIterationTime(spent / 1000.0);
        if (++played % kFramesPerRound == 0) {
            for (int i = 0; i < kFramesPerRound; ++i) {
                floor.Add(FloorFrameMilliseconds(host.renderer()), 0);
            }
            raw.Add(RawReplayMilliseconds(host), 0);
            host.paint().ForgetCanvas();
        }
    }
    frames.Report(state);
    state.counters["floorMs"] = floor.median();
    state.counters["xFloor"] = floor.median() > 0.0 ? frames.median() / floor.median() : 0.0;
    state.counters["rawReplayMs"] = raw.median();
    state.counters["xRawReplay"] = raw.median() > 0.0 ? frames.median() / raw.median() : 0.0;
    state.SetLabel(bench::RendererLabel(host.renderer()));
}
BENCHMARK(BM_HostGameFrame)
    ->Arg(0)
    ->Arg(10)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The runtime's own work on the same levels in play: the engine's frame alone, nothing drawn.
void BM_HostEngineFrame(benchmark::State& state) {
    Engine engine(platform::bench::QuietOptions());
    RegisterGame(engine);
    HeadlessHost host(engine);
    PlayedLevel level(engine, host, static_cast<int>(state.range(0)));
    FrameRecord frames;
    for (auto _ : state) {
        level.ReachPlay();
        level.Act();
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        host.StepFrame(kFrame);
        const double spent = Milliseconds(std::chrono::steady_clock::now() - start);
        frames.Add(spent, bench::AllocationCount() - before);
        state.SetIterationTime(spent / 1000.0);
    }
    frames.Report(state);
}
BENCHMARK(BM_HostEngineFrame)
    ->Arg(0)
    ->Arg(10)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Allocations of one frame apart by who made them: the game's, runtime's and drawing's own
// (ours), and those made inside SDL and the libraries it loads, called from ours or not.
struct FrameAllocations {
    std::uint64_t ours = 0;
    std::uint64_t sdl = 0;
};

FrameAllocations RecordedFrame(FrameDriver& driver) {
    const std::uint64_t oursBefore = bench::AllocationSites::ours();
    const std::uint64_t sdlBefore =
        bench::AllocationSites::library() + bench::AllocationSites::none();
    bench::AllocationSites::Start();
    driver.StepFrame(kFrame);
    bench::AllocationSites::Stop();
    return {bench::AllocationSites::ours() - oursBefore,
            bench::AllocationSites::library() + bench::AllocationSites::none() - sdlBefore};
}

// Median, p99 and worst of per-frame counts, as counters named after `prefix`.
void ReportCounts(benchmark::State& state, const std::string& prefix,
                  std::vector<std::uint64_t> counts) {
    if (counts.empty()) {
        return;
    }
    std::sort(counts.begin(), counts.end());
    const auto at = [&counts](std::size_t index) {
        return static_cast<double>(counts[std::min(counts.size() - 1, index)]);
    };
    state.counters[prefix + "Median"] = at(counts.size() / 2);
    state.counters[prefix + "P99"] = at(counts.size() * 99 / 100);
    state.counters[prefix + "Worst"] = at(counts.size() - 1);
}

// Where play frames allocate once the level has played a second: level `range(0)` played to
// its end by the built-in player, which wins it, or (`range(1)` 1) by one too slow to, which
// loses it. Every frame's allocations, on any thread, from the level's first second until the
// frame that ends it, less those with a window over play, split into ours and SDL's, each reported
// by median, p99 and worst, with `won` and `lost` telling which end it came to. With
// GREYHIDE_ALLOC_SITES set, every allocation's stack is written to that file (the stacks of all
// runs so far) for tools/alloc_sites.py. Each allocation is unwound, which slows the frames: not
// timed.
void BM_HostGameFrameAllocSites(benchmark::State& state) {
    constexpr int kFirstSecond = 60;
    // Longer than any level takes; a level still in play then is reported as neither end.
    constexpr int kMostFrames = 60 * 60 * 4;
    // Too slow to follow the field's grey: enemies that come while it lags show and hit it.
    constexpr AutoPlayer::Settings kLoser{5.0f, 0.2f};
    Engine engine(platform::bench::QuietOptions());
    RegisterGame(engine);
    SdlHost host(engine, platform::bench::FullHdWindow());
    const bool loses = state.range(1) != 0;
    PlayedLevel level(engine, host, static_cast<int>(state.range(0)),
                      loses ? kLoser : AutoPlayer::Settings::From(engine.appSettings()));
    std::vector<std::uint64_t> ours;
    std::vector<std::uint64_t> sdl;
    ours.reserve(kMostFrames);
    sdl.reserve(kMostFrames);
    for (auto _ : state) {
        level.ReachPlay();
        for (int frame = 0; frame < kMostFrames && !level.ended(); ++frame) {
            level.Act();
            if (frame < kFirstSecond) {
                host.StepFrame(kFrame);
                continue;
            }
            const FrameAllocations made = RecordedFrame(host);
            // The frame a hit or the last pass ends the level in starts the end's sequence,
            // and one that opens the offer of another life stops play for it: not frames of
            // play, nor are those under the offer.
            if (!level.interrupted()) {
                ours.push_back(made.ours);
                sdl.push_back(made.sdl);
            }
        }
        // The end's slow-down and its window are not play: stepped only to see which end.
        for (int frame = 0; frame < kMostFrames && !level.won() && !level.lost(); ++frame) {
            level.Act();
            host.StepFrame(kFrame);
        }
    }
    state.counters["frames"] = static_cast<double>(ours.size());
    state.counters["won"] = level.won() ? 1.0 : 0.0;
    state.counters["lost"] = level.lost() ? 1.0 : 0.0;
    ReportCounts(state, "ours", std::move(ours));
    ReportCounts(state, "sdl", std::move(sdl));
    if (const char* path = std::getenv("GREYHIDE_ALLOC_SITES"); path != nullptr) {
        if (std::FILE* out = std::fopen(path, "w"); out != nullptr) {
            bench::AllocationSites::Write(out);
            std::fclose(out);
        }
    }
}
// The first level, the three boss levels and a late one, each won and lost.
BENCHMARK(BM_HostGameFrameAllocSites)
    ->ArgsProduct({{0, 3, 7, 10, 11}, {0, 1}})
    ->ArgNames({"level", "loses"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

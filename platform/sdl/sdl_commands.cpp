#include "platform/sdl/sdl_commands.h"

#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/automation/script_runner.h"
#include "platform/core/charconv_compat.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

namespace {

// Seconds of processor time this process has used, in user and kernel mode.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// {"frames":..,"painted":..,"longestMs":..,"meanMs":..} of the frames since the last reset.
std::string FrameTimesJson(const SdlHost::FrameTimes& times) {
    char text[160];
    const double mean = times.frames > 0 ? times.totalSeconds / times.frames : 0.0;
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"painted\":%d,\"longestMs\":%.3f,\"meanMs\":%.3f", times.frames,
                  times.painted, times.longestSeconds * 1000.0, mean * 1000.0);
    return text;
}

}  // namespace

void RegisterSdlCommands(ScriptRunner& runner, SdlHost& host) {
    // The frames since the last `frametimes`: how many, how many painted, the longest.
    runner.AddCommand("frametimes",
                      [&host](ScriptRunner& run, const ScriptRunner::Args&) -> ScriptRunner::Error {
                          run.Reply(FrameTimesJson(host.frameTimes()) + "}");
                          host.ResetFrameTimes();
                          return std::nullopt;
                      });
    // Plays as a player would for SECONDS of real time (the interactive loop, its frame cap and
    // its skipped frames), then tells the frames and the processor time they took.
    runner.AddCommand(
        "play", [&host](ScriptRunner& run, const ScriptRunner::Args& args) -> ScriptRunner::Error {
            double seconds = 0.0;
            const std::string_view text = args.size() == 1 ? args[0] : std::string_view{};
            const auto [end, failure] = FromChars(text.data(), text.data() + text.size(), seconds);
            if (text.empty() || failure != std::errc{} || end != text.data() + text.size() ||
                !(seconds > 0.0)) {
                return "usage: play SECONDS";
            }
            host.ResetFrameTimes();
            const double before = ProcessorSeconds();
            host.RunInteractive(host.FrameCap(), seconds);
            char cpu[64];
            std::snprintf(cpu, sizeof cpu, ",\"cpuSeconds\":%.4f}", ProcessorSeconds() - before);
            run.Reply(FrameTimesJson(host.frameTimes()) + cpu);
            host.ResetFrameTimes();
            return std::nullopt;
        });

    runner.AddCommand(
        "screenshot",
        [&host](ScriptRunner&, const ScriptRunner::Args& args) -> ScriptRunner::Error {
            const std::string_view name = args.RestFrom(0);
            if (name.empty()) {
                return "usage: screenshot FILE";
            }
            const std::filesystem::path file{std::string(name)};
            std::string error;
            if (!PngWriter::CheckTarget(file, error) || !host.SaveScreenshot(file, error)) {
                return "screenshot: cannot save " + file.string() + ": " + error;
            }
            return std::nullopt;
        });
}

}  // namespace platform

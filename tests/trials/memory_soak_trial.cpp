// A soak of the whole game in one process: the built-in player plays all twelve levels twenty
// times over on one engine, its progress in a real store. A leak shows as a peak resident size
// that keeps growing after the first round.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "state/variables.h"
#include "tests/test_engine.h"

namespace {

constexpr int kRounds = 20;
constexpr double kFps = 30.0;
constexpr double kAllowedGrowth = 0.05;

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

TEST(MemorySoakTrial, TwentyRoundsOfEveryLevelKeepThePeakOfTheFirst) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("greyhide_soak_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    {
        platform::EngineOptions options = QuietOptions();
        options.dataDir = dataDir;
        options.seed = 11;
        platform::Engine engine(options);
        engine.device().SetNetworkReachable(false);
        platform::HeadlessHost host(engine);
        RegisterGame(engine);
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);

        std::vector<long> peaks;
        for (int round = 0; round < kRounds; ++round) {
            std::ostringstream out;
            ASSERT_EQ(RunAutoplay(engine, host, kFps, 0, Variables::LevelsMax - 1, out), 0)
                << "round " << round << ":\n"
                << out.str();
            peaks.push_back(StatusKilobytes("VmHWM"));
            std::cout << "round " << round + 1 << ": peak " << peaks.back() << " kB, resident "
                      << StatusKilobytes("VmRSS") << " kB\n";
        }
        ASSERT_GT(peaks.front(), 0);
        EXPECT_LE(peaks.back(), static_cast<long>(peaks.front() * (1.0 + kAllowedGrowth)))
            << "the peak grew from " << peaks.front() << " kB after the first round to "
            << peaks.back() << " kB after round " << kRounds;
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
